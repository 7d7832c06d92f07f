// The chart window's working copy of the chart of accounts: rows in chart order (code compared
// as text), each behind an id that outlives adds and deletes around it, so that the change
// dialog can tell whether the row it was opened for is still there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ledger/ledger_document.h"

namespace tallyleaf {

// Never reused by one WorkingChart, not even after clear or load.
using WorkingRowId = std::uint64_t;

class WorkingChart {
public:
    // Takes the rows in the order given (the chart's order).
    void load(const std::vector<AccountRow>& accounts);
    void clear();

    std::size_t size() const { return rows_.size(); }
    const AccountRow& operator[](std::size_t position) const { return rows_[position].account; }
    WorkingRowId idAt(std::size_t position) const { return rows_[position].id; }
    // Where the row stands now, or nullopt when it has left the working copy.
    std::optional<std::size_t> positionOf(WorkingRowId id) const;

    // Where a row with this code would join: after every row whose code is less or equal.
    std::size_t placeFor(std::string_view code) const;
    // Puts the row at placeFor(its code); returns that place.
    std::size_t add(AccountRow account);
    void remove(std::size_t position);

    // Whether some row has this code or this name (exact text equality).
    bool holdsCodeOrName(std::string_view code, std::string_view name) const;

    std::vector<AccountRow> accounts() const;

private:
    struct Row {
        AccountRow account;
        WorkingRowId id;
    };

    WorkingRowId nextId_ = 1;
    std::vector<Row> rows_;
};

}  // namespace tallyleaf
