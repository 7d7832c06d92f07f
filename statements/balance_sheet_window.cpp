/*
 * Shows the balance sheet in a window. A six-column list model reads the BalanceSheetRow fields,
 * and the column widths are sized to the widest text each column is expected to hold. The setters
 * put a sheet's caption and rows on screen and pass the sheet to holdReport for the outputs.
 */
#include "statements/balance_sheet_window.h"

#include <variant>

#include "statements/statement_columns.h"

namespace tallyleaf {
namespace {

// Text columns are aligned left and amounts right; two columns share the title 項目, matching the
// row's section and group.
ReportListModel<BalanceSheetRow>* balanceSheetColumns() {
    return new ReportListModel<BalanceSheetRow>({
        {"項目", &BalanceSheetRow::section, Qt::AlignLeft},
        {"項目", &BalanceSheetRow::group, Qt::AlignLeft},
        {"項目2", &BalanceSheetRow::subgroup, Qt::AlignLeft},
        {"科目", &BalanceSheetRow::account, Qt::AlignLeft},
        {"金額", &BalanceSheetRow::amount, Qt::AlignRight},
        {"合計", &BalanceSheetRow::total, Qt::AlignRight},
    });
}

}  // namespace

BalanceSheetWindow::BalanceSheetWindow(QWidget* parent)
    : BalanceSheetWindow(balanceSheetColumns(), parent) {}

BalanceSheetWindow::BalanceSheetWindow(ReportListModel<BalanceSheetRow>* rows, QWidget* parent)
    : ReportWindow("Form10", "貸借対照表", "Frame1", rows, parent), rows_(rows) {
    using namespace statement_columns;
    const QFontMetrics metrics = fontMetrics();
    // Each width is measured for the widest text its column is expected to show, such as the
    // longest group name, その他有価証券評価差額金, in the third column.
    setColumnWidths({widthFor(metrics, QString::fromUtf8("資産の部")),
                     widthFor(metrics, QString::fromUtf8("資本剰余金")),
                     widthFor(metrics, QString::fromUtf8("その他有価証券評価差額金")),
                     widthFor(metrics, longestAccountName()), widthFor(metrics, longestAmount()),
                     widthFor(metrics, longestAmount())});
}

void BalanceSheetWindow::setSheet(const BalanceSheet& sheet) {
    setFrameCaption(QString::fromStdString(sheet.asOfCaption));
    rows_->setLines(sheet.rows);
    holdReport(sheet);
}

void BalanceSheetWindow::setReport(const ComputedReport& report) {
    // std::get throws bad_variant_access when the report holds some other kind, so only a balance
    // sheet result may be passed here.
    setSheet(std::get<BalanceSheet>(report));
}

// Emptied, the window still prints its caption over no rows.
void BalanceSheetWindow::clearLines() {
    rows_->clear();
    // The held sheet keeps the caption now shown on the frame, read back from the frame, so
    // outputs after clearing still carry it.
    holdReport(BalanceSheet{frameCaption().toStdString(), {}});
}

}  // namespace tallyleaf
