// 全科目を全ページ印刷: every account's ledger over the whole journal, with its closing lines,
// printed one account after another from one office run and one refilled sheet.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "generalledger/report_period.h"
#include "reports/ledger_sheet.h"

namespace tallyleaf {

// Every account of the chart, in chart order, with the lines whole-ledger printing prints
// (period all, closing lines added). An account that no row names and whose opening balance is
// 0 has no lines. Empty for an empty chart; noJournal for an empty journal.
std::variant<std::vector<LedgerSheetContent>, LedgerFailure> wholeLedgerSheets(
    const LedgerDocument& document);

// Opens the template on `application` and, account by account, fills the ledger sheet, prints
// it on `printerName` when G6 is not empty (the account has lines) and empties its line rows.
// `progress` hears the number of accounts done after each. Quits the application at the end.
// Returns how many accounts were printed. Throws SpreadsheetError.
int printWholeLedger(SpreadsheetApplication& application, const std::string& templatePath,
                     const std::vector<LedgerSheetContent>& accounts,
                     const std::string& printerName, const ProgressReport& progress);

}  // namespace tallyleaf
