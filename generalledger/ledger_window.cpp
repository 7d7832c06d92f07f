/*
 * Sets up the window that lists ledger lines under six fixed columns and passes line updates on to
 * its list model, which it keeps a pointer to after giving it to the base window.
 */
#include "generalledger/ledger_window.h"

#include <utility>

namespace tallyleaf {
namespace {

ReportListModel<LedgerLine>* ledgerColumns() {
    return new ReportListModel<LedgerLine>({
        {"日付", &LedgerLine::date, Qt::AlignLeft},
        {"相手科目", &LedgerLine::counterAccount, Qt::AlignHCenter},
        {"適用", &LedgerLine::description, Qt::AlignLeft},
        {"借方", &LedgerLine::debit, Qt::AlignRight},
        {"貸方", &LedgerLine::credit, Qt::AlignRight},
        {"残高", &LedgerLine::balance, Qt::AlignRight},
    });
}

}  // namespace

LedgerWindow::LedgerWindow(QWidget* parent) : LedgerWindow(ledgerColumns(), parent) {}

LedgerWindow::LedgerWindow(ReportListModel<LedgerLine>* lines, QWidget* parent)
    : ReportWindow("Form6", "集計結果", "", lines, parent), lines_(lines) {
    // The widths are given in twips (1/1440 inch).
    const auto twips = [this](int width) { return width * logicalDpiX() / 1440; };
    // Example: at 96 dots per inch, twips(1400) is 1400 * 96 / 1440 = 93 pixels after integer
    // division.
    setColumnWidths({twips(1400), twips(1400), twips(3000), twips(1300), twips(1300), twips(1300)});
}

void LedgerWindow::showAccount(const QString& accountName) {
    // The window is emptied before the caption changes, so old lines are not shown under the new
    // account's name.
    showEmptied();
    setFrameCaption(accountName);
}

void LedgerWindow::setLines(std::vector<LedgerLine> lines) { lines_->setLines(std::move(lines)); }

void LedgerWindow::clearLines() { lines_->clear(); }

}  // namespace tallyleaf
