/*
 * Keeps each row as a fixed Slot whose texts sit back to back in one store and whose account names
 * are interned ids, with order_ listing slot indexes in journal order. store writes a row in, and
 * view and keyOf read it back by walking the lengths. insertAt and erase keep the unreadable-date
 * and descent counters in step with order_: they take away the descents of the pairs they disturb,
 * change order_, then add the new pairs. Builder appends rows as given, sorts once if needed, and
 * counts both only in finish.
 */
#include "ledger/journal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

// The first id handed out is 1; copies keep their rows' ids, so two journals can hold the same id
// only for the same row.
JournalRowId nextRowId() {
    // One counter for the process, so an id never names a row of another document either.
    static JournalRowId last = 0;
    return ++last;
}

// Slot keeps lengths as 32 bits, so a longer text throws here, before store has taken any room.
std::uint32_t lengthOf(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("journal text too long");
    }
    return static_cast<std::uint32_t>(text.size());
}

}  // namespace

JournalRow JournalRowView::toRow() const {
    return {std::string(date),          std::string(debitAccount), std::string(debitAmount),
            std::string(creditAccount), std::string(creditAmount), std::string(description),
            std::string(codeDateKey),   attributes.toAttributes()};
}

bool operator==(const JournalRowView& a, const JournalRowView& b) {
    return a.date == b.date && a.debitAccount == b.debitAccount && a.debitAmount == b.debitAmount &&
           a.creditAccount == b.creditAccount && a.creditAmount == b.creditAmount &&
           a.description == b.description && a.codeDateKey == b.codeDateKey &&
           a.attributes == b.attributes;
}

// The texts must be read in the Text order that store wrote them; the account names come from the
// name table, not the store.
JournalRowView Journal::view(SlotIndex index) const {
    const Slot& slot = slots_[index];
    JournalRowView row;
    const char* at = slot.texts;
    const auto next = [&at, &slot](Text text) {
        const std::string_view piece(at, slot.lengths[text]);
        at += slot.lengths[text];
        return piece;
    };
    row.date = next(Text::date);
    row.debitAmount = next(Text::debitAmount);
    row.creditAmount = next(Text::creditAmount);
    row.description = next(Text::description);
    row.codeDateKey = next(Text::codeDateKey);
    row.attributes.party = next(Text::party);
    row.attributes.registrationNumber = next(Text::registrationNumber);
    row.attributes.importId = next(Text::importId);
    row.attributes.counterImportId = next(Text::counterImportId);
    row.attributes.taxCode = slot.taxCode;
    row.attributes.taxLink = slot.taxLink;
    row.attributes.isTaxRow = slot.isTaxRow;
    row.debitAccount = names_.text(slot.debit);
    row.creditAccount = names_.text(slot.credit);
    row.debitAccountId = slot.debit;
    row.creditAccountId = slot.credit;
    return row;
}

// The key's offset is the sum of the lengths of the texts stored before it: lengths 10, 4, 0 and 6
// put the key at byte 20.
std::string_view Journal::keyOf(SlotIndex index) const {
    const Slot& slot = slots_[index];
    std::size_t before = 0;
    for (std::size_t text = 0; text < Text::codeDateKey; ++text) before += slot.lengths[text];
    return {slot.texts + before, slot.lengths[Text::codeDateKey]};
}

// Every text is appended to the store, even when a freed slot is reused; the old slot's texts stay
// where they were.
Journal::SlotIndex Journal::store(const JournalRowView& row, AccountNameId debit,
                                  AccountNameId credit, JournalRowId id) {
    Slot slot;
    const auto& more = row.attributes;
    const std::array<std::string_view, Text::count> texts{
        row.date,        row.debitAmount, row.creditAmount,        row.description,
        row.codeDateKey, more.party,      more.registrationNumber, more.importId,
        more.counterImportId};
    std::size_t total = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        slot.lengths[i] = lengthOf(texts[i]);
        total += texts[i].size();
    }
    // The texts are copied into the room given for `total` bytes, and only then does keep claim
    // exactly that many.
    char* at = texts_.room(total);
    slot.texts = at;
    for (const auto text : texts) {
        // An empty view may carry a null data pointer, which memcpy must not get.
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    texts_.keep(total);
    slot.debit = debit;
    slot.credit = credit;
    slot.id = id;
    slot.taxLink = more.taxLink;
    // Only ever raised, never lowered by erase, so a link taken once is not handed out again.
    largestTaxLink_ = std::max(largestTaxLink_, more.taxLink);
    slot.taxCode = more.taxCode;
    slot.isTaxRow = more.isTaxRow;

    if (!freeSlots_.empty()) {
        const SlotIndex index = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[index] = slot;
        return index;
    }
    // Checked before push_back, so the new index always fits in SlotIndex.
    if (slots_.size() >= std::numeric_limits<SlotIndex>::max()) {
        throw std::length_error("journal too long");
    }
    slots_.push_back(slot);
    return static_cast<SlotIndex>(slots_.size() - 1);
}

