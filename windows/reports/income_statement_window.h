// Form9 "損益計算書": the income statement in its statement window. Filled by the report settings
// dialog's run (PL); it holds the statement for the outputs.
#pragma once

#include <vector>

#include "statements/income_statement.h"
#include "windows/reports/statement_window.h"

namespace tallyleaf {

class IncomeStatementWindow final : public StatementWindow {
    Q_OBJECT

public:
    explicit IncomeStatementWindow(QWidget* parent = nullptr);

    // The frame takes the period caption, the list the rows.
    void setStatement(const IncomeStatement& statement) { setReport(statement); }
    const std::vector<IncomeStatementRow>& rows() const;
};

}  // namespace tallyleaf
