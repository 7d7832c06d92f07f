// One account's general ledger on the second sheet of "tlybprintfile.xls": the header cells in
// rows 4 and 5 and one row per ledger line from row 6. The single ledger output, the
// whole-ledger printing and the workbook export all lay a sheet out this way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generalledger/account_ledger.h"
#include "ledger/ledger_document.h"
#include "spreadsheet/sheet_output_run.h"

namespace tallyleaf {

inline constexpr int kLedgerSheet = 2;  // sheet 1 is the workbook export's index
inline constexpr int kLedgerFirstRow = 6;

// What one ledger sheet shows.
struct LedgerSheetContent {
    std::string companyName;
    std::string fiscalYear;
    std::optional<std::string> accountCode;  // none when the name is not in the chart
    std::string accountName;
    std::vector<LedgerLine> lines;

    // The last sheet row the lines fill (kLedgerFirstRow - 1 when there are none).
    int lastRow() const { return kLedgerFirstRow - 1 + static_cast<int>(lines.size()); }
};

// The content for an account of the document; the code is that of the first account of the
// chart with this name.
LedgerSheetContent ledgerSheetContent(const LedgerDocument& document, std::string accountName,
                                      std::vector<LedgerLine> lines);

// The formats of a ledger sheet that do not depend on its lines: the account name in E4
// distributed, centred and indented, A4, D4 and A5 shrunk to fit, and for rows 6 to `lastRow`
// the counter account (C) likewise and the amounts (E to G) as "#,##0". The workbook export
// formats its blank sheet once, to the last row a sheet can hold, and copies it.
void formatLedgerSheet(SpreadsheetApplication& application, int sheet, int lastRow);

// Writes the header cells (D4 code, A4 company, A5 fiscal year, E4 account name) and the
// lines: A month and B day as numbers, C counter account, D description, E to G amounts, every
// cell boxed with hairlines; under a totals line a thin rule over E:F and double rules under
// E:G and A:B. The sheet is formatted already.
void writeLedgerSheet(SpreadsheetApplication& application, int sheet,
                      const LedgerSheetContent& content);

// The header cells and the line values alone, without the lines' rules.
void writeLedgerValues(SpreadsheetApplication& application, int sheet,
                       const LedgerSheetContent& content);

// Both, for the rows of `content`.
void fillLedgerSheet(SpreadsheetApplication& application, int sheet,
                     const LedgerSheetContent& content);

// The whole run for one account's ledger, with the template from `templateDirectory`.
SheetFill ledgerSheetFill(LedgerSheetContent content, const std::string& templateDirectory);

}  // namespace tallyleaf
