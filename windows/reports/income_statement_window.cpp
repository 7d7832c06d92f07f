/*
 * Binds the window to the income-statement report kind; rows() reads the held report, and std::get
 * throws if another kind is held.
 */
#include "windows/reports/income_statement_window.h"

#include <variant>

namespace tallyleaf {

IncomeStatementWindow::IncomeStatementWindow(QWidget* parent)
    : StatementWindow(ReportKind::incomeStatement, parent) {}

const std::vector<IncomeStatementRow>& IncomeStatementWindow::rows() const {
    return std::get<IncomeStatement>(report()).rows;
}

}  // namespace tallyleaf
