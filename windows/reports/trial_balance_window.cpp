/*
 * Narrows the statement window to the trial balance and reads the held report as a `TrialBalance`.
 */
#include "windows/reports/trial_balance_window.h"

#include <variant>

namespace tallyleaf {

TrialBalanceWindow::TrialBalanceWindow(QWidget* parent)
    : StatementWindow(ReportKind::trialBalance, parent) {}

const TrialBalance& TrialBalanceWindow::trialBalance() const {
    return std::get<TrialBalance>(report());
}

}  // namespace tallyleaf
