#include "windows/accounts/working_chart_model.h"

#include <array>
#include <string>
#include <utility>

#include "ui/utf8_text.h"

namespace tallyleaf {
namespace {

// The six fields of AccountRow in their order.
constexpr std::array<const char*, 6> kHeadings = {"コード", "勘定科目名", "所属1",
                                                  "所属2",  "所属３",     "残高"};
constexpr int kBalanceColumn = 5;

const std::string& field(const AccountRow& account, int column) {
    switch (column) {
        case 0:
            return account.code;
        case 1:
            return account.name;
        case 2:
            return account.class1;
        case 3:
            return account.class2;
        case 4:
            return account.class3;
        default:
            return account.openingBalance;
    }
}

QVariant alignmentOf(int column) {
    const Qt::Alignment horizontal = column == kBalanceColumn ? Qt::AlignRight : Qt::AlignLeft;
    return static_cast<int>(horizontal | Qt::AlignVCenter);
}

}  // namespace

WorkingChartModel::WorkingChartModel(QObject* parent) : QAbstractTableModel(parent) {}

void WorkingChartModel::load(const std::vector<AccountRow>& accounts) {
    beginResetModel();
    chart_.load(accounts);
    endResetModel();
}

void WorkingChartModel::clear() {
    beginResetModel();
    chart_.clear();
    endResetModel();
}

std::size_t WorkingChartModel::add(AccountRow account) {
    const int place = static_cast<int>(chart_.placeFor(account.code));
    beginInsertRows(QModelIndex(), place, place);
    chart_.add(std::move(account));
    endInsertRows();
    return static_cast<std::size_t>(place);
}

void WorkingChartModel::remove(std::size_t position) {
    const int row = static_cast<int>(position);
    beginRemoveRows(QModelIndex(), row, row);
    chart_.remove(position);
    endRemoveRows();
}

int WorkingChartModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(chart_.size());
}

int WorkingChartModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kHeadings.size());
}

QVariant WorkingChartModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(
            field(chart_[static_cast<std::size_t>(index.row())], index.column()));
    }
    if (role == Qt::TextAlignmentRole) return alignmentOf(index.column());
    return {};
}

QVariant WorkingChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kHeadings.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) return text(kHeadings[section]);
    if (role == Qt::TextAlignmentRole) return alignmentOf(section);
    return {};
}

}  // namespace tallyleaf
