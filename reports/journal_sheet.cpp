/*
 * Writes journal rows onto the journal template's sheet, either every row in journal order or only
 * the rows at given positions, in the given order. All four public functions end in fillRows,
 * which gets a null or non-null positions pointer. fillRows writes the company name, then the
 * block from journalRows, then number formats, the shrink of column G when anyParty finds a 取引先,
 * and hairline boxes. The SheetFill builders work out lastRow from the same row count, and their
 * write lambdas hold the document by reference, so the document must outlive the run.
 */
#include "reports/journal_sheet.h"

#include <algorithm>
#include <string_view>

#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// kDescriptionColumn is 1-based for CellRange (G is 7), while the block's G cell is index 6.
constexpr int kColumns = 7;  // A to G
constexpr int kDescriptionColumn = 7;

// The template has no column to spare, so the 取引先 follows the 摘要 in its cell, as a
// handwritten journal names the other party in the 摘要 column.
std::string descriptionWithParty(const JournalRowView& entry) {
    // With no 取引先, the 摘要 stands alone. With an empty 摘要, the 取引先 stands alone with no separator.
    // Only when both are present are they joined by kPartySeparator.
    const std::string_view party = entry.attributes.party;
    if (party.empty()) return std::string(entry.description);
    if (entry.description.empty()) return std::string(party);
    std::string shown(entry.description);
    shown += kPartySeparator;
    shown += party;
    return shown;
}

// Every row when `positions` is null.
CellBlock journalRows(const Journal& journal, const std::vector<std::size_t>* positions) {
    // A non-null positions pointer picks rows in its own order, so the block has one row per
    // position, not per journal row.
    const std::size_t count = positions ? positions->size() : journal.size();
    CellBlock block(static_cast<int>(count), kColumns);
    for (std::size_t at = 0; at < count; ++at) {
        const int row = static_cast<int>(at);
        const JournalRowView entry = journal[positions ? (*positions)[at] : at];
        // A date that monthDayCells splits fills A and B. Any other date goes into A as text, and
        // B is left unset.
        if (std::optional<MonthDayCells> monthDay = monthDayCells(entry.date)) {
            block.at(row, 0) = monthDay->month;
            block.at(row, 1) = monthDay->day;
        } else {
            block.at(row, 0) = std::string(entry.date);
        }
        block.at(row, 2) = std::string(entry.debitAccount);
        // The amounts go in D and F through amountCell. fillRows gives those two columns the
        // amount number format.
        block.at(row, 3) = amountCell(entry.debitAmount);
        block.at(row, 4) = std::string(entry.creditAccount);
        block.at(row, 5) = amountCell(entry.creditAmount);
        block.at(row, 6) = descriptionWithParty(entry);
    }
    return block;
}

// Looks only at the rows being written, so a 取引先 outside a search's result does not shrink column
// G.
bool anyParty(const Journal& journal, const std::vector<std::size_t>* positions) {
    if (positions) {
        return std::any_of(positions->begin(), positions->end(), [&](std::size_t position) {
            return !journal[position].attributes.party.empty();
        });
    }
    return std::any_of(journal.begin(), journal.end(),
                       [](const JournalRowView& row) { return !row.attributes.party.empty(); });
}

void fillRows(SpreadsheetApplication& application, const LedgerDocument& document,
              const std::vector<std::size_t>* positions) {
    CellBlock company(1, 1);
    company.at(0, 0) = document.company.companyName;
    // The company name is written even when there are no rows.
    application.writeValues(kJournalSheet, 4, 1, company);
    application.setShrinkToFit(kJournalSheet, CellRange::cell(4, 1));

    const int rows = static_cast<int>(positions ? positions->size() : document.journal().size());
    // With no rows, only A4 is written; lastRow would fall one row above kJournalFirstRow.
    if (rows == 0) {
        return;
    }
    // Three rows fill rows 6 to 8.
    const int lastRow = kJournalFirstRow + rows - 1;
    application.writeValues(kJournalSheet, kJournalFirstRow, 1,
                            journalRows(document.journal(), positions));
    const std::string amountFormat(kAmountNumberFormat);
    // Columns D and F, the two amount columns, get kAmountNumberFormat.
    application.setNumberFormat(kJournalSheet, CellRange::rows(kJournalFirstRow, lastRow, 4, 4),
                                amountFormat);
    application.setNumberFormat(kJournalSheet, CellRange::rows(kJournalFirstRow, lastRow, 6, 6),
                                amountFormat);
    // A 摘要 followed by its 取引先 may be longer than the column: shrunk rather than cut.
    if (anyParty(document.journal(), positions)) {
        application.setShrinkToFit(
            kJournalSheet,
            CellRange::rows(kJournalFirstRow, lastRow, kDescriptionColumn, kDescriptionColumn));
    }
    // Every edge of every cell: boxing the whole rectangle at once equals boxing row by row.
    application.setBorders(kJournalSheet, CellRange::rows(kJournalFirstRow, lastRow, 1, kColumns),
                           BorderEdges::all, {BorderStyle::continuous, BorderWeight::hairline});
}

}  // namespace

void fillJournalSheet(SpreadsheetApplication& application, const LedgerDocument& document) {
    fillRows(application, document, nullptr);
}

void fillJournalSheet(SpreadsheetApplication& application, const LedgerDocument& document,
                      const std::vector<std::size_t>& positions) {
    fillRows(application, document, &positions);
}

SheetFill journalSheetFill(const LedgerDocument& document, std::vector<std::size_t> positions,
                           const std::string& templateDirectory) {
    SheetFill fill;
    fill.templatePath = findTemplate(templateDirectory, kJournalTemplate);
    fill.sheet = kJournalSheet;
    // Empty positions give row 5, one above kJournalFirstRow, matching fillRows writing only A4.
    fill.lastRow = kJournalFirstRow + static_cast<int>(positions.size()) - 1;
    // The positions are moved into the lambda, but the document is held by reference.
    fill.write = [&document,
                  positions = std::move(positions)](SpreadsheetApplication& application) {
        fillJournalSheet(application, document, positions);
    };
    return fill;
}

SheetFill journalSheetFill(const LedgerDocument& document, const std::string& templateDirectory) {
    SheetFill fill;
    fill.templatePath = findTemplate(templateDirectory, kJournalTemplate);
    fill.sheet = kJournalSheet;
    // Like the positioned fill, but counting every journal row.
    fill.lastRow = kJournalFirstRow + static_cast<int>(document.journal().size()) - 1;
    fill.write = [&document](SpreadsheetApplication& application) {
        fillJournalSheet(application, document);
    };
    return fill;
}

}  // namespace tallyleaf
