// The change history as the 修正履歴 window lists it: newest first, narrowed by the change's date
// and by the row it touched.
#pragma once

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/conversions.h"

namespace tallyleaf {

class LedgerModel;

struct ChangeHistoryFilter {
    std::optional<CalendarDate> from;  // the change's local date, both ends included
    std::optional<CalendarDate> to;
    // A row number (from 1) the change had before or after, or a text found in either row's
    // date or 適用. Empty: any.
    std::string row;
};

class ChangeHistoryModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        timeColumn,
        kindColumn,
        stepColumn,
        positionColumn,
        lateColumn,
        dateColumn,
        debitAccountColumn,
        debitAmountColumn,
        creditAccountColumn,
        creditAmountColumn,
        descriptionColumn,
        summaryColumn,
        kColumnCount
    };

    explicit ChangeHistoryModel(const LedgerModel& ledgerModel, QObject* parent = nullptr);

    void setFilter(ChangeHistoryFilter filter);
    // The entry a list row shows.
    const HistoryEntry& entryAt(int row) const;
    // The shown entries, oldest first: what is printed and saved.
    std::vector<HistoryEntry> shownOldestFirst() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refilter();
    bool passes(const HistoryEntry& entry) const;

    const LedgerModel& ledgerModel_;
    ChangeHistoryFilter filter_;
    std::vector<std::size_t> shown_;  // indexes into the history, newest first
};

}  // namespace tallyleaf
