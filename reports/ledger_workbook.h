// 総勘定元帳をExcel形式で保存: every account's ledger on a sheet of its own, named after the
// account, in chart order behind an index sheet of links. Made from "tlybprintfile.xls".
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "generalledger/report_period.h"
#include "ledger/notice.h"
#include "reports/ledger_sheet.h"

namespace tallyleaf {

// Every account of the chart, in chart order, with its ledger for the period. Refused, with
// the message to show: a range with no row on or after its start (error icon), a range that
// ends before it starts, an empty journal, a value that does not convert, and an account whose
// sheet would need more rows than an .xls sheet holds. An empty chart is no failure.
std::variant<std::vector<LedgerSheetContent>, Notice> planLedgerWorkbook(
    const LedgerDocument& document, const ReportPeriod& period, bool carryForward);

enum class LedgerWorkbookFile {
    xls,  // the whole workbook, index and all
    pdf,  // the pages of the accounts' sheets: the index's links lead nowhere on paper
};

// Opens the template on `application`, makes one sheet per account from its second sheet,
// writes the index (company name in A1, a link per sheet from A4) and saves the workbook at
// `targetPath`. `progress` hears the number of accounts done. Quits the application at the end.
// Throws SpreadsheetError; the target is then left as it was.
void writeLedgerWorkbook(SpreadsheetApplication& application, const std::string& templatePath,
                         const std::vector<LedgerSheetContent>& accounts,
                         const std::string& companyName, const std::string& targetPath,
                         const ProgressReport& progress,
                         LedgerWorkbookFile file = LedgerWorkbookFile::xls);

}  // namespace tallyleaf
