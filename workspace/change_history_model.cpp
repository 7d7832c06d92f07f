/*
 * Keeps a list of indexes into the ledger model's change history for the entries that pass the
 * current filter, and serves them to a table view column by column. The list is rebuilt when the
 * history signals a change or a new filter is set. Each rebuild resets the whole model, so views
 * lose their current row. Table rows map through the index list to history entries, and data()
 * takes its field texts from the row the change left or, for a deletion, the row it removed.
 */
#include "workspace/change_history_model.h"

#include <QBrush>
#include <QColor>

#include <array>

#include "ledger/change_history_text.h"
#include "ledger/ledger_messages.h"
#include "ui/ledger_model.h"
#include "ui/utf8_text.h"

namespace tallyleaf {
namespace {

// Headings in the order of the Column enum; headerData indexes this array by section.
constexpr std::array<const char*, ChangeHistoryModel::kColumnCount> kHistoryHeadings{
    "日時", "種類",     "操作", "行",       "期末後", "日付",
    "借方", "借方金額", "貸方", "貸方金額", "適用",   "変更内容"};

// The row a change left, or for a deletion the row it took away.
const JournalRow& shownRow(const HistoryEntry& entry) {
    return entry.positionAfter ? entry.after : entry.before;
}

std::string positionsText(const HistoryEntry& entry) {
    const std::string before = historyPositionText(entry.positionBefore);
    const std::string after = historyPositionText(entry.positionAfter);
    // For example, position texts 3 and 5 give "3→5"; when only one side has a text, that side is
    // shown alone.
    if (!before.empty() && !after.empty()) return before + "→" + after;
    return before + after;
}

std::optional<CalendarDate> changeDate(const HistoryEntry& entry) {
    // "YYYY-MM-DDThh:mm:ss"
    return parseDateText(std::string_view(entry.localTime).substr(0, 10));
}

bool rowMatches(const JournalRow& row, const std::string& text) {
    // A row with an empty date never matches, even when the text is in its 適用.
    return !row.date.empty() && (row.date.find(text) != std::string::npos ||
                                 row.description.find(text) != std::string::npos);
}

}  // namespace

ChangeHistoryModel::ChangeHistoryModel(const LedgerModel& ledgerModel, QObject* parent)
    : QAbstractTableModel(parent), ledgerModel_(ledgerModel) {
    // Each changeHistoryChanged signal rebuilds the index list from the new history.
    connect(&ledgerModel, &LedgerModel::changeHistoryChanged, this, &ChangeHistoryModel::refilter);
    refilter();
}

void ChangeHistoryModel::setFilter(ChangeHistoryFilter filter) {
    filter_ = std::move(filter);
    refilter();
}

const HistoryEntry& ChangeHistoryModel::entryAt(int row) const {
    // row must be below rowCount(); it is not checked here.
    return ledgerModel_.changeHistory().entries[shown_[static_cast<std::size_t>(row)]];
}

std::vector<HistoryEntry> ChangeHistoryModel::shownOldestFirst() const {
    std::vector<HistoryEntry> entries;
    entries.reserve(shown_.size());
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        entries.push_back(ledgerModel_.changeHistory().entries[*it]);
    }
    return entries;
}

void ChangeHistoryModel::refilter() {
    beginResetModel();
    shown_.clear();
    const auto& entries = ledgerModel_.changeHistory().entries;
    // Counting down with i-- > 0 walks from the last entry to the first and does nothing on an
    // empty history, with no unsigned wrap-around.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (passes(entries[i])) shown_.push_back(i);
    }
    endResetModel();
}

bool ChangeHistoryModel::passes(const HistoryEntry& entry) const {
    // With either end set, an entry whose time does not start with a readable date is left out.
    if (filter_.from || filter_.to) {
        const auto date = changeDate(entry);
        if (!date || (filter_.from && *date < *filter_.from) ||
            (filter_.to && *date > *filter_.to)) {
            return false;
        }
    }
    if (filter_.row.empty()) return true;
    // For example, "12" matches an entry at row 12 before or after, but not row 112 or a date
    // containing 12; "12/" is treated as text and searched in dates and 適用.
    const bool number = filter_.row.find_first_not_of("0123456789") == std::string::npos;
    // A number is a row number, not a piece of every date.
    if (number) {
        return filter_.row == historyPositionText(entry.positionBefore) ||
               filter_.row == historyPositionText(entry.positionAfter);
    }
    return rowMatches(entry.before, filter_.row) || rowMatches(entry.after, filter_.row);
}

int ChangeHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ChangeHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ChangeHistoryModel::data(const QModelIndex& index, int role) const {
    // Only valid indexes of this flat table get through.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const HistoryEntry& entry = entryAt(index.row());
    // A step thrown away never reached the file: shown, but not as one of its changes.
    if (role == Qt::ForegroundRole && entry.thrownAway) return QBrush(QColor(128, 128, 128));
    if (role == Qt::BackgroundRole && entry.late) return QBrush(QColor(255, 236, 200));
    if (role == Qt::ToolTipRole && entry.late) return text(messages::kLateEntryTip);
    // Amount columns are right-aligned and every other column left-aligned, all centred
    // vertically.
    if (role == Qt::TextAlignmentRole) {
        const bool amount =
            index.column() == debitAmountColumn || index.column() == creditAmountColumn;
        return static_cast<int>((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    const JournalRow& row = shownRow(entry);
    std::string shown;
    switch (index.column()) {
        case timeColumn:
            shown = entry.localTime;
            // Position 10 holds the T of "YYYY-MM-DDThh:mm:ss"; a space takes its place for
            // display.
            if (shown.size() > 10) shown[10] = ' ';
            break;
        case kindColumn:
            shown = historyKindCaption(entry.kind);
            break;
        case stepColumn:
            shown = historyHowText(entry);
            break;
        case positionColumn:
            shown = positionsText(entry);
            break;
        case lateColumn:
            shown = entry.late ? messages::kLateEntryMark : "";
            break;
        case dateColumn:
            shown = row.date;
            break;
        case debitAccountColumn:
            shown = row.debitAccount;
            break;
        case debitAmountColumn:
            shown = row.debitAmount;
            break;
        case creditAccountColumn:
            shown = row.creditAccount;
            break;
        case creditAmountColumn:
            shown = row.creditAmount;
            break;
        case descriptionColumn:
            shown = row.description;
            break;
        default:
            // Only summaryColumn falls here.
            shown = historyChangeSummary(entry);
            break;
    }
    return QString::fromStdString(shown);
}

QVariant ChangeHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles get nothing, as does a section outside the columns.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    return text(kHistoryHeadings[static_cast<std::size_t>(section)]);
}

}  // namespace tallyleaf
