// Asking the user for a printer. Windows never open QPrintDialog themselves, so that tests can
// answer for the user.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tallyleaf {

class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;

    // The printer queue the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<QString> choosePrinter(QWidget* parent) = 0;
};

// Qt's print dialog. Only the queue is taken from it: the spreadsheet application prints the
// whole document once, so the copy count and page range the dialog offers are ignored.
class QtPrinterChooser final : public PrinterChooser {
public:
    std::optional<QString> choosePrinter(QWidget* parent) override;
};

}  // namespace tallyleaf
