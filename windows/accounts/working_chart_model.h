// The chart window's working copy as the list ListView1 shows it, one line per account. The chart
// window and the change dialog both edit the working copy through here, so the list follows
// every add and delete.
#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <vector>

#include "accounts/working_chart.h"

namespace tallyleaf {

class WorkingChartModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit WorkingChartModel(QObject* parent = nullptr);

    const WorkingChart& chart() const { return chart_; }

    void load(const std::vector<AccountRow>& accounts);
    // The ledger's settings, whose default 事業区分 the list shows for an account without one.
    void setTaxSettings(const TaxSettings& settings) { taxSettings_ = settings; }
    void clear();
    // Puts the row at its place in code order; returns that place.
    std::size_t add(AccountRow account);
    void remove(std::size_t position);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The 税区分 and 事業区分 columns: the effective figures, a default greyed.
    QVariant attributeData(const AccountRow& account, int column, int role) const;

    WorkingChart chart_;
    TaxSettings taxSettings_;
};

}  // namespace tallyleaf
