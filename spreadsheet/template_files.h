// The template workbooks that the outputs fill, looked for in a folder (the program's working
// directory unless told otherwise).
#pragma once

#include <string>
#include <string_view>

namespace tallyleaf {

inline constexpr std::string_view kIncomeStatementTemplate = "plfile.xls";
inline constexpr std::string_view kBalanceSheetTemplate = "bsfile.xls";
inline constexpr std::string_view kLedgerTemplate = "tlybprintfile.xls";  // index, ledger sheet
inline constexpr std::string_view kJournalTemplate = "siwake.xls";
inline constexpr std::string_view kTrialBalanceTemplate = "shisanhyo.xls";
inline constexpr std::string_view kConsumptionTaxTemplate = "taxfile.xls";

// The template's path in `directory`. Throws SpreadsheetError(templateMissing) when no readable
// file stands there and templateNotWorkbook when it is no .xls workbook, so a run fails before
// it starts the spreadsheet application.
std::string findTemplate(const std::string& directory, std::string_view name);

// The checks of findTemplate on a path: a readable file that begins as every .xls workbook does
// (the signature of a compound file). Throws SpreadsheetError.
void checkTemplateFile(const std::string& path);

// The process's working directory; empty when it cannot be read (it was removed).
std::string currentWorkingDirectory();

}  // namespace tallyleaf
