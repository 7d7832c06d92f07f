/*
 * Lays one account's ledger out on a template sheet. ledgerSheetContent gathers the header values
 * and lines, and formatLedgerSheet sets the formats that do not depend on the lines.
 * writeLedgerValues then writes the cells, and drawLines adds the rules. fillLedgerSheet always
 * formats before writing. ledgerSheetFill moves the content into a shared, immutable copy that its
 * write callback keeps alive, so the fill can run after the caller's content is gone. Sheet rows
 * and columns are 1-based; CellBlock indices are 0-based.
 */
#include "reports/ledger_sheet.h"

#include <memory>
#include <utility>

#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// Both the block written per line and the box drawn around the lines span these seven columns.
constexpr int kColumns = 7;  // A to G
// These are 1-based sheet columns: 3 is C (counter account), 5 is E (debit, with F as credit next
// to it) and 7 is G (balance).
constexpr int kCounterColumn = 3;
constexpr int kDebitColumn = 5;
constexpr int kBalanceColumn = 7;

// Wraps one value in a 1×1 block, so a single cell goes through writeValues like a whole range.
void writeCell(SpreadsheetApplication& application, int sheet, int row, int column,
               const std::string& value) {
    CellBlock cell(1, 1);
    cell.at(0, 0) = value;
    application.writeValues(sheet, row, column, cell);
}

// Builds one row per line in line order, so block row i lands on sheet row kLedgerFirstRow + i,
// the same row drawLines computes for line i.
CellBlock lineCells(const std::vector<LedgerLine>& lines) {
    CellBlock block(static_cast<int>(lines.size()), kColumns);
    int row = 0;
    for (const LedgerLine& line : lines) {
        // A date that monthDayCells can split fills A and B separately; otherwise the date string
        // goes into A and B is not set.
        if (std::optional<MonthDayCells> monthDay = monthDayCells(line.date)) {
            block.at(row, 0) = monthDay->month;
            block.at(row, 1) = monthDay->day;
        } else {
            block.at(row, 0) = line.date;  // empty on opening, carry and totals lines
        }
        block.at(row, 2) = line.counterAccount;
        block.at(row, 3) = line.description;
        block.at(row, 4) = amountCell(line.debit);
        block.at(row, 5) = amountCell(line.credit);
        block.at(row, 6) = amountCell(line.balance);
        ++row;
    }
    return block;
}

void writeHeader(SpreadsheetApplication& application, int sheet,
                 const LedgerSheetContent& content) {
    // With a code, A to E of row 4 go in one block: company in A, code in D, name in E.
    if (content.accountCode) {
        // One write for row 4; B4 and C4 lie under A4's merged cell and stay empty.
        CellBlock row(1, 5);
        row.at(0, 0) = content.companyName;
        row.at(0, 3) = *content.accountCode;
        row.at(0, 4) = content.accountName;
        application.writeValues(sheet, 4, 1, row);
    } else {
        // Without a code, D4 is never written and keeps whatever the template holds.
        writeCell(application, sheet, 4, 1, content.companyName);
        writeCell(application, sheet, 4, 5, content.accountName);
    }
    // The fiscal year goes in A5 in both cases.
    writeCell(application, sheet, 5, 1, content.fiscalYear);
}

// The hairline box of every cell, then under each totals line a thin rule over E:F and double
// rules under E:G and A:B: after the boxes, so that no line's box draws over a rule.
void drawLines(SpreadsheetApplication& application, int sheet, const LedgerSheetContent& content) {
    // With no lines, lastRow() is kLedgerFirstRow - 1, so the box below would cover an inverted
    // range; returning here avoids that.
    if (content.lines.empty()) return;
    std::vector<CellRange> overAmounts, underAmounts, underDates;
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        // Only totals lines get rules, and line i sits on sheet row kLedgerFirstRow + i, so the
        // third line (i = 2) is on row 8.
        if (!content.lines[i].isTotals()) continue;
        const int row = kLedgerFirstRow + static_cast<int>(i);
        // The ranges are E:F for the thin top rule, then E:G and A:B for the double bottom rules.
        overAmounts.push_back(CellRange::rows(row, row, kDebitColumn, kDebitColumn + 1));
        underAmounts.push_back(CellRange::rows(row, row, kDebitColumn, kBalanceColumn));
        underDates.push_back(CellRange::rows(row, row, 1, 2));
    }
    const BorderLine doubled{BorderStyle::doubleLine, BorderWeight::hairline};
    // Every edge of every cell: boxing the whole rectangle at once equals boxing row by row.
    application.setBorders(sheet, CellRange::rows(kLedgerFirstRow, content.lastRow(), 1, kColumns),
                           BorderEdges::all, {BorderStyle::continuous, BorderWeight::hairline});
    // The rules are drawn after the hairline box, so they replace the box's edges on those sides.
    application.setBordersEach(sheet, overAmounts, BorderEdges::top,
                               {BorderStyle::continuous, BorderWeight::thin});
    application.setBordersEach(sheet, underAmounts, BorderEdges::bottom, doubled);
    application.setBordersEach(sheet, underDates, BorderEdges::bottom, doubled);
}

}  // namespace

