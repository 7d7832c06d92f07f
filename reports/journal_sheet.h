// The journal on the template "siwake.xls": the company name in A4 and one row per journal row
// from row 6, in journal order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger_document.h"
#include "spreadsheet/sheet_output_run.h"

namespace tallyleaf {

inline constexpr int kJournalSheet = 1;
inline constexpr int kJournalFirstRow = 6;

// Between a row's 摘要 and its 取引先 in column G: "事務用品　／　文具店".
inline constexpr std::string_view kPartySeparator = "\u3000／\u3000";

// Writes the journal into the journal sheet of an opened template: A month, B day, C debit
// account, D debit amount, E credit account, F credit amount, G description and 取引先, each row
// boxed with hairlines. A date that is not a date stays as its text in A.
void fillJournalSheet(SpreadsheetApplication& application, const LedgerDocument& document);

// Only the rows at these journal positions, in the order given: a search's results.
void fillJournalSheet(SpreadsheetApplication& application, const LedgerDocument& document,
                      const std::vector<std::size_t>& positions);

// The whole run for the journal, with the template from `templateDirectory`.
SheetFill journalSheetFill(const LedgerDocument& document, const std::string& templateDirectory);
// The run for the rows at these positions.
SheetFill journalSheetFill(const LedgerDocument& document, std::vector<std::size_t> positions,
                           const std::string& templateDirectory);

}  // namespace tallyleaf
