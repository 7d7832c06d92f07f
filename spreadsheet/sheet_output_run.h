// One output run from start to end: find the template, start the spreadsheet application, fill
// the sheet, print it or save the workbook, and end the application, whatever fails.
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
using SheetDestination = std::variant<PrintOn, SaveTo>;

// The most rows an Excel 97 (.xls) sheet holds; a longer sheet would be cut when saved.
inline constexpr int kXlsMaxRows = 65536;

struct SheetFill {
    std::string templatePath;  // from findTemplate
    int sheet = 1;             // the sheet that is printed
    int lastRow = 0;           // the last row the fill writes, known before the run starts
    std::function<void(SpreadsheetApplication&)> write;
};

// Throws SpreadsheetError. A sheet that cannot be saved whole is refused before the application
// starts (tooManyRows), and the application never outlives the call.
void runSheetOutput(const SpreadsheetStarter& start, const SheetFill& fill,
                    const SheetDestination& destination);

}  // namespace tallyleaf
