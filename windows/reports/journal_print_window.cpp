/*
 * Builds the small fixed-size, modeless journal window and runs its two outputs. Both fill the
 * journal sheet from the ledger model's current document through runOneSheet and differ only in
 * where the result goes: a chosen printer or a chosen PDF path. Printing closes the window when no
 * printer is chosen or the print succeeds. Saving leaves the window open and reports success in a
 * message box.
 */
#include "windows/reports/journal_print_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/report_catalogue.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/save_file_chooser.h"
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using window_parts::button;

}  // namespace

JournalPrintWindow::JournalPrintWindow(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                                       SheetOutputServices services, QWidget* parent)
    : QDialog(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(text("仕訳帳印刷・保存"));
    setModal(false);
    window_parts::useFixedFrame(this);

    auto* notice =
        new QLabel(text("注意：仕訳帳すべてを印刷します。ただいま、期間の設定ができるように"
                        "、バージョンアップを検討しております。"));
    notice->setObjectName(QStringLiteral("Label1"));
    notice->setWordWrap(true);
    // Keeps the wrapped notice at least as wide as 24 copies of one character in the label's own
    // font, so it does not collapse to a narrow column.
    notice->setMinimumWidth(notice->fontMetrics().horizontalAdvance(QString(24, QChar(0x3042))));

    QPushButton* printButton = button("すべて印刷(&P)", "Command1");
    QPushButton* pdfButton = button("PDFで保存(&F)", "pdfSaveButton");
    QPushButton* cancelButton = button("キャンセル(&C)", "Command2");
    printButton->setDefault(true);
    // Only Print is default and auto-default, so Enter prints even when focus sits on PDF or
    // Cancel.
    printButton->setAutoDefault(true);
    pdfButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(cancelButton);

    auto* column = new QVBoxLayout(this);
    column->addWidget(notice);
    column->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized by the user.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(printButton, &QPushButton::clicked, this, &JournalPrintWindow::printAll);
    connect(pdfButton, &QPushButton::clicked, this, &JournalPrintWindow::savePdf);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

void JournalPrintWindow::present() { window_parts::present(this); }

void JournalPrintWindow::printAll() {
    const std::optional<std::string> printer = askForPrinter(services_, this);
    // Cancelling the printer choice closes the window without printing anything.
    if (!printer) {
        close();
        return;
    }
    const LedgerDocument& document = ledgerModel_.document();
    const bool printed = runOneSheet(
        services_, messageBoxes_,
        [&document](const std::string& folder) {
            // A default-constructed JournalRowsReport passes no period, so the sheet takes the
            // journal as a whole.
            return reportEntry(ReportKind::journal).fill(JournalRowsReport{}, document, folder);
        },
        PrintOn{*printer});
    // On failure the window stays open, so the user can try again.
    if (printed) close();
}

void JournalPrintWindow::savePdf() {
    const LedgerDocument& document = ledgerModel_.document();
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, this, pdfFiles(),
                       document.currentPath(), text(reportEntry(ReportKind::journal).pdfName));
    // Unlike printing, cancelling here leaves the window open.
    if (!path) return;
    const bool saved = runOneSheet(
        services_, messageBoxes_,
        [&document](const std::string& folder) {
            return reportEntry(ReportKind::journal).fill(JournalRowsReport{}, document, folder);
        },
        ExportPdfTo{*path});
    if (saved) messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

void JournalPrintWindow::keyPressEvent(QKeyEvent* event) {
    // Escape does not close this window; only its buttons and the close box do.
    if (event->key() == Qt::Key_Escape) {
        // Returning before QDialog::keyPressEvent keeps the dialog's own Escape handling, which
        // rejects and closes it, from running.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tallyleaf
