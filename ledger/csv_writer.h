// CSV as RFC 4180 writes it: CRLF after every record (the RFC's line end, which spreadsheet
// programs and CSV libraries read as well as LF), fields quoted only when they hold a comma, a
// double quote, CR or LF, and a double quote inside a field doubled. Texts pass through as they
// are (UTF-8, no byte order mark).
#pragma once

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "ledger/journal.h"

namespace tallyleaf {

std::string csvField(std::string_view text);

void writeCsvRow(std::ostream& out, std::span<const std::string> fields);
void writeCsvRow(std::ostream& out, std::initializer_list<std::string_view> fields);

// A journal row as the journal command and the search's CSVで保存 write it: date, debit account,
// debit amount, credit account, credit amount, description, sort key, then 取引先, 登録番号 and the
// 税区分's label (empty where the row has none), last so that readers of the first seven keep
// reading them.
void writeJournalCsvRow(std::ostream& out, const JournalRowView& row);

}  // namespace tallyleaf
