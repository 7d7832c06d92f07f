#include "workspace/journal_columns.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

#include "ui/column_fit.h"
#include "ui/ledger_model.h"
#include "ui/whole_text_tips.h"
#include "ui/window_parts.h"
#include "workspace/journal_table_model.h"

namespace tallyleaf {
namespace {

// The widths of an empty ledger, under which no column shrinks.
int narrowestAccountColumn(const QTableView& list) {
    return columnWidthFor(list, list.fontMetrics().horizontalAdvance(text("勘定科目名称")));
}

int narrowestAmountColumn(const QTableView& list) {
    return columnWidthFor(list, list.fontMetrics().horizontalAdvance(QStringLiteral("99,999,999")));
}

}  // namespace

JournalColumns::JournalColumns(QTableView* list, const LedgerModel& ledgerModel)
    : QObject(list), list_(list), ledgerModel_(ledgerModel) {
    showCutTextsWhole(list);
    QHeaderView* columns = list->horizontalHeader();
    columns->setMinimumSectionSize(1);
    columns->setStretchLastSection(false);
    list->setColumnWidth(
        JournalTableModel::dateColumn,
        columnWidthFor(*list, list->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00"))));
    columns->setSectionResizeMode(JournalTableModel::descriptionColumn, QHeaderView::Stretch);
    // The key column stays in the model but out of sight.
    columns->setSectionResizeMode(JournalTableModel::codeDateKeyColumn, QHeaderView::Fixed);
    list->setColumnWidth(JournalTableModel::codeDateKeyColumn, 1);
    fitAccountColumns();
    fitAmountColumns();

    connect(&ledgerModel, &LedgerModel::chartReplaced, this, &JournalColumns::fitAccountColumns);
    connect(&ledgerModel, &LedgerModel::journalChanged, this, &JournalColumns::followJournal);
}

void JournalColumns::fitAccountColumns() {
    const int width = std::max(
        narrowestAccountColumn(*list_),
        columnWidthFor(
            *list_, widestAdvance(list_->fontMetrics(), ledgerModel_.document().accountNames())));
    list_->setColumnWidth(JournalTableModel::debitAccountColumn, width);
    list_->setColumnWidth(JournalTableModel::creditAccountColumn, width);
}

void JournalColumns::fitAmountColumns() {
    WidestNumberText widest;
    for (const JournalRowView row : ledgerModel_.document().journal()) {
        widest.add(row.debitAmount);
        widest.add(row.creditAmount);
    }
    setAmountWidth(columnWidthFor(*list_, widest.advance(list_->fontMetrics())));
}

void JournalColumns::followJournal(const JournalChange& change) {
    if (change.kind == JournalChange::Kind::reset) {
        fitAmountColumns();
    } else if (change.kind == JournalChange::Kind::rowAdded) {
        const JournalRowView row =
            ledgerModel_.document().journal()[static_cast<std::size_t>(change.row)];
        WidestNumberText widest;
        widest.add(row.debitAmount);
        widest.add(row.creditAmount);
        const int width = columnWidthFor(*list_, widest.advance(list_->fontMetrics()));
        if (width > amountWidth_) setAmountWidth(width);
    }
}

void JournalColumns::setAmountWidth(int width) {
    amountWidth_ = std::max(narrowestAmountColumn(*list_), width);
    list_->setColumnWidth(JournalTableModel::debitAmountColumn, amountWidth_);
    list_->setColumnWidth(JournalTableModel::creditAmountColumn, amountWidth_);
}

}  // namespace tallyleaf
