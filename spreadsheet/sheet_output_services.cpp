/*
 * Puts the real output services together: a printer dialog that lives for the whole process, the
 * LibreOffice starter, and currentWorkingDirectory.
 */
#include "spreadsheet/sheet_output_services.h"

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/printer_chooser.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {

SheetOutputServices SheetOutputServices::system() {
    static QtPrinterChooser printerDialog;
    return {&printerDialog, libreOfficeStarter(), currentWorkingDirectory};
}

}  // namespace tallyleaf
