// The two statements on their templates: the company name in A4, the caption in row 4 and one
// sheet row per statement line from row 6, each row boxed with hairlines.
#pragma once

#include <string>

#include "spreadsheet/sheet_output_run.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"

namespace tallyleaf {

inline constexpr int kStatementSheet = 1;
inline constexpr int kStatementFirstRow = 6;

// "plfile.xls": A4 company, C4 the period caption; A 項目, B 科目, C 金額, D 合計.
void fillIncomeStatementSheet(SpreadsheetApplication& application, const IncomeStatement& statement,
                              const std::string& companyName);
// "bsfile.xls": A4 company, D4 the as-of caption; a section line is one centred cell across
// A:E, every other line A 項目, B 項目2, C 科目, D 金額, E 合計.
void fillBalanceSheetSheet(SpreadsheetApplication& application, const BalanceSheet& sheet,
                           const std::string& companyName);

// The whole runs, with the template from `templateDirectory`.
SheetFill incomeStatementSheetFill(IncomeStatement statement, std::string companyName,
                                   const std::string& templateDirectory);
SheetFill balanceSheetSheetFill(BalanceSheet sheet, std::string companyName,
                                const std::string& templateDirectory);

}  // namespace tallyleaf
