/*
 * Wraps the printer chooser and one spreadsheet run. Only a SpreadsheetError is caught; it becomes
 * one notice to the user and a false result.
 */
#include "ui/sheet_output_steps.h"

#include "spreadsheet/spreadsheet_error.h"
#include "ui/busy_cursor.h"
#include "ui/message_boxes.h"
#include "ui/printer_chooser.h"

namespace tallyleaf {

std::optional<std::string> askForPrinter(const SheetOutputServices& services, QWidget* parent) {
    const std::optional<QString> printer = services.printers->choosePrinter(parent);
    if (!printer) return std::nullopt;
    return printer->toStdString();
}

bool runOneSheet(const SheetOutputServices& services, MessageBoxes& messageBoxes,
                 const std::function<SheetFill(const std::string& templateDirectory)>& makeFill,
                 const SheetDestination& destination) {
    try {
        // The wait cursor covers both finding the template in makeFill and the office run. It goes
        // back when the scope ends, also when an error is thrown.
        BusyCursor busy;
        runSheetOutput(services.startSpreadsheet, makeFill(services.templateDirectory()),
                       destination);
    } catch (const SpreadsheetError& error) {
        messageBoxes.tell(noticeFor(error));
        return false;
    }
    return true;
}

}  // namespace tallyleaf
