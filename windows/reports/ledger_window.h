// Form6 "集計結果": the general ledger of one account, its lines under a frame captioned with the
// account's name. Filled by the report settings dialog's run (soukanjou); it holds the account's
// ledger for the ledger sheet outputs.
#pragma once

#include <QString>

#include <vector>

#include "generalledger/account_ledger.h"
#include "ui/report_list_model.h"
#include "ui/report_window.h"

namespace tallyleaf {

class LedgerWindow final : public ReportWindow {
    Q_OBJECT

public:
    explicit LedgerWindow(QWidget* parent = nullptr);

    // Shows the window, or brings it forward, emptied and captioned with the account's name.
    void showAccount(const QString& accountName);
    void setLines(std::vector<LedgerLine> lines);
    void showForRun(const QString& accountName) override { showAccount(accountName); }
    void setReport(const ComputedReport& report) override;

    QString accountName() const { return frameCaption(); }
    const std::vector<LedgerLine>& lines() const { return lines_->lines(); }

protected:
    void clearLines() override;

private:
    LedgerWindow(ReportListModel<LedgerLine>* lines, QWidget* parent);
    // Wide enough for the longest account name and the widest amounts of the lines.
    void fitColumns();

    ReportListModel<LedgerLine>* lines_;
    std::vector<int> narrowestWidths_;
};

}  // namespace tallyleaf
