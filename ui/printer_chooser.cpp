#include "ui/printer_chooser.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tallyleaf {

std::optional<QString> QtPrinterChooser::choosePrinter(QWidget* parent) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    // There is no selection to print, and a file is not a queue the spreadsheet can print on.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accepted with no printer at all (no queue exists) chooses nothing either.
    const QString name = printer.printerName();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

}  // namespace tallyleaf
