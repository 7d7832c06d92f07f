#include "generalledger/journal_index.h"

namespace tallyleaf {

JournalIndex::JournalIndex(const LedgerDocument& document)
    : journalSize_(document.journal().size()), dates_(surveyJournalDates(document.journal())) {
    const Journal& journal = document.journal();
    for (std::size_t position = 0; position < journal.size(); ++position) {
        const JournalRow& row = journal[position];
        rows_[row.debitAccount].push_back(position);
        if (row.creditAccount != row.debitAccount) rows_[row.creditAccount].push_back(position);
    }
}

std::span<const std::size_t> JournalIndex::rowsOf(std::string_view accountName) const {
    const auto found = rows_.find(accountName);
    if (found == rows_.end()) return {};
    return found->second;
}

}  // namespace tallyleaf
