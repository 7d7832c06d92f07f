/*
 * Shows the ledger model's journal as a flat table with one row per journal line and the eight
 * columns of the Column enum, taking headings and alignments from kColumns. No copy of the rows is
 * kept: each data() call reads the row from the ledger document. announce and complete wrap each
 * journal change in Qt's begin/end insert, remove or reset calls, so views stay in step with the
 * document. A change-history update repaints every cell, because whether a row is marked late
 * depends on that history.
 */
#include "workspace/journal_table_model.h"

#include <QBrush>
#include <QColor>

#include <array>

#include "ledger/ledger_messages.h"
#include "ui/utf8_text.h"

namespace tallyleaf {
namespace {

// The heading and horizontal alignment of one column.
struct ColumnLook {
    const char* heading;
    Qt::Alignment alignment;
};

// data and headerData index this array by column number, so the entries must stay in the Column
// enum's order.
constexpr std::array<ColumnLook, JournalTableModel::kColumnCount> kColumns{{
    {"日付", Qt::AlignLeft},
    {"借方", Qt::AlignHCenter},
    {"借方金額", Qt::AlignRight},
    {"貸方", Qt::AlignHCenter},
    {"貸方金額", Qt::AlignRight},
    {"適用", Qt::AlignLeft},
    {"取引先", Qt::AlignLeft},
    {"優先番号", Qt::AlignLeft},
}};

// Any column not listed here, codeDateKeyColumn included, gives the row's codeDateKey.
std::string_view field(const JournalRowView& row, int column) {
    switch (column) {
        case JournalTableModel::dateColumn:
            return row.date;
        case JournalTableModel::debitAccountColumn:
            return row.debitAccount;
        case JournalTableModel::debitAmountColumn:
            return row.debitAmount;
        case JournalTableModel::creditAccountColumn:
            return row.creditAccount;
        case JournalTableModel::creditAmountColumn:
            return row.creditAmount;
        case JournalTableModel::descriptionColumn:
            return row.description;
        case JournalTableModel::partyColumn:
            return row.attributes.party;
        default:
            return row.codeDateKey;
    }
}

}  // namespace

JournalTableModel::JournalTableModel(const LedgerModel& ledgerModel, QObject* parent)
    : QAbstractTableModel(parent), ledgerModel_(ledgerModel) {
    // announce runs before the journal changes and complete runs after it. Qt needs the begin call
    // before the rows move and the end call once they have.
    connect(&ledgerModel, &LedgerModel::journalAboutToChange, this, &JournalTableModel::announce);
    connect(&ledgerModel, &LedgerModel::journalChanged, this, &JournalTableModel::complete);
    // Late marks come from the history, which may be read after the rows.
    connect(&ledgerModel, &LedgerModel::changeHistoryChanged, this, [this] {
        // Skipped on an empty journal, where rowCount() - 1 would be -1 and make an invalid index.
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
    });
}

int JournalTableModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children; any valid parent reports none.
    return parent.isValid() ? 0 : static_cast<int>(ledgerModel_.document().journal().size());
}

int JournalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant JournalTableModel::data(const QModelIndex& index, int role) const {
    // An index out of range, or one with a parent, gets an empty value instead of reading past the
    // journal.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        const auto row = ledgerModel_.document().journal()[static_cast<std::size_t>(index.row())];
        const std::string_view shown = field(row, index.column());
        return text(shown);
    }
    if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
        const auto row = ledgerModel_.document().journal()[static_cast<std::size_t>(index.row())];
        // Rows that are not late return nothing for both roles, so the view keeps its own
        // background and shows no tooltip.
        if (!ledgerModel_.isLateRow(row)) return {};
        if (role == Qt::ToolTipRole) return text(messages::kLateEntryTip);
        return QBrush(QColor(255, 236, 200));
    }
    if (role == Qt::TextAlignmentRole) {
        // As an int: that is how delegates and proxies read this role.
        return static_cast<int>(kColumns[index.column()].alignment | Qt::AlignVCenter);
    }
    return {};
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical sections and any section number outside the columns get an empty value.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) return text(kColumns[section].heading);
    return {};
}

// Each added or removed row is a one-row range at change.row. A reset drops everything the views
// held.
void JournalTableModel::announce(const JournalChange& change) {
    switch (change.kind) {
        case JournalChange::Kind::rowAdded:
            beginInsertRows({}, change.row, change.row);
            return;
        case JournalChange::Kind::rowRemoved:
            beginRemoveRows({}, change.row, change.row);
            return;
        case JournalChange::Kind::reset:
            beginResetModel();
            return;
    }
}

// Must receive the same kind that announce received for this change; otherwise Qt's begin and end
// calls no longer pair up.
void JournalTableModel::complete(const JournalChange& change) {
    switch (change.kind) {
        case JournalChange::Kind::rowAdded:
            endInsertRows();
            return;
        case JournalChange::Kind::rowRemoved:
            endRemoveRows();
            return;
        case JournalChange::Kind::reset:
            endResetModel();
            return;
    }
}

}  // namespace tallyleaf
