/*
 * Fills the statement template's sheet for an income statement or a balance sheet. The company
 * name and a caption go in row 4, then one row per statement row from kStatementFirstRow, written
 * as one block and finished by finishTableRows. The two SheetFill builders compute the last row
 * from the row count up front. They hand the statement and company name to companySheetFill, which
 * keeps them until the write callback runs.
 */
#include "reports/statement_sheets.h"

#include <utility>

#include "reports/sheet_table.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// Every write here targets kStatementSheet, as a single value in a 1×1 block.
void writeCell(SpreadsheetApplication& application, int row, int column, const std::string& value) {
    CellBlock cell(1, 1);
    cell.at(0, 0) = value;
    application.writeValues(kStatementSheet, row, column, cell);
}

int rowCount(std::size_t lines) { return static_cast<int>(lines); }

}  // namespace

void fillIncomeStatementSheet(SpreadsheetApplication& application, const IncomeStatement& statement,
                              const std::string& companyName) {
    // Row 4 holds the company in A (shrunk to fit) and the period caption in C.
    writeCell(application, 4, 1, companyName);
    writeCell(application, 4, 3, statement.periodCaption);
    application.setShrinkToFit(kStatementSheet, CellRange::cell(4, 1));

    const int lines = rowCount(statement.rows.size());
    // No block is built for zero rows, and finishTableRows then does nothing as well.
    if (lines > 0) {
        CellBlock block(lines, 4);
        for (int i = 0; i < lines; ++i) {
            const IncomeStatementRow& row = statement.rows[static_cast<std::size_t>(i)];
            block.at(i, 0) = row.heading;
            block.at(i, 1) = row.account;
            // The amounts land in C and D, the columns finishTableRows formats (3 to 4).
            block.at(i, 2) = amountCell(row.amount);
            block.at(i, 3) = amountCell(row.total);
        }
        application.writeValues(kStatementSheet, kStatementFirstRow, 1, block);
    }
    finishTableRows(application, kStatementSheet, kStatementFirstRow, lines, 3, 4);
}

void fillBalanceSheetSheet(SpreadsheetApplication& application, const BalanceSheet& sheet,
                           const std::string& companyName) {
    writeCell(application, 4, 1, companyName);
    application.setShrinkToFit(kStatementSheet, CellRange::cell(4, 1));
    writeCell(application, 4, 4, sheet.asOfCaption);

    const int lines = rowCount(sheet.rows.size());
    if (lines > 0) {
        CellBlock block(lines, 5);
        for (int i = 0; i < lines; ++i) {
            const BalanceSheetRow& row = sheet.rows[static_cast<std::size_t>(i)];
            // A section row carries only its title in A; its other four cells stay empty for the
            // merge over A:E below.
            if (!row.section.empty()) {
                block.at(i, 0) = row.section;
                continue;
            }
            block.at(i, 0) = row.group;
            block.at(i, 1) = row.subgroup;
            block.at(i, 2) = row.account;
            block.at(i, 3) = amountCell(row.amount);
            block.at(i, 4) = amountCell(row.total);
        }
        application.writeValues(kStatementSheet, kStatementFirstRow, 1, block);
        // A second pass runs after the block write: each section row is merged across A:E and
        // centred, so a section at index 2 merges row kStatementFirstRow + 2.
        for (int i = 0; i < lines; ++i) {
            if (sheet.rows[static_cast<std::size_t>(i)].section.empty()) continue;
            const int row = kStatementFirstRow + i;
            const CellRange across = CellRange::rows(row, row, 1, 5);
            application.merge(kStatementSheet, across);
            application.setHorizontalAlignment(kStatementSheet, across,
                                               HorizontalAlignment::center);
        }
    }
    // Balance sheet amounts sit in D and E, so columns 4 to 5 get the number format.
    finishTableRows(application, kStatementSheet, kStatementFirstRow, lines, 4, 5);
}

SheetFill incomeStatementSheetFill(IncomeStatement statement, std::string companyName,
                                   const std::string& templateDirectory) {
    // With no rows, lastRow is kStatementFirstRow - 1, one above the first row.
    const int lastRow = kStatementFirstRow - 1 + rowCount(statement.rows.size());
    return companySheetFill(kIncomeStatementTemplate, templateDirectory, kStatementSheet, lastRow,
                            std::move(statement), std::move(companyName),
                            &fillIncomeStatementSheet);
}

SheetFill balanceSheetSheetFill(BalanceSheet sheet, std::string companyName,
                                const std::string& templateDirectory) {
    const int lastRow = kStatementFirstRow - 1 + rowCount(sheet.rows.size());
    return companySheetFill(kBalanceSheetTemplate, templateDirectory, kStatementSheet, lastRow,
                            std::move(sheet), std::move(companyName), &fillBalanceSheetSheet);
}

}  // namespace tallyleaf
