#include "ledger/journal.h"

#include <algorithm>
#include <utility>

#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

JournalRowId nextRowId() {
    // One counter for the process, so an id never names a row of another document either.
    static JournalRowId last = 0;
    return ++last;
}

bool keyLess(const JournalRow& a, const JournalRow& b) { return a.codeDateKey < b.codeDateKey; }

}  // namespace

std::unique_ptr<Journal::Entry> Journal::makeEntry(JournalRow row) {
    return std::make_unique<Entry>(Entry{std::move(row), nextRowId()});
}

Journal::Journal(const Journal& other)
    : unreadableDates_(other.unreadableDates_), descents_(other.descents_) {
    entries_.reserve(other.entries_.size());
    for (const auto& entry : other.entries_) entries_.push_back(std::make_unique<Entry>(*entry));
}

std::size_t Journal::descent(const JournalRow& earlier, const JournalRow& later) {
    const auto first = parseDateText(earlier.date);
    const auto second = parseDateText(later.date);
    return first && second && *second < *first ? 1 : 0;
}

// Adds or takes away the descents of the adjacent pairs among rows first..last.
void Journal::countPairs(std::size_t first, std::size_t last, bool add) {
    for (std::size_t i = first; i < last && i + 1 < entries_.size(); ++i) {
        const std::size_t d = descent(entries_[i]->row, entries_[i + 1]->row);
        descents_ = add ? descents_ + d : descents_ - d;
    }
}

Journal::Journal(Journal&& other) noexcept
    : entries_(std::move(other.entries_)),
      unreadableDates_(std::exchange(other.unreadableDates_, 0)),
      descents_(std::exchange(other.descents_, 0)) {
    other.entries_.clear();
}

Journal& Journal::operator=(Journal&& other) noexcept {
    entries_ = std::move(other.entries_);
    unreadableDates_ = std::exchange(other.unreadableDates_, 0);
    descents_ = std::exchange(other.descents_, 0);
    other.entries_.clear();
    return *this;
}

Journal& Journal::operator=(const Journal& other) {
    if (this != &other) *this = Journal(other);
    return *this;
}

std::optional<std::size_t> Journal::positionOf(JournalRowId id) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const auto& entry) { return entry->id == id; });
    if (found == entries_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - entries_.begin());
}

std::size_t Journal::placeFor(const std::string& codeDateKey) const {
    // Journals grow mostly at their end: look there before searching.
    if (empty() || !(codeDateKey < back().codeDateKey)) return size();
    const auto place = std::upper_bound(
        begin(), end(), codeDateKey,
        [](const std::string& key, const JournalRow& row) { return key < row.codeDateKey; });
    return static_cast<std::size_t>(place - begin());
}

std::size_t Journal::insert(JournalRow row) {
    const std::size_t position = placeFor(row.codeDateKey);
    insertAt(position, std::move(row));
    return position;
}

void Journal::insertAt(std::size_t position, JournalRow row) {
    position = std::min(position, entries_.size());
    if (!parseDateText(row.date)) ++unreadableDates_;
    const std::size_t before = position == 0 ? 0 : position - 1;
    countPairs(before, position, false);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position),
                    makeEntry(std::move(row)));
    countPairs(before, position + 1, true);
}

void Journal::erase(std::size_t position) {
    if (position >= entries_.size()) return;
    if (!parseDateText(entries_[position]->row.date)) --unreadableDates_;
    const std::size_t before = position == 0 ? 0 : position - 1;
    countPairs(before, position + 1, false);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    countPairs(before, position, true);
}

void Journal::assign(std::vector<JournalRow> rows) {
    Builder builder;
    builder.reserve(rows.size());
    for (auto& row : rows) builder.add(std::move(row));
    *this = std::move(builder).finish();
}

void Journal::Builder::add(JournalRow row) {
    if (inOrder_ && !entries_.empty() && keyLess(row, entries_.back()->row)) inOrder_ = false;
    entries_.push_back(makeEntry(std::move(row)));
}

Journal Journal::Builder::finish() && {
    // A stable sort leaves equal keys in their given order, as inserting them one by one would.
    if (!inOrder_) {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const auto& a, const auto& b) { return keyLess(a->row, b->row); });
    }
    Journal journal;
    journal.entries_ = std::move(entries_);
    std::optional<CalendarDate> previous;
    for (const auto& entry : journal.entries_) {
        const auto date = parseDateText(entry->row.date);
        if (!date) ++journal.unreadableDates_;
        if (date && previous && *date < *previous) ++journal.descents_;
        previous = date;
    }
    return journal;
}

bool operator==(const Journal& a, const Journal& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tallyleaf