// The account is looked up by name before accountName is moved into the content, because the
// lookup still needs it.
LedgerSheetContent ledgerSheetContent(const LedgerDocument& document, std::string accountName,
                                      std::vector<LedgerLine> lines) {
    LedgerSheetContent content;
    content.companyName = document.company.companyName;
    content.fiscalYear = document.company.fiscalYear;
    // If no account has this name, accountCode stays empty and writeHeader leaves D4 unwritten.
    if (const AccountRow* account = document.findAccountByName(accountName)) {
        content.accountCode = account->code;
    }
    content.accountName = std::move(accountName);
    content.lines = std::move(lines);
    return content;
}

void formatLedgerSheet(SpreadsheetApplication& application, int sheet, int lastRow) {
    // E4 holds the account name.
    const CellRange name = CellRange::cell(4, 5);
    application.setHorizontalAlignment(sheet, name, HorizontalAlignment::distributed);
    application.setVerticalAlignment(sheet, name, VerticalAlignment::center);
    application.setIndent(sheet, name);
    for (const CellRange& shrunk :
         {CellRange::cell(4, 1), CellRange::cell(4, 4), CellRange::cell(5, 1)}) {
        application.setShrinkToFit(sheet, shrunk);
    }
    // The header formats apply even with no lines, but an empty ledger (lastRow 5) stops here,
    // before the row ranges would invert.
    if (lastRow < kLedgerFirstRow) return;
    application.setNumberFormat(
        sheet, CellRange::rows(kLedgerFirstRow, lastRow, kDebitColumn, kBalanceColumn),
        std::string(kAmountNumberFormat));
    const CellRange counter =
        CellRange::rows(kLedgerFirstRow, lastRow, kCounterColumn, kCounterColumn);
    application.setHorizontalAlignment(sheet, counter, HorizontalAlignment::distributed);
    application.setVerticalAlignment(sheet, counter, VerticalAlignment::center);
    application.setIndent(sheet, counter);
}

void writeLedgerValues(SpreadsheetApplication& application, int sheet,
                       const LedgerSheetContent& content) {
    writeHeader(application, sheet, content);
    if (!content.lines.empty()) {
        // All lines go in one write starting at A6.
        application.writeValues(sheet, kLedgerFirstRow, 1, lineCells(content.lines));
    }
}

void writeLedgerSheet(SpreadsheetApplication& application, int sheet,
                      const LedgerSheetContent& content) {
    writeLedgerValues(application, sheet, content);
    drawLines(application, sheet, content);
}

void fillLedgerSheet(SpreadsheetApplication& application, int sheet,
                     const LedgerSheetContent& content) {
    // The sheet is formatted for exactly the rows of this content, then written and ruled.
    formatLedgerSheet(application, sheet, content.lastRow());
    writeLedgerSheet(application, sheet, content);
}

SheetFill ledgerSheetFill(LedgerSheetContent content, const std::string& templateDirectory) {
    SheetFill fill;
    fill.templatePath = findTemplate(templateDirectory, kLedgerTemplate);
    fill.sheet = kLedgerSheet;
    // lastRow is read before the content is moved into the shared pointer.
    fill.lastRow = content.lastRow();
    // The lambda copies the shared_ptr, so the content lives as long as any copy of fill.write
    // exists.
    auto shared = std::make_shared<const LedgerSheetContent>(std::move(content));
    fill.write = [shared](SpreadsheetApplication& application) {
        fillLedgerSheet(application, kLedgerSheet, *shared);
    };
    return fill;
}

}  // namespace tallyleaf
