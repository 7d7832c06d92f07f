// tallyleaf-report from its arguments to its exit code, with the streams and today's date given,
// so that the whole tool runs in-process as well as from main().
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "ledger/conversions.h"
#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf::cli {

inline constexpr int kExitSuccess = 0;
// A report failure, unknown account, bad date or file, or a spreadsheet failure.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// import: the statement's 残高 does not run true, and nothing was booked.
inline constexpr int kExitBalanceBreaks = 3;

// `arguments` excludes the program name. `today` dates the opening balances that
// export-journal writes for a ledger without journal rows. `startSpreadsheet` starts the
// spreadsheet application for --xls and the workbook command.
int runReport(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const CalendarDate& today, const SpreadsheetStarter& startSpreadsheet = {});

}  // namespace tallyleaf::cli
