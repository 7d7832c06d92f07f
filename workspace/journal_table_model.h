// The journal as a table for the main window's journal list: one line a row in journal order.
#pragma once

#include <QAbstractTableModel>

#include "ui/ledger_model.h"

namespace tallyleaf {

class JournalTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        dateColumn,
        debitAccountColumn,
        debitAmountColumn,
        creditAccountColumn,
        creditAmountColumn,
        descriptionColumn,
        partyColumn,  // 取引先, beside 適用 as a journal book puts it
        codeDateKeyColumn,
    };
    static constexpr int kColumnCount = codeDateKeyColumn + 1;

    explicit JournalTableModel(const LedgerModel& ledgerModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void announce(const JournalChange& change);
    void complete(const JournalChange& change);

    const LedgerModel& ledgerModel_;
};

}  // namespace tallyleaf
