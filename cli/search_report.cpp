/*
 * Both functions parse command.search afresh with readSearch, so a refusal found before the ledger
 * is read and the positions found after it come from the same conditions.
 */
#include "cli/search_report.h"

#include <variant>

#include "generalledger/journal_search.h"

namespace tallyleaf::cli {

std::optional<Notice> searchRefusal(const Command& command) {
    const auto conditions = readSearch(command.search);
    if (const auto* refusal = std::get_if<SearchRefusal>(&conditions)) return refusal->notice;
    return std::nullopt;
}

std::vector<std::size_t> searchPositions(const LedgerDocument& document, const Command& command) {
    const auto conditions = readSearch(command.search);
    // A refused search yields no positions here; the reason comes only from searchRefusal.
    if (!std::holds_alternative<SearchConditions>(conditions)) return {};
    return searchJournal(document, std::get<SearchConditions>(conditions)).positions;
}

}  // namespace tallyleaf::cli
