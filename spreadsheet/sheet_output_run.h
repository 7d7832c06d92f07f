// One output run from start to end: find the template, start the spreadsheet application, fill
// the sheet, print it, save the workbook or export the sheet's pages as a PDF, and end the
// application, whatever fails.
#pragma once

#include <functional>
#include <string>
#include <variant>

#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf {

struct PrintOn {
    std::string printerName;
};
struct SaveTo {
    std::string path;
};
// The pages that printing the sheet gives, as a PDF file.
struct ExportPdfTo {
    std::string path;
};
using SheetDestination = std::variant<PrintOn, SaveTo, ExportPdfTo>;

// The most rows an Excel 97 (.xls) sheet holds; a longer sheet would be cut when saved.
inline constexpr int kXlsMaxRows = 65536;

struct SheetFill {
    std::string templatePath;  // from findTemplate
    int sheet = 1;             // the sheet that is printed
    int lastRow = 0;           // the last row the fill writes, known before the run starts
    std::function<void(SpreadsheetApplication&)> write;
};

// Throws SpreadsheetError. A sheet that cannot be saved whole as .xls is refused before the
// application starts (tooManyRows); a PDF, like paper, has no such limit. The application never
// outlives the call.
void runSheetOutput(const SpreadsheetStarter& start, const SheetFill& fill,
                    const SheetDestination& destination);

}  // namespace tallyleaf
