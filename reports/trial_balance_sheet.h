// The trial balance on its template "shisanhyo.xls": A4 the company name, C4 the period
// caption, one boxed row per line from row 6 (A 区分, B 科目, C 借方合計, D 貸方合計, E 借方残高,
// F 貸方残高), a rule over each total line, and under the table the lines that say why the
// totals differ.
#pragma once

#include <string>

#include "spreadsheet/sheet_output_run.h"
#include "statements/trial_balance.h"

namespace tallyleaf {

inline constexpr int kTrialBalanceSheet = 1;
inline constexpr int kTrialBalanceFirstRow = 6;

void fillTrialBalanceSheet(SpreadsheetApplication& application, const TrialBalance& balance,
                           const std::string& companyName);

// The whole run, with the template from `templateDirectory`.
SheetFill trialBalanceSheetFill(TrialBalance balance, std::string companyName,
                                const std::string& templateDirectory);

}  // namespace tallyleaf