// Walks other's journal order, not its slots, so freed slots and their texts are left behind and
// the copy's rows lie in order. The counters carry over as they are, since the rows and their
// order are the same.
Journal::Journal(const Journal& other)
    : names_(other.names_), unreadableDates_(other.unreadableDates_), descents_(other.descents_) {
    slots_.reserve(other.order_.size());
    order_.reserve(other.order_.size());
    for (const SlotIndex index : other.order_) {
        const Slot& slot = other.slots_[index];
        order_.push_back(store(other.view(index), slot.debit, slot.credit, slot.id));
    }
}

std::size_t Journal::descent(SlotIndex earlier, SlotIndex later) const {
    const auto first = parseDateText(view(earlier).date);
    const auto second = parseDateText(view(later).date);
    // An unreadable date gives no descent here; it is counted in unreadableDates_ instead. Equal
    // dates give 0.
    return first && second && *second < *first ? 1 : 0;
}

// Adds or takes away the descents of the adjacent pairs among rows first..last.
void Journal::countPairs(std::size_t first, std::size_t last, bool add) {
    // Covers the pairs (i, i+1) for i in [first, last), stopping at the journal's end.
    for (std::size_t i = first; i < last && i + 1 < order_.size(); ++i) {
        const std::size_t d = descent(order_[i], order_[i + 1]);
        descents_ = add ? descents_ + d : descents_ - d;
    }
}

Journal::Journal(Journal&& other) noexcept
    : texts_(std::move(other.texts_)),
      names_(std::move(other.names_)),
      slots_(std::move(other.slots_)),
      freeSlots_(std::move(other.freeSlots_)),
      order_(std::move(other.order_)),
      unreadableDates_(std::exchange(other.unreadableDates_, 0)),
      descents_(std::exchange(other.descents_, 0)),
      largestTaxLink_(std::exchange(other.largestTaxLink_, 0)) {
    // The vectors are cleared so that the moved-from journal is a consistent empty one whose
    // counters, already set to 0, match it.
    other.slots_.clear();
    other.freeSlots_.clear();
    other.order_.clear();
}

Journal& Journal::operator=(Journal&& other) noexcept {
    texts_ = std::move(other.texts_);
    names_ = std::move(other.names_);
    slots_ = std::move(other.slots_);
    freeSlots_ = std::move(other.freeSlots_);
    order_ = std::move(other.order_);
    unreadableDates_ = std::exchange(other.unreadableDates_, 0);
    descents_ = std::exchange(other.descents_, 0);
    largestTaxLink_ = std::exchange(other.largestTaxLink_, 0);
    other.slots_.clear();
    other.freeSlots_.clear();
    other.order_.clear();
    return *this;
}

Journal& Journal::operator=(const Journal& other) {
    // Builds the copy first, so a failed copy leaves *this untouched.
    if (this != &other) *this = Journal(other);
    return *this;
}

std::vector<JournalRow> Journal::toRows() const {
    std::vector<JournalRow> rows;
    rows.reserve(size());
    for (const auto row : *this) rows.push_back(row.toRow());
    return rows;
}

std::optional<std::size_t> Journal::positionOf(JournalRowId id) const {
    // A linear search over journal order, since ids are not indexed.
    const auto found = std::find_if(order_.begin(), order_.end(),
                                    [&](SlotIndex index) { return slots_[index].id == id; });
    if (found == order_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - order_.begin());
}

