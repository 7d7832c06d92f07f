/*
 * Runs one spreadsheet output end to end: it checks the .xls row limit, starts the application and
 * opens the template, then lets the fill write its cells. It then prints, exports a PDF or saves,
 * depending on which kind the destination holds, and quits.
 */
#include "spreadsheet/sheet_output_run.h"

#include <memory>

#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {

void runSheetOutput(const SpreadsheetStarter& start, const SheetFill& fill,
                    const SheetDestination& destination) {
    // Only a save is limited, and it is checked before start(), so a sheet that is too long never
    // starts the application.
    if (std::holds_alternative<SaveTo>(destination) && fill.lastRow > kXlsMaxRows) {
        throw SpreadsheetError(SpreadsheetFailure::tooManyRows, std::to_string(fill.lastRow));
    }
    std::unique_ptr<SpreadsheetApplication> application = start();
    application->openTemplate(fill.templatePath);
    fill.write(*application);
    if (const auto* print = std::get_if<PrintOn>(&destination)) {
        application->print(fill.sheet, print->printerName);
    } else if (const auto* pdf = std::get_if<ExportPdfTo>(&destination)) {
        // The same sheet is passed as both first and last, so the PDF holds only the filled sheet.
        application->exportPdf(fill.sheet, fill.sheet, pdf->path);
    } else {
        application->saveAs(std::get<SaveTo>(destination).path);
    }
    // If any earlier step throws, quit is skipped and the unique_ptr's destructor ends the
    // application instead.
    application->quit();
}

}  // namespace tallyleaf
