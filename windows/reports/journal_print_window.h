// Form17: prints the whole journal on the template "siwake.xls" on a printer the user picks, or
// saves those pages as a PDF.
#pragma once

#include <QDialog>

#include "ui/sheet_output_services.h"

class QKeyEvent;

namespace tallyleaf {

class MessageBoxes;
class LedgerModel;

class JournalPrintWindow final : public QDialog {
    Q_OBJECT

public:
    JournalPrintWindow(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                       SheetOutputServices services, QWidget* parent = nullptr);

    // What the menu item 仕訳帳の印刷・保存 does: shows the window, or brings it forward.
    void present();

    // すべて印刷: the printer dialog, then the run. A cancelled dialog closes the window
    // silently; a failed run says why and leaves the window open for another try.
    void printAll();
    // PDFで保存: the save dialog, then the run. The window stays open either way; a saved PDF is
    // reported as a saved workbook is.
    void savePdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    SheetOutputServices services_;
};

}  // namespace tallyleaf
