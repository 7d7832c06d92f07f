/*
 * Turns one parsed CSV record into the texts of a journal entry. The header test looks only at the
 * first field. entryTextsOf turns dates and amounts half-width, skips field 6 and fills any of
 * fields 7 to 9 the record lacks with empty text.
 */
#include "cli/journal_csv_reader.h"

#include "ledger/half_width_input.h"

namespace tallyleaf::cli {

bool isJournalCsvHeader(const CsvRecord& record) {
    return !record.fields.empty() && record.fields[0] == "日付";
}

std::optional<JournalEntryTexts> entryTextsOf(const CsvRecord& record) {
    const auto& f = record.fields;
    if (f.size() < kJournalCsvFieldsLeast || f.size() > kJournalCsvFieldsMost) return std::nullopt;
    const auto optional = [&](std::size_t at) { return at < f.size() ? f[at] : std::string(); };
    return JournalEntryTexts{toHalfWidthNumberText(f[0]),
                             f[1],
                             toHalfWidthNumberText(f[2]),
                             f[3],
                             toHalfWidthNumberText(f[4]),
                             f[5],
                             optional(7),
                             optional(8),
                             optional(9)};
}

}  // namespace tallyleaf::cli
