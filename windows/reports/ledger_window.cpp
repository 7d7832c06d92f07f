/*
 * Shows one account's ledger lines in a six-column list and sizes the columns to fit them. The
 * model built by ledgerColumns goes to ReportWindow and is also kept in lines_. Each change to the
 * lines also stores an AccountLedgerReport through holdReport, so the held report and the list
 * stay in step. Column widths start from fixed minimums and only grow for the counter accounts and
 * amounts shown.
 */
#include "windows/reports/ledger_window.h"

#include <QTableView>

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "ui/column_fit.h"

namespace tallyleaf {
namespace {

// Columns of the list, as ledgerColumns() gives them.
enum LedgerColumn { counterAccountColumn = 1, debitColumn = 3, creditColumn, balanceColumn };

// Each entry pairs a header with the LedgerLine member it shows and its alignment; this order
// fixes the LedgerColumn indices.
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
    // The widths are given in twips (1/1440 inch); no line makes a column narrower.
    const auto twips = [this](int width) { return width * logicalDpiX() / 1440; };
    // For example, at 96 dpi, 1400 twips is 1400 * 96 / 1440 = 93 pixels, since the integer
    // division drops the fraction.
    narrowestWidths_ = {twips(1400), twips(1400), twips(3000),
                        twips(1300), twips(1300), twips(1300)};
    setColumnWidths(narrowestWidths_);
}

void LedgerWindow::showAccount(const QString& accountName) {
    showEmptied();
    setFrameCaption(accountName);
    holdReport(AccountLedgerReport{accountName.toStdString(), {}});
}

void LedgerWindow::setLines(std::vector<LedgerLine> lines) {
    // The name comes from the frame caption, so showAccount must have set it first. The report
    // takes a copy of the lines before they are moved into the model.
    holdReport(AccountLedgerReport{accountName().toStdString(), lines});
    lines_->setLines(std::move(lines));
    fitColumns();
}

void LedgerWindow::setReport(const ComputedReport& report) {
    // std::get throws std::bad_variant_access if the report holds anything but an
    // AccountLedgerReport.
    setLines(std::get<AccountLedgerReport>(report).lines);
}

void LedgerWindow::clearLines() {
    lines_->clear();
    holdReport(AccountLedgerReport{accountName().toStdString(), {}});
}

void LedgerWindow::fitColumns() {
    std::set<std::string> counterAccounts;
    WidestNumberText amounts[3];
    // Each counter-account name is measured once; the date and 適用 columns keep their fixed widths.
    for (const LedgerLine& line : lines_->lines()) {
        counterAccounts.insert(line.counterAccount);
        amounts[0].add(line.debit);
        amounts[1].add(line.credit);
        amounts[2].add(line.balance);
    }
    const QTableView& shown = *list();
    const QFontMetrics metrics = shown.fontMetrics();
    std::vector<int> widths = narrowestWidths_;
    const auto widen = [&](int column, int textAdvance) {
        int& width = widths[static_cast<std::size_t>(column)];
        width = std::max(width, columnWidthFor(shown, textAdvance));
    };
    widen(counterAccountColumn,
          widestAdvance(metrics, {counterAccounts.begin(), counterAccounts.end()}));
    widen(debitColumn, amounts[0].advance(metrics));
    widen(creditColumn, amounts[1].advance(metrics));
    widen(balanceColumn, amounts[2].advance(metrics));
    setColumnWidths(widths);
}

}  // namespace tallyleaf
