/*
 * Presents a WorkingChart to Qt views as an eight-column table, one row per account. load and
 * clear reset the model, while add and remove wrap the chart's own insert and remove in row
 * notifications so views attached to it update in place. The first six columns show AccountRow's
 * strings; the 税区分 and 事業区分 columns are worked out from the account's attributes and the stored
 * tax settings, and a figure the user never set is shown greyed with a tip.
 */
#include "windows/accounts/working_chart_model.h"

#include <array>
#include <string>
#include <utility>

#include <QApplication>
#include <QPalette>

#include "accounts/account_messages.h"
#include "tax/tax_defaults.h"
#include "ui/utf8_text.h"

namespace tallyleaf {
namespace {

// The six fields of AccountRow in their order, then the account's 税区分 and 事業区分.
constexpr std::array<const char*, 8> kHeadings = {"コード", "勘定科目名", "所属1",  "所属2",
                                                  "所属３", "残高",       "税区分", "事業区分"};
// Column numbers are positions in kHeadings.
constexpr int kBalanceColumn = 5;
constexpr int kTaxCodeColumn = 6;
constexpr int kBusinessTypeColumn = 7;

// Columns 0 to 4 map to the row's strings and every other column to openingBalance; data sends
// columns 6 and 7 elsewhere, so only column 5 reaches the default.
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
    // Returned as an int, the form a TextAlignmentRole value takes; the balance is right-aligned
    // and all other columns left-aligned.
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
    // The place is asked for before the add, so beginInsertRows announces the row where chart_.add
    // then puts the account; the two must agree, or views show rows out of place.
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
    // The row number is the position in the chart; rowCount keeps it in range.
    const AccountRow& account = chart_[static_cast<std::size_t>(index.row())];
    if (index.column() == kTaxCodeColumn || index.column() == kBusinessTypeColumn) {
        return attributeData(account, index.column(), role);
    }
    if (role == Qt::DisplayRole) return QString::fromStdString(field(account, index.column()));
    if (role == Qt::TextAlignmentRole) return alignmentOf(index.column());
    return {};
}

QVariant WorkingChartModel::attributeData(const AccountRow& account, int column, int role) const {
    const AccountAttributes& attributes = account.attributes;
    const TaxCode code = effectiveTaxCode(attributes, account.name, account.class1);
    // A figure the user never set is the default, drawn greyed.
    const bool followsDefault =
        column == kTaxCodeColumn ? !attributes.taxCode : attributes.businessType == kNoBusinessType;
    switch (role) {
        case Qt::DisplayRole:
            if (column == kTaxCodeColumn) return text(taxCodeLabel(code));
            // Only taxable sales are classed by 事業区分; other accounts show one set by hand.
            if (followsDefault && !(isSalesCode(code) && isTaxable(code))) return QString();
            return text(
                messages::kBusinessTypeNames[effectiveBusinessType(attributes, taxSettings_) - 1]);
        case Qt::ForegroundRole:
            if (!followsDefault) return {};
            // A default is drawn in the palette's disabled text colour; a set figure keeps the
            // view's own colour.
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        case Qt::ToolTipRole:
            return followsDefault ? text(messages::kDefaultFollowedTip) : QVariant();
        case Qt::TextAlignmentRole:
            return alignmentOf(column);
        default:
            return {};
    }
}

QVariant WorkingChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the eight horizontal headings have data; vertical headers and sections out of range
    // give nothing.
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kHeadings.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) return text(kHeadings[section]);
    if (role == Qt::TextAlignmentRole) return alignmentOf(section);
    return {};
}

}  // namespace tallyleaf
