// What the windows that print or save spreadsheets need from the outside world: the printer
// selection dialog, a way to start the spreadsheet application, the folder of the templates and
// the save dialog of every file saved (PDFs, workbooks, CSV). Tests give scripted ones.
#pragma once

#include <functional>
#include <string>

#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf {

class PrinterChooser;
class SaveFileChooser;

struct SheetOutputServices {
    PrinterChooser* printers = nullptr;
    SpreadsheetStarter startSpreadsheet;
    std::function<std::string()> templateDirectory;
    SaveFileChooser* saveFiles = nullptr;

    // The printer dialog, LibreOffice and the process's working directory.
    static SheetOutputServices system();
};

}  // namespace tallyleaf
