/*
 * Shows a trial balance in a report window: a six-column list model and, under it, a red label for
 * the imbalance messages. The public constructor builds the model and passes it to the private
 * one, so the base window and rows_ share one model. setTrialBalance keeps a copy of the report,
 * passes it to holdReport, sets the frame caption, fills the rows and shows the label only when
 * there are messages. clearLines resets each of these.
 */
#include "statements/trial_balance_window.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <variant>

#include "statements/statement_columns.h"

namespace tallyleaf {
namespace {

ReportListModel<TrialBalanceRow>* trialBalanceColumns() {
    auto* model = new ReportListModel<TrialBalanceRow>({
        {"区分", &TrialBalanceRow::section, Qt::AlignLeft},
        {"科目", &TrialBalanceRow::account, Qt::AlignLeft},
        {"借方合計", &TrialBalanceRow::debitTotal, Qt::AlignRight},
        {"貸方合計", &TrialBalanceRow::creditTotal, Qt::AlignRight},
        {"借方残高", &TrialBalanceRow::debitBalance, Qt::AlignRight},
        {"貸方残高", &TrialBalanceRow::creditBalance, Qt::AlignRight},
    });
    // Every line but an account's is emphasised: headings, class totals and the grand total.
    model->setEmphasis(
        [](const TrialBalanceRow& row) { return row.line != TrialBalanceLine::account; });
    return model;
}

}  // namespace

TrialBalanceWindow::TrialBalanceWindow(QWidget* parent)
    : TrialBalanceWindow(trialBalanceColumns(), parent) {}

TrialBalanceWindow::TrialBalanceWindow(ReportListModel<TrialBalanceRow>* rows, QWidget* parent)
    : ReportWindow("TrialBalanceWindow", "合計残高試算表", "合計残高試算表", rows, parent),
      rows_(rows),
      message_(new QLabel(this)) {
    using namespace statement_columns;
    const QFontMetrics metrics = fontMetrics();
    // All four amount columns get one width, that of the longest amount.
    const int amount = widthFor(metrics, longestAmount());
    setColumnWidths({widthFor(metrics, QString::fromUtf8("資産")),
                     widthFor(metrics, longestAccountName()), amount, amount, amount, amount});

    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    // Between the list's frame and the buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, message_);
}

void TrialBalanceWindow::setTrialBalance(const TrialBalance& balance) {
    shown_ = balance;
    holdReport(balance);
    setFrameCaption(QString::fromStdString(balance.periodCaption));
    rows_->setLines(balance.rows);
    QStringList lines;
    // Each message becomes one line of the label, joined with newlines below.
    for (const std::string& line : imbalanceMessages(balance.check)) {
        lines << QString::fromStdString(line);
    }
    message_->setText(lines.join(QLatin1Char('\n')));
    // With no messages (the totals agree) the label is hidden, so it takes no space.
    message_->setVisible(!lines.isEmpty());
}

void TrialBalanceWindow::setReport(const ComputedReport& report) {
    // The report must hold a TrialBalance; std::get throws std::bad_variant_access otherwise.
    setTrialBalance(std::get<TrialBalance>(report));
}

QString TrialBalanceWindow::message() const { return message_->text(); }

void TrialBalanceWindow::clearLines() {
    // shown_ is emptied before holdReport, so the held report and trialBalance() are both empty
    // after closing.
    shown_ = {};
    holdReport(shown_);
    rows_->clear();
    message_->clear();
    message_->hide();
}

}  // namespace tallyleaf
