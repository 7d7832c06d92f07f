/*
 * Binds the window to the balance-sheet report kind; rows() reads the held report, and std::get
 * throws if another kind is held.
 */
#include "windows/reports/balance_sheet_window.h"

#include <variant>

namespace tallyleaf {

BalanceSheetWindow::BalanceSheetWindow(QWidget* parent)
    : StatementWindow(ReportKind::balanceSheet, parent) {}

const std::vector<BalanceSheetRow>& BalanceSheetWindow::rows() const {
    return std::get<BalanceSheet>(report()).rows;
}

}  // namespace tallyleaf
