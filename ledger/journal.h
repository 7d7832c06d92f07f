// The journal: rows in journal order (ascending codeDateKey, equal keys in the order they
// joined). A row is a small fixed record; its texts live in one store per journal and its account
// names in the journal's name table, so that a large journal costs a few large allocations, not
// several per row. Rows are placed through an index, so booking into the middle of a large
// journal moves four bytes a row, and each row keeps an id that outlives changes around it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/account_name_table.h"
#include "ledger/attributes.h"
#include "ledger/large_memory.h"
#include "ledger/text_store.h"

namespace tallyleaf {

// A row of its own: what is booked, corrected, logged and put back.
struct JournalRow {
    std::string date;
    std::string debitAccount;
    std::string debitAmount;
    std::string creditAccount;
    std::string creditAmount;
    std::string description;
    std::string codeDateKey;
    RowAttributes attributes;

    friend bool operator==(const JournalRow&, const JournalRow&) = default;
};

inline constexpr AccountNameId kNoAccountNameId = ~AccountNameId{0};

// A row as the journal holds it, read in place: valid while the journal that gave it lives (the
// texts of a row that has left the journal stay readable until then). The account ids number the
// names in that journal's accountNames(); a view of a JournalRow has none.
struct JournalRowView {
    std::string_view date;
    std::string_view debitAccount;
    std::string_view debitAmount;
    std::string_view creditAccount;
    std::string_view creditAmount;
    std::string_view description;
    std::string_view codeDateKey;
    RowAttributesView attributes;
    AccountNameId debitAccountId = kNoAccountNameId;
    AccountNameId creditAccountId = kNoAccountNameId;

    JournalRowView() = default;
    JournalRowView(const JournalRow& row)  // NOLINT(google-explicit-constructor): reads alike
        : date(row.date),
          debitAccount(row.debitAccount),
          debitAmount(row.debitAmount),
          creditAccount(row.creditAccount),
          creditAmount(row.creditAmount),
          description(row.description),
          codeDateKey(row.codeDateKey),
          attributes(row.attributes) {}

    JournalRow toRow() const;

    // Rows compare by their texts; ids play no part.
    friend bool operator==(const JournalRowView& a, const JournalRowView& b);
};

// Identifies one row for as long as it stays in the journal; never reused within the process.
using JournalRowId = std::uint64_t;

class Journal {
    // The texts a row keeps in the store, back to back in this order.
    enum Text : std::size_t {
        date,
        debitAmount,
        creditAmount,
        description,
        codeDateKey,
        party,
        registrationNumber,
        importId,
        counterImportId,
        count
    };
    struct Slot {
        const char* texts = nullptr;
        std::array<std::uint32_t, Text::count> lengths{};
        AccountNameId debit = 0;
        AccountNameId credit = 0;
        JournalRowId id = 0;
        std::uint32_t taxLink = 0;
        TaxCode taxCode = TaxCode::none;
        bool isTaxRow = false;
    };
    using SlotIndex = std::uint32_t;

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = JournalRowView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = JournalRowView;

        const_iterator() = default;
        reference operator*() const { return journal_->view(*at_); }
        reference operator[](difference_type n) const { return journal_->view(at_[n]); }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++at_;
            return old;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            auto old = *this;
            --at_;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return a.at_ - b.at_;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        friend class Journal;
        const_iterator(const Journal* journal, const SlotIndex* at) : journal_(journal), at_(at) {}
        const Journal* journal_ = nullptr;
        const SlotIndex* at_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = JournalRowView;
    using size_type = std::size_t;

    Journal() = default;
    // A copy holds the same rows with the same ids, its texts packed afresh.
    Journal(const Journal& other);
    Journal& operator=(const Journal& other);
    Journal(Journal&& other) noexcept;
    Journal& operator=(Journal&& other) noexcept;

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    JournalRowView operator[](std::size_t position) const { return view(order_[position]); }
    JournalRowView front() const { return (*this)[0]; }
    JournalRowView back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, order_.data()}; }
    const_iterator end() const { return {this, order_.data() + order_.size()}; }

    // Every row as a row of its own, in journal order.
    std::vector<JournalRow> toRows() const;

    // The names the rows' account ids number.
    const AccountNameTable& accountNames() const { return names_; }

    JournalRowId idAt(std::size_t position) const { return slots_[order_[position]].id; }
    // Where the row with this id stands now, or nullopt when it has left the journal.
    std::optional<std::size_t> positionOf(JournalRowId id) const;

    // Where a row with this key would join: after every row whose key is less than or equal.
    std::size_t placeFor(std::string_view codeDateKey) const;
    // Puts the row at placeFor(its key); returns that place.
    std::size_t insert(const JournalRowView& row);
    // Puts the row at exactly this position (at most size()), whatever its key: how a removed row
    // goes back to where it stood, among rows of equal keys too.
    void insertAt(std::size_t position, const JournalRowView& row);
    void erase(std::size_t position);
    // Sets the rows whole; they take their places as if inserted one after another.
    void assign(const std::vector<JournalRow>& rows);

    // Adds rows in the order given, then puts them in journal order once: loading a large file
    // costs no allocation per row and no copy of the whole journal.
    class Builder;

    // Whether every row's date reads and none is before the one above it. Journal order is the
    // keys' order, which blank or stale keys from a damaged file break; kept up to date as rows
    // come and go, so that reports know at once whether they may search by date.
    bool datesAscend() const { return unreadableDates_ == 0 && descents_ == 0; }

    // The largest tax link any row has carried: a new pair takes the next, so links never repeat.
    std::uint32_t largestTaxLink() const { return largestTaxLink_; }

    // Rows compare equal when their texts do; ids play no part.
    friend bool operator==(const Journal& a, const Journal& b);

private:
    JournalRowView view(SlotIndex slot) const;
    std::string_view keyOf(SlotIndex slot) const;
    // Stores the row's texts and names in a free slot (a new one when none is free).
    SlotIndex store(const JournalRowView& row, AccountNameId debit, AccountNameId credit,
                    JournalRowId id);
    // 1 when both dates read and the second is before the first.
    std::size_t descent(SlotIndex earlier, SlotIndex later) const;
    void countPairs(std::size_t first, std::size_t last, bool add);

    TextStore texts_;
    AccountNameTable names_;
    std::vector<Slot, LargeAllocator<Slot>> slots_;
    std::vector<SlotIndex> freeSlots_;  // slots of rows that left, for the next rows to take
    std::vector<SlotIndex, LargeAllocator<SlotIndex>> order_;  // journal order
    std::size_t unreadableDates_ = 0;
    std::size_t descents_ = 0;  // adjacent rows whose dates go backwards
    std::uint32_t largestTaxLink_ = 0;
};

class Journal::Builder {
public:
    void reserve(std::size_t rows);
    void add(const JournalRowView& row);
    // What a reader that knows names by their file bytes uses: it interns each name once and
    // passes the ids, so the row's own account texts are not read.
    AccountNameId internName(std::string_view name) { return journal_.names_.intern(name); }
    void addNamed(const JournalRowView& row, AccountNameId debit, AccountNameId credit);
    Journal finish() &&;

private:
    Journal journal_;
    bool inOrder_ = true;
};

}  // namespace tallyleaf
