// How the change history tells a step, and which rows it marks late.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/ledger_change.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

// The entry stamped with the time, local and since the epoch.
HistoryEntry stampedEntry(HistoryEntry entry, std::int64_t now);

// What the step is about to do to the document (still as before it), stamped `now`. A row it
// puts in is late when dated on or before the closing date (empty: the journal's latest date)
// on a later day.
HistoryEntry describeStep(const LedgerDocument& document, const std::vector<LedgerChange>& changes,
                          HistoryEntry::Step step, const std::string& closingDate,
                          std::int64_t now);

// The rows that the history marks late, as they stand in the journal now.
class LateRows {
public:
    // Follows one entry: the row it took out is no longer there, the row it put in may be late.
    void note(const HistoryEntry& entry);
    void clear() { rows_.clear(); }
    bool contains(const JournalRowView& row) const;

private:
    std::unordered_map<std::string, int> rows_;  // a late row's fields joined, and its count
};

}  // namespace tallyleaf
