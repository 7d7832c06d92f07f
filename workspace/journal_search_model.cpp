/*
 * Presents a set of journal positions as table rows by forwarding every cell and header to a
 * JournalTableModel of its own, built over the same ledger model. positions_ maps a table line to
 * a journal position, and data reads the inner model at that position and in the same column. Any
 * reset, insert or removal announced by the inner model empties the positions before the change
 * takes place, so a position found earlier is never read against a changed journal. Filling them
 * again is left to the owner.
 */
#include "workspace/journal_search_model.h"

#include "workspace/journal_table_model.h"

namespace tallyleaf {

JournalSearchModel::JournalSearchModel(const LedgerModel& ledgerModel, QObject* parent)
    : QAbstractTableModel(parent), journal_(new JournalTableModel(ledgerModel, this)) {
    // Positions found before a change may name other rows after it: the lines go at once, and
    // the owner searches again once the change is complete.
    connect(journal_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { setPositions({}); });
    connect(journal_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { setPositions({}); });
    connect(journal_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this] { setPositions({}); });
}

void JournalSearchModel::setPositions(std::vector<std::size_t> positions) {
    // Skips a reset from empty to empty, so repeated change signals cost nothing once the table is
    // already clear.
    if (positions.empty() && positions_.empty()) return;
    // A reset, not row signals, because the whole list of positions is replaced at once.
    beginResetModel();
    positions_ = std::move(positions);
    endResetModel();
}

int JournalSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(positions_.size());
}

int JournalSearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : JournalTableModel::kColumnCount;
}

QVariant JournalSearchModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // checkIndex has already kept the row within positions_, so positionAt does not index past its
    // end.
    const auto position = static_cast<int>(positionAt(index.row()));
    // The column passes through unchanged, so the columns match the journal list's.
    return journal_->data(journal_->index(position, index.column()), role);
}

QVariant JournalSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return journal_->headerData(section, orientation, role);
}

}  // namespace tallyleaf
