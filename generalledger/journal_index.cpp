/*
 * Builds, in one counting pass and one placing pass, a list of row positions for each account name
 * id in the journal. The ids come from the journal's own name table. starts_ holds each id's
 * offset into the shared positions_ array, and rowsOf turns a name into a span of that array. A
 * row naming the same id on both sides is counted and placed once.
 */
#include "generalledger/journal_index.h"

namespace tallyleaf {

JournalIndex::JournalIndex(const LedgerDocument& document)
    : journalSize_(document.journal().size()), dates_(surveyJournalDates(document.journal())) {
    const Journal& journal = document.journal();
    names_ = journal.accountNames();
    // Counted first, then placed: one array for every account instead of one per account.
    starts_.assign(names_.size() + 1, 0);
    for (const auto row : journal) {
        ++starts_[row.debitAccountId + 1];
        if (row.creditAccountId != row.debitAccountId) ++starts_[row.creditAccountId + 1];
    }
    // For example, rows (debit 0, credit 1) and (debit 1, credit 1) count [0,1,2], which gives
    // starts [0,1,3].
    for (std::size_t id = 1; id < starts_.size(); ++id) starts_[id] += starts_[id - 1];
    positions_.resize(starts_.back());
    // next[id] is the next free slot of id's run, which fills in ascending row order.
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t position = 0; position < journal.size(); ++position) {
        const JournalRowView row = journal[position];
        positions_[next[row.debitAccountId]++] = position;
        if (row.creditAccountId != row.debitAccountId) {
            positions_[next[row.creditAccountId]++] = position;
        }
    }
}

std::span<const std::size_t> JournalIndex::rowsOf(std::string_view accountName) const {
    const auto id = names_.find(accountName);
    // A name not in the journal's table gives an empty span.
    if (!id) return {};
    return std::span<const std::size_t>(positions_)
        .subspan(starts_[*id], starts_[*id + 1] - starts_[*id]);
}

}  // namespace tallyleaf
