// "合計残高試算表": the trial balance's lines under a frame captioned with its period, and below
// them, in red, why the debit and credit totals differ when they do. Filled from the report
// settings dialog's run (TB); it holds the trial balance for the spreadsheet outputs.
#pragma once

#include <vector>

#include "statements/trial_balance.h"
#include "ui/report_list_model.h"
#include "ui/report_window.h"

class QLabel;

namespace tallyleaf {

class TrialBalanceWindow final : public ReportWindow {
    Q_OBJECT

public:
    explicit TrialBalanceWindow(QWidget* parent = nullptr);

    void setTrialBalance(const TrialBalance& balance);
    void setReport(const ComputedReport& report) override;
    // What is shown: empty once the window is closed.
    const TrialBalance& trialBalance() const { return shown_; }
    const std::vector<TrialBalanceRow>& rows() const { return rows_->lines(); }
    // The imbalance message, empty while the totals agree.
    QString message() const;

protected:
    void clearLines() override;

private:
    TrialBalanceWindow(ReportListModel<TrialBalanceRow>* rows, QWidget* parent);

    ReportListModel<TrialBalanceRow>* rows_;
    QLabel* message_;
    TrialBalance shown_;
};

}  // namespace tallyleaf
