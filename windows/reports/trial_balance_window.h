// "合計残高試算表": the trial balance in its statement window, the reasons its totals differ in
// red below the lines. Filled by the report settings dialog's run (TB); it holds the trial
// balance for the spreadsheet outputs.
#pragma once

#include <vector>

#include "statements/trial_balance.h"
#include "windows/reports/statement_window.h"

namespace tallyleaf {

class TrialBalanceWindow final : public StatementWindow {
    Q_OBJECT

public:
    explicit TrialBalanceWindow(QWidget* parent = nullptr);

    void setTrialBalance(const TrialBalance& balance) { setReport(balance); }
    // What is shown: empty once the window is closed.
    const TrialBalance& trialBalance() const;
    const std::vector<TrialBalanceRow>& rows() const { return trialBalance().rows; }
};

}  // namespace tallyleaf
