// For each account name, the journal rows that name it, so that a report on one account walks
// its own rows rather than the whole journal.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "generalledger/report_period.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

class JournalIndex {
public:
    // One pass over the journal. The index describes the journal as it was then; build a new one
    // after the journal changes.
    explicit JournalIndex(const LedgerDocument& document);

    // Ascending positions of the rows naming the account on either side; a row naming it on
    // both sides appears once. Empty for a name no row uses.
    std::span<const std::size_t> rowsOf(std::string_view accountName) const;

    std::size_t journalSize() const { return journalSize_; }
    // Surveyed with the index, so that many accounts share one survey of the dates.
    const JournalDates& dates() const { return dates_; }

private:
    AccountNameTable names_;  // the journal's, as it was
    // The rows of name id i are positions_[starts_[i]] up to positions_[starts_[i + 1]].
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> positions_;
    std::size_t journalSize_ = 0;
    JournalDates dates_;
};

}  // namespace tallyleaf
