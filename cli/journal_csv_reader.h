// Journal rows read back from CSV in the shape `journal` writes (ledger/csv_writer.h): date,
// debit account, debit amount, credit account, credit amount, description, sort key, and then,
// optionally, 取引先, 登録番号 and 税区分. What a spreadsheet program saves is read as well: a
// byte order mark, code page 932, LF line ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/csv_reader.h"
#include "session/journal_entry.h"

namespace tallyleaf::cli {

// The fields a line may have: journal's seven, up to the three that carry the row's attributes.
inline constexpr std::size_t kJournalCsvFieldsLeast = 7;
inline constexpr std::size_t kJournalCsvFieldsMost = 10;

// A header line as a person adds one above the rows: its first field is 日付.
bool isJournalCsvHeader(const CsvRecord& record);

// The entry as the entry window would hold it: dates and amounts as their boxes turn them
// half-width, the sort key dropped (the row's place comes from its date and debit account).
// nullopt when the record has too few or too many fields.
std::optional<JournalEntryTexts> entryTextsOf(const CsvRecord& record);

}  // namespace tallyleaf::cli
