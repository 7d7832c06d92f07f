/*
 * Sizes the journal list's columns from text measured in the list's font, and keeps them sized as
 * the ledger model changes. The constructor sets the date column from a sample, lets the
 * description take the leftover room and shrinks the key column to one pixel. It then fits the
 * account, amount and party columns, and follows chartReplaced to refit the accounts and
 * journalChanged to refit or widen the rest. amountWidth_ and partyWidth_ keep the current widths,
 * so an added row is measured alone and compared against them instead of measuring the whole
 * journal again. Each fitted width has a floor from a sample text, so an empty journal still gets
 * usable columns.
 */
#include "workspace/journal_columns.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ui/column_fit.h"
#include "ui/ledger_model.h"
#include "ui/whole_text_tips.h"
#include "ui/window_parts.h"
#include "workspace/journal_table_model.h"

namespace tallyleaf {
namespace {

// The widths of an empty ledger, under which no column shrinks.
int narrowestAccountColumn(const QTableView& list) {
    // Measured again on every call, so the floor follows the list's font at the time of the call.
    return columnWidthFor(list, list.fontMetrics().horizontalAdvance(text("勘定科目名称")));
}

// Room for a short name, so that the first party typed into an empty ledger is seen whole.
int narrowestPartyColumn(const QTableView& list) {
    return columnWidthFor(list, list.fontMetrics().horizontalAdvance(text("取引先名称")));
}

int narrowestAmountColumn(const QTableView& list) {
    // The floor for both amount columns, whatever the journal's amounts are.
    return columnWidthFor(list, list.fontMetrics().horizontalAdvance(QStringLiteral("99,999,999")));
}

}  // namespace

JournalColumns::JournalColumns(QTableView* list, const LedgerModel& ledgerModel)
    : QObject(list), list_(list), ledgerModel_(ledgerModel) {
    showCutTextsWhole(list);
    QHeaderView* columns = list->horizontalHeader();
    // Lets a section be as narrow as one pixel, which the key column below needs.
    columns->setMinimumSectionSize(1);
    // The description column stretches instead, so the last column keeps its fitted width.
    columns->setStretchLastSection(false);
    list->setColumnWidth(
        JournalTableModel::dateColumn,
        columnWidthFor(*list, list->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00"))));
    // Stretch gives the description whatever width the fitted columns leave over.
    columns->setSectionResizeMode(JournalTableModel::descriptionColumn, QHeaderView::Stretch);
    // The key column stays in the model but out of sight.
    columns->setSectionResizeMode(JournalTableModel::codeDateKeyColumn, QHeaderView::Fixed);
    // Fixed keeps the user from dragging it open; together with the one-pixel minimum above, this
    // width keeps it out of sight.
    list->setColumnWidth(JournalTableModel::codeDateKeyColumn, 1);
    // The three fits read the document as it is when the list is built; after that, widths change
    // only through the connections below or the user.
    fitAccountColumns();
    fitAmountColumns();
    fitPartyColumn();

    // A new chart can change the longest account name, so only the account columns are refitted;
    // amounts and parties stay as they are.
    connect(&ledgerModel, &LedgerModel::chartReplaced, this, &JournalColumns::fitAccountColumns);
    connect(&ledgerModel, &LedgerModel::journalChanged, this, &JournalColumns::followJournal);
}

// Both account columns share one width: the larger of the floor and the widest name in the chart,
// so a side that uses only short names is not narrower than the other.
void JournalColumns::fitAccountColumns() {
    const int width = std::max(
        narrowestAccountColumn(*list_),
        columnWidthFor(
            *list_, widestAdvance(list_->fontMetrics(), ledgerModel_.document().accountNames())));
    list_->setColumnWidth(JournalTableModel::debitAccountColumn, width);
    list_->setColumnWidth(JournalTableModel::creditAccountColumn, width);
}

// Measures every debit and credit amount of the journal, then sets both amount columns. Because
// setAmountWidth always sets, this can also narrow them, as after a reset that removed the widest
// row.
void JournalColumns::fitAmountColumns() {
    WidestNumberText widest;
    for (const JournalRowView row : ledgerModel_.document().journal()) {
        widest.add(row.debitAmount);
        widest.add(row.creditAmount);
    }
    setAmountWidth(columnWidthFor(*list_, widest.advance(list_->fontMetrics())));
}

// A journal names far fewer parties than it has rows: each is measured once.
void JournalColumns::fitPartyColumn() {
    std::unordered_set<std::string_view> seen;
    std::vector<std::string> parties;
    for (const JournalRowView row : ledgerModel_.document().journal()) {
        // Empty parties are skipped, so a journal without parties leaves the column at its floor.
        // insert().second is false for a repeat, so each name is copied and measured only once.
        if (!row.attributes.party.empty() && seen.insert(row.attributes.party).second) {
            parties.emplace_back(row.attributes.party);
        }
    }
    // Cleared first because setPartyWidth only ever widens; without this, a reset could never
    // narrow the column below a party that is gone.
    partyWidth_ = 0;
    setPartyWidth(columnWidthFor(*list_, widestAdvance(list_->fontMetrics(), parties)));
}

// Only a reset and an added row are handled. Any other kind of change leaves the widths as they
// are, so an edited or removed row never narrows a column.
void JournalColumns::followJournal(const JournalChange& change) {
    if (change.kind == JournalChange::Kind::reset) {
        fitAmountColumns();
        fitPartyColumn();
    } else if (change.kind == JournalChange::Kind::rowAdded) {
        const JournalRowView row =
            ledgerModel_.document().journal()[static_cast<std::size_t>(change.row)];
        WidestNumberText widest;
        widest.add(row.debitAmount);
        widest.add(row.creditAmount);
        const int width = columnWidthFor(*list_, widest.advance(list_->fontMetrics()));
        // Example: with amountWidth_ at 90, a row measuring 120 widens both amount columns to 120,
        // and one measuring 80 leaves them at 90.
        if (width > amountWidth_) setAmountWidth(width);
        // No comparison is needed here: setPartyWidth itself ignores any width that is not above
        // partyWidth_.
        if (!row.attributes.party.empty()) {
            setPartyWidth(columnWidthFor(
                *list_, list_->fontMetrics().horizontalAdvance(text(row.attributes.party))));
        }
    }
}

// Only ever widens, as the amounts do when a row is added.
void JournalColumns::setPartyWidth(int width) {
    // Example: with a floor of 70, a measured 40 becomes 70; if partyWidth_ is already 70 or more,
    // nothing is set.
    const int fitted = std::max(narrowestPartyColumn(*list_), width);
    if (fitted <= partyWidth_) return;
    partyWidth_ = fitted;
    list_->setColumnWidth(JournalTableModel::partyColumn, partyWidth_);
}

// Unlike setPartyWidth, this always sets, which lets fitAmountColumns narrow the columns;
// followJournal compares the widths before calling it.
void JournalColumns::setAmountWidth(int width) {
    amountWidth_ = std::max(narrowestAmountColumn(*list_), width);
    list_->setColumnWidth(JournalTableModel::debitAmountColumn, amountWidth_);
    list_->setColumnWidth(JournalTableModel::creditAmountColumn, amountWidth_);
}

}  // namespace tallyleaf
