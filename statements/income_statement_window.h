// Form9 "損益計算書": the income statement's rows under a frame captioned with its period. Filled
// by the report settings dialog's run (PL); it holds the statement for the outputs.
#pragma once

#include <vector>

#include "statements/income_statement.h"
#include "ui/report_list_model.h"
#include "ui/report_window.h"

namespace tallyleaf {

class IncomeStatementWindow final : public ReportWindow {
    Q_OBJECT

public:
    explicit IncomeStatementWindow(QWidget* parent = nullptr);

    // The frame takes the period caption, the list the rows.
    void setStatement(const IncomeStatement& statement);
    void setReport(const ComputedReport& report) override;
    const std::vector<IncomeStatementRow>& rows() const { return rows_->lines(); }

protected:
    void clearLines() override;

private:
    IncomeStatementWindow(ReportListModel<IncomeStatementRow>* rows, QWidget* parent);

    ReportListModel<IncomeStatementRow>* rows_;
};

}  // namespace tallyleaf
