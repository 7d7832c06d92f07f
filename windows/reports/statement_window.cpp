/*
 * Shows any of four statements in one window class, driven by a table of per-kind looks: form
 * name, title, initial caption, widest texts per column, whether a message label exists, and how
 * to build an empty report. The constructor sizes the columns from those texts and holds an empty
 * report. `setReport` holds the computed report, turns it into window rows through the catalogue
 * entry, and updates the caption, the message label and the rows. `clearLines` rebuilds the empty
 * report under the current caption.
 */
#include "windows/reports/statement_window.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "ui/utf8_text.h"
#include "ui/window_rows_model.h"

namespace tallyleaf {
namespace {

// The longest texts of their kind: an account name at its limit (fifteen full-width characters)
// and an amount.
constexpr const char* kAccountName = "あああああああああああああああ";
constexpr const char* kAmount = "-999,999,999,999";

// One row per kind; `lookOf` searches the table linearly.
struct StatementLook {
    ReportKind kind;
    const char* formName;
    const char* title;
    const char* initialCaption;
    std::vector<const char*> widestTexts;  // per column, the longest text it holds
    bool showsMessages;
    // What an emptied window holds: its caption over no rows (the trial balance keeps none).
    ComputedReport (*emptied)(const std::string& caption);
};

// Only the trial balance row has `showsMessages` set.
const StatementLook kStatementLooks[] = {
    {ReportKind::incomeStatement,
     "Form9",
     "損益計算書",
     "2004/04/01-2005/03/31",
     {"販売費および一般管理費", kAccountName, kAmount, kAmount},
     false,
     [](const std::string& caption) {
         return ComputedReport{IncomeStatement{caption, {}}};
     }},
    {ReportKind::balanceSheet,
     "Form10",
     "貸借対照表",
     "Frame1",
     {"資産の部", "資本剰余金", "その他有価証券評価差額金", kAccountName, kAmount, kAmount},
     false,
     [](const std::string& caption) {
         return ComputedReport{BalanceSheet{caption, {}}};
     }},
    {ReportKind::trialBalance,
     "TrialBalanceWindow",
     "合計残高試算表",
     "合計残高試算表",
     {"資産", kAccountName, kAmount, kAmount, kAmount, kAmount},
     true,
     [](const std::string& /*caption*/) { return ComputedReport{TrialBalance{}}; }},
    {ReportKind::consumptionTax,
     "ConsumptionTaxWindow",
     "消費税集計表",
     "消費税集計表",
     // The amount columns also hold the return's headings and figures.
     {"課税仕入8%（軽減・経過措置）", kAmount, kAmount, kAmount, kAmount},
     false,
     [](const std::string& caption) {
         return ComputedReport{ConsumptionTaxReport{caption, {}, {}}};
     }},
};

// A kind missing from the table falls back to the first row, the income statement look.
const StatementLook& lookOf(ReportKind kind) {
    for (const StatementLook& look : kStatementLooks) {
        if (look.kind == kind) return look;
    }
    return kStatementLooks[0];
}

// Builds the rows the model starts with, from the emptied report under the initial caption, before
// the window itself exists.
WindowRows emptyRows(ReportKind kind) {
    const StatementLook& look = lookOf(kind);
    return reportEntry(kind).windowRows(look.emptied(look.initialCaption));
}

}  // namespace

// Delegates so the model is created once and the same pointer goes both to the base window and to
// `rows_`.
StatementWindow::StatementWindow(ReportKind kind, QWidget* parent)
    : StatementWindow(kind, new WindowRowsModel(emptyRows(kind)), parent) {}

StatementWindow::StatementWindow(ReportKind kind, WindowRowsModel* rows, QWidget* parent)
    : ReportWindow(lookOf(kind).formName, lookOf(kind).title, lookOf(kind).initialCaption, rows,
                   parent),
      kind_(kind),
      rows_(rows) {
    const StatementLook& look = lookOf(kind);
    const QFontMetrics metrics = fontMetrics();
    std::vector<int> widths;
    for (const char* widest : look.widestTexts) {
        // Each width is the text's advance plus 16 pixels; for example, an amount column is as
        // wide as "-999,999,999,999" plus 16.
        widths.push_back(metrics.horizontalAdvance(text(widest)) + 16);
    }
    setColumnWidths(widths);
    // Holds the emptied report at once, so `report()` holds this kind's type before any run.
    holdReport(look.emptied(look.initialCaption));

    // Other kinds never create the label, so `message_` stays null and `setReport` and
    // `clearLines` skip it.
    if (!look.showsMessages) return;
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    // Between the list's frame and the buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, message_);
}

// The report is held before the rows are built from it, so the held report and the shown rows come
// from the same value.
void StatementWindow::setReport(const ComputedReport& report) {
    holdReport(report);
    WindowRows shown = reportEntry(kind_).windowRows(report);
    setFrameCaption(text(shown.caption));
    if (message_ != nullptr) {
        QStringList lines;
        for (const std::string& line : shown.messages) lines << text(line);
        message_->setText(lines.join(QLatin1Char('\n')));
        // The lines are joined with newlines, and the label is hidden when there are none.
        message_->setVisible(!lines.isEmpty());
    }
    rows_->show(std::move(shown));
}

QString StatementWindow::message() const {
    return message_ != nullptr ? message_->text() : QString();
}

void StatementWindow::clearLines() {
    // Emptied, the window still prints its caption over no rows, as it shows them.
    const ComputedReport emptied = lookOf(kind_).emptied(frameCaption().toStdString());
    // The emptied report replaces the held one as well, so later readers of `report()` see no rows
    // either.
    holdReport(emptied);
    rows_->show(reportEntry(kind_).windowRows(emptied));
    if (message_ != nullptr) {
        message_->clear();
        message_->hide();
    }
}

}  // namespace tallyleaf