std::size_t Journal::placeFor(std::string_view codeDateKey) const {
    // Journals grow mostly at their end: look there before searching.
    if (empty() || !(codeDateKey < keyOf(order_.back()))) return size();
    // upper_bound puts the row after every equal key, so equal keys keep the order they joined in.
    // This relies on order_ being sorted by key.
    const auto place = std::upper_bound(
        order_.begin(), order_.end(), codeDateKey,
        [this](std::string_view key, SlotIndex index) { return key < keyOf(index); });
    return static_cast<std::size_t>(place - order_.begin());
}

std::size_t Journal::insert(const JournalRowView& row) {
    const std::size_t position = placeFor(row.codeDateKey);
    insertAt(position, row);
    return position;
}

void Journal::insertAt(std::size_t position, const JournalRowView& row) {
    position = std::min(position, order_.size());
    const AccountNameId debit = names_.intern(row.debitAccount);
    const AccountNameId credit = names_.intern(row.creditAccount);
    order_.reserve(order_.size() + 1);  // nothing below may fail once the row is counted
    const SlotIndex index = store(row, debit, credit, nextRowId());
    if (!parseDateText(row.date)) ++unreadableDates_;
    // Inserting at 3 among 5 rows: the pair (2,3) is taken away, the row goes in, then the pairs
    // (2,3) and (3,4) are added. At 0 nothing is taken away and only (0,1) is added.
    const std::size_t before = position == 0 ? 0 : position - 1;
    countPairs(before, position, false);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(position), index);
    countPairs(before, position + 1, true);
}

void Journal::erase(std::size_t position) {
    if (position >= order_.size()) return;
    const SlotIndex index = order_[position];
    if (!parseDateText(view(index).date)) --unreadableDates_;
    // Erasing at 3: the pairs (2,3) and (3,4) are taken away, then the new pair (2,3) is added,
    // joining the old rows 2 and 4. At 0 only (0,1) is taken away.
    const std::size_t before = position == 0 ? 0 : position - 1;
    countPairs(before, position + 1, false);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position));
    // The slot is reused by a later row; its texts remain readable for views already handed out.
    freeSlots_.push_back(index);
    countPairs(before, position, true);
}

// Every row gets a new id, even a row equal to one already there.
void Journal::assign(const std::vector<JournalRow>& rows) {
    Builder builder;
    builder.reserve(rows.size());
    for (const auto& row : rows) builder.add(row);
    *this = std::move(builder).finish();
}

void Journal::Builder::reserve(std::size_t rows) {
    journal_.slots_.reserve(rows);
    journal_.order_.reserve(rows);
}

void Journal::Builder::add(const JournalRowView& row) {
    const AccountNameId debit = internName(row.debitAccount);
    addNamed(row, debit, internName(row.creditAccount));
}

void Journal::Builder::addNamed(const JournalRowView& row, AccountNameId debit,
                                AccountNameId credit) {
    const SlotIndex index = journal_.store(row, debit, credit, nextRowId());
    // inOrder_ drops at the first key below the last one added; equal keys keep it true.
    if (inOrder_ && !journal_.order_.empty() &&
        row.codeDateKey < journal_.keyOf(journal_.order_.back())) {
        inOrder_ = false;
    }
    journal_.order_.push_back(index);
}

Journal Journal::Builder::finish() && {
    Journal& journal = journal_;
    // A stable sort leaves equal keys in their given order, as inserting them one by one would.
    if (!inOrder_) {
        std::stable_sort(
            journal.order_.begin(), journal.order_.end(),
            [&journal](SlotIndex a, SlotIndex b) { return journal.keyOf(a) < journal.keyOf(b); });
    }
    // Reports walk the rows in journal order: a copy lays them out in that order in memory.
    if (!inOrder_) journal = Journal(journal);
    std::optional<CalendarDate> previous;
    for (const SlotIndex index : journal.order_) {
        const auto date = parseDateText(journal.view(index).date);
        if (!date) ++journal.unreadableDates_;
        if (date && previous && *date < *previous) ++journal.descents_;
        // An unreadable date clears previous, so the pair after it counts no descent, as descent()
        // decides.
        previous = date;
    }
    // journal refers to journal_, so this returns the sorted or repacked rows.
    return std::move(journal_);
}

bool operator==(const Journal& a, const Journal& b) {
    // Compares the row views in journal order. Different sizes are unequal, and ids play no part.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tallyleaf
