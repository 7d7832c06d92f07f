// A search's results as a table: the rows at the found journal positions, each shown as the
// journal list shows it.
#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <vector>

namespace tallyleaf {

class JournalTableModel;
class LedgerModel;

class JournalSearchModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit JournalSearchModel(const LedgerModel& ledgerModel, QObject* parent = nullptr);

    // Positions in the ledger model's journal as it is now.
    void setPositions(std::vector<std::size_t> positions);
    const std::vector<std::size_t>& positions() const { return positions_; }
    // The journal position of a line of the table.
    std::size_t positionAt(int line) const { return positions_[static_cast<std::size_t>(line)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The journal list's own model, read at the found positions.
    JournalTableModel* journal_;
    std::vector<std::size_t> positions_;
};

}  // namespace tallyleaf
