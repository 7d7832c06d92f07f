// The journal: rows in journal order (ascending codeDateKey, equal keys in the order they
// joined). Rows live in their own allocations so that booking into the middle of a large journal
// moves pointers, not rows, and so that each row keeps an id that outlives changes around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tallyleaf {

struct JournalRow {
    std::string date;
    std::string debitAccount;
    std::string debitAmount;
    std::string creditAccount;
    std::string creditAmount;
    std::string description;
    std::string codeDateKey;

    friend bool operator==(const JournalRow&, const JournalRow&) = default;
};

// Identifies one row for as long as it stays in the journal; never reused within the process.
using JournalRowId = std::uint64_t;

class Journal {
    struct Entry {
        JournalRow row;
        JournalRowId id;
    };
    using Storage = std::vector<std::unique_ptr<Entry>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = JournalRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const JournalRow*;
        using reference = const JournalRow&;

        const_iterator() = default;
        reference operator*() const { return (*at_)->row; }
        pointer operator->() const { return &(*at_)->row; }
        reference operator[](difference_type n) const { return at_[n]->row; }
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
        explicit const_iterator(Storage::const_iterator at) : at_(at) {}
        Storage::const_iterator at_;
    };
    using iterator = const_iterator;
    using value_type = JournalRow;
    using size_type = std::size_t;

    Journal() = default;
    Journal(const Journal& other);
    Journal& operator=(const Journal& other);
    Journal(Journal&& other) noexcept;
    Journal& operator=(Journal&& other) noexcept;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const JournalRow& operator[](std::size_t position) const { return entries_[position]->row; }
    const JournalRow& front() const { return entries_.front()->row; }
    const JournalRow& back() const { return entries_.back()->row; }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

    JournalRowId idAt(std::size_t position) const { return entries_[position]->id; }
    // Where the row with this id stands now, or nullopt when it has left the journal.
    std::optional<std::size_t> positionOf(JournalRowId id) const;

    // Where a row with this key would join: after every row whose key is less than or equal.
    std::size_t placeFor(const std::string& codeDateKey) const;
    // Puts the row at placeFor(its key); returns that place.
    std::size_t insert(JournalRow row);
    // Puts the row at exactly this position (at most size()), whatever its key: how a removed row
    // goes back to where it stood, among rows of equal keys too.
    void insertAt(std::size_t position, JournalRow row);
    void erase(std::size_t position);
    // Sets the rows whole; they take their places as if inserted one after another.
    void assign(std::vector<JournalRow> rows);

    // Adds rows in the order given, then puts them in journal order once: loading a large file
    // costs one allocation per row and no copy of the whole journal.
    class Builder {
    public:
        void reserve(std::size_t rows) { entries_.reserve(rows); }
        void add(JournalRow row);
        Journal finish() &&;

    private:
        Storage entries_;
        bool inOrder_ = true;
    };

    // Whether every row's date reads and none is before the one above it. Journal order is the
    // keys' order, which blank or stale keys from a damaged file break; kept up to date as rows
    // come and go, so that reports know at once whether they may search by date.
    bool datesAscend() const { return unreadableDates_ == 0 && descents_ == 0; }

    // Rows compare equal when their texts do; ids play no part.
    friend bool operator==(const Journal& a, const Journal& b);

private:
    static std::unique_ptr<Entry> makeEntry(JournalRow row);
    // 1 when both dates read and the second is before the first.
    static std::size_t descent(const JournalRow& earlier, const JournalRow& later);
    void countPairs(std::size_t first, std::size_t last, bool add);

    Storage entries_;
    std::size_t unreadableDates_ = 0;
    std::size_t descents_ = 0;  // adjacent rows whose dates go backwards
};

}  // namespace tallyleaf
