/*
 * Shows an income statement in a report window: the model's four columns map IncomeStatementRow
 * fields, and the window keeps the statement it shows as its held report.
 */
#include "statements/income_statement_window.h"

#include <variant>

#include "statements/statement_columns.h"

namespace tallyleaf {
namespace {

ReportListModel<IncomeStatementRow>* incomeStatementColumns() {
    return new ReportListModel<IncomeStatementRow>({
        {"項目", &IncomeStatementRow::heading, Qt::AlignLeft},
        {"科目", &IncomeStatementRow::account, Qt::AlignLeft},
        {"金額", &IncomeStatementRow::amount, Qt::AlignRight},
        {"合計", &IncomeStatementRow::total, Qt::AlignRight},
    });
}

}  // namespace

// This delegates so that the one model created here reaches both the base window and rows_.
IncomeStatementWindow::IncomeStatementWindow(QWidget* parent)
    : IncomeStatementWindow(incomeStatementColumns(), parent) {}

IncomeStatementWindow::IncomeStatementWindow(ReportListModel<IncomeStatementRow>* rows,
                                             QWidget* parent)
    : ReportWindow("Form9", "損益計算書", "2004/04/01-2005/03/31", rows, parent), rows_(rows) {
    using namespace statement_columns;
    const QFontMetrics metrics = fontMetrics();
    // The heading column is sized to the longest section name, and the amount and total columns
    // both to the longest amount.
    setColumnWidths({widthFor(metrics, QString::fromUtf8("販売費および一般管理費")),
                     widthFor(metrics, longestAccountName()), widthFor(metrics, longestAmount()),
                     widthFor(metrics, longestAmount())});
}

void IncomeStatementWindow::setStatement(const IncomeStatement& statement) {
    setFrameCaption(QString::fromStdString(statement.periodCaption));
    rows_->setLines(statement.rows);
    holdReport(statement);
}

void IncomeStatementWindow::setReport(const ComputedReport& report) {
    // std::get throws std::bad_variant_access unless the report holds an IncomeStatement.
    setStatement(std::get<IncomeStatement>(report));
}

// Emptied, the window still prints its caption over no rows.
void IncomeStatementWindow::clearLines() {
    // The held report becomes an empty statement with the current caption, so outputs match the
    // cleared list.
    rows_->clear();
    holdReport(IncomeStatement{frameCaption().toStdString(), {}});
}

}  // namespace tallyleaf
