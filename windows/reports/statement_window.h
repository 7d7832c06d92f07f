// Form9 "損益計算書", Form10 "貸借対照表", "合計残高試算表" and "消費税集計表": a statement's
// window rows (from its catalogue entry) under a frame captioned with its period or end date, and
// for the trial balance, in red below them, why the debit and credit totals differ when they do.
// One class fed by the catalogue; each kind's name, title and column widths stand in a small table.
#pragma once

#include "reports/report_catalogue.h"
#include "ui/report_window.h"

class QLabel;

namespace tallyleaf {

class WindowRowsModel;

class StatementWindow : public ReportWindow {
    Q_OBJECT

public:
    // `kind` is the income statement, the balance sheet, the trial balance or the 消費税集計表.
    explicit StatementWindow(ReportKind kind, QWidget* parent = nullptr);

    void setReport(const ComputedReport& report) override;
    // The lines under the list, empty while there are none (the trial balance's imbalance).
    QString message() const;

protected:
    void clearLines() override;

private:
    StatementWindow(ReportKind kind, WindowRowsModel* rows, QWidget* parent);

    ReportKind kind_;
    WindowRowsModel* rows_;
    QLabel* message_ = nullptr;
};

}  // namespace tallyleaf
