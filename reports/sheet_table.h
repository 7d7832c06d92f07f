// What the table-shaped report sheets share: the finishing of their rows and their run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "spreadsheet/sheet_output_run.h"
#include "spreadsheet/spreadsheet_application.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {

// Formats columns `firstAmountColumn` to `lastColumn` of the `rows` rows from `firstRow` as
// "#,##0" and boxes each of their cells from column A with hairlines. Nothing when `rows` is 0.
void finishTableRows(SpreadsheetApplication& application, int sheet, int firstRow, int rows,
                     int firstAmountColumn, int lastColumn);

// The run of a statement-like sheet: the template looked for now, `report` and the company name
// kept (shared, for the run's thread) until `write` lays them out on the sheet.
template <typename Report>
SheetFill companySheetFill(std::string_view templateName, const std::string& templateDirectory,
                           int sheet, int lastRow, Report report, std::string companyName,
                           void (*write)(SpreadsheetApplication&, const Report&,
                                         const std::string&)) {
    SheetFill fill;
    fill.templatePath = findTemplate(templateDirectory, templateName);
    fill.sheet = sheet;
    fill.lastRow = lastRow;
    auto shared = std::make_shared<const std::pair<Report, std::string>>(std::move(report),
                                                                         std::move(companyName));
    fill.write = [shared, write](SpreadsheetApplication& application) {
        write(application, shared->first, shared->second);
    };
    return fill;
}

}  // namespace tallyleaf
