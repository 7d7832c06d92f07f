#include "cli/search_report.h"

#include <variant>

#include "generalledger/journal_search.h"
#include "ledger/csv_writer.h"

namespace tallyleaf::cli {

std::optional<Notice> searchRefusal(const Command& command) {
    const auto conditions = readSearch(command.search);
    if (const auto* refusal = std::get_if<SearchRefusal>(&conditions)) return refusal->notice;
    return std::nullopt;
}

void writeSearchReport(const LedgerDocument& document, const Command& command, std::ostream& out) {
    const auto conditions = readSearch(command.search);
    if (!std::holds_alternative<SearchConditions>(conditions)) return;
    const SearchResult result = searchJournal(document, std::get<SearchConditions>(conditions));
    for (const std::size_t position : result.positions) {
        writeJournalCsvRow(out, document.journal()[position]);
    }
}

}  // namespace tallyleaf::cli
