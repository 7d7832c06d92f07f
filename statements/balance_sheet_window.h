// Form10 "貸借対照表": the balance sheet's rows under a frame captioned with its end date. Filled
// by the report settings dialog's run (BS); it holds the sheet for the outputs.
#pragma once

#include <vector>

#include "statements/balance_sheet.h"
#include "ui/report_list_model.h"
#include "ui/report_window.h"

namespace tallyleaf {

class BalanceSheetWindow final : public ReportWindow {
    Q_OBJECT

public:
    explicit BalanceSheetWindow(QWidget* parent = nullptr);

    // The frame takes the as-of caption, the list the rows.
    void setSheet(const BalanceSheet& sheet);
    void setReport(const ComputedReport& report) override;
    const std::vector<BalanceSheetRow>& rows() const { return rows_->lines(); }

protected:
    void clearLines() override;

private:
    BalanceSheetWindow(ReportListModel<BalanceSheetRow>* rows, QWidget* parent);

    ReportListModel<BalanceSheetRow>* rows_;
};

}  // namespace tallyleaf
