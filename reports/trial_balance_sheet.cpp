/*
 * Writes a trial balance onto its template sheet and works out how far the sheet's used rows
 * reach. fillTrialBalanceSheet puts the company name and the period caption in row 4 and writes
 * every line as one block from kTrialBalanceFirstRow. It then boxes the rows through
 * finishTableRows, rules the total lines, and writes any imbalance messages one blank row below
 * the table. trialBalanceSheetFill finds the last used row with the same arithmetic and hands the
 * balance, the company name and the fill function to companySheetFill, so the two row counts must
 * stay in step.
 */
#include "reports/trial_balance_sheet.h"

#include <utility>
#include <vector>

#include "reports/sheet_table.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

constexpr int kTrialBalanceColumns = 6;

int trialBalanceLastRow(const TrialBalance& balance) {
    const auto messages = imbalanceMessages(balance.check);
    // The messages stand one row below the table.
    const std::size_t below = messages.empty() ? 0 : messages.size() + 1;
    // Example: 20 rows and 2 messages give below = 3 and 6 - 1 + 23 = 28, the same row the fill
    // reaches, since it writes the messages at rows 27 and 28. With no messages it is 25, the last
    // table row.
    return kTrialBalanceFirstRow - 1 + static_cast<int>(balance.rows.size() + below);
}

}  // namespace

void fillTrialBalanceSheet(SpreadsheetApplication& application, const TrialBalance& balance,
                           const std::string& companyName) {
    // One block from A4 to C4, so both captions go out in one write.
    CellBlock caption(1, 3);
    caption.at(0, 0) = companyName;
    caption.at(0, 2) = balance.periodCaption;
    application.writeValues(kTrialBalanceSheet, 4, 1, caption);
    // Only A4, the company name, shrinks to fit its cell.
    application.setShrinkToFit(kTrialBalanceSheet, CellRange::cell(4, 1));

    const int lines = static_cast<int>(balance.rows.size());
    // With no lines there is no table, no rule and no message; only the row-4 captions are
    // written.
    if (lines == 0) return;
    CellBlock block(lines, kTrialBalanceColumns);
    std::vector<CellRange> totals;
    std::vector<CellRange> grandTotals;
    // All six cells of each line go into one block written once, and the sheet rows of the total
    // lines are collected for the rules.
    for (int i = 0; i < lines; ++i) {
        const TrialBalanceRow& row = balance.rows[static_cast<std::size_t>(i)];
        block.at(i, 0) = row.section;
        block.at(i, 1) = row.account;
        block.at(i, 2) = amountCell(row.debitTotal);
        block.at(i, 3) = amountCell(row.creditTotal);
        block.at(i, 4) = amountCell(row.debitBalance);
        block.at(i, 5) = amountCell(row.creditBalance);
        const int sheetRow = kTrialBalanceFirstRow + i;
        // Spans A:F of the line's sheet row; for example, line i = 3 lands on row 9.
        const CellRange across = CellRange::rows(sheetRow, sheetRow, 1, kTrialBalanceColumns);
        if (row.line == TrialBalanceLine::classTotal) totals.push_back(across);
        if (row.line == TrialBalanceLine::grandTotal) grandTotals.push_back(across);
    }
    application.writeValues(kTrialBalanceSheet, kTrialBalanceFirstRow, 1, block);

    const int lastRow = kTrialBalanceFirstRow + lines - 1;
    finishTableRows(application, kTrialBalanceSheet, kTrialBalanceFirstRow, lines, 3,
                    kTrialBalanceColumns);
    // Class totals get a thin continuous top edge and the grand total a double one; an empty list
    // draws nothing.
    application.setBordersEach(kTrialBalanceSheet, totals, BorderEdges::top,
                               {BorderStyle::continuous, BorderWeight::thin});
    application.setBordersEach(kTrialBalanceSheet, grandTotals, BorderEdges::top,
                               {BorderStyle::doubleLine, BorderWeight::thin});

    // Recomputed from balance.check, the same list trialBalanceLastRow counted.
    const auto messages = imbalanceMessages(balance.check);
    if (messages.empty()) return;
    CellBlock notes(static_cast<int>(messages.size()), 1);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        notes.at(static_cast<int>(i), 0) = messages[i];
    }
    // lastRow + 2 leaves one blank row between the table and the first message.
    application.writeValues(kTrialBalanceSheet, lastRow + 2, 1, notes);
}

SheetFill trialBalanceSheetFill(TrialBalance balance, std::string companyName,
                                const std::string& templateDirectory) {
    // Computed before the balance is moved into the run.
    const int lastRow = trialBalanceLastRow(balance);
    return companySheetFill(kTrialBalanceTemplate, templateDirectory, kTrialBalanceSheet, lastRow,
                            std::move(balance), std::move(companyName), &fillTrialBalanceSheet);
}

}  // namespace tallyleaf
