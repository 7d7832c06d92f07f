#include "reports/journal_sheet.h"

#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

constexpr int kColumns = 7;  // A to G

// Every row when `positions` is null.
CellBlock journalRows(const Journal& journal, const std::vector<std::size_t>* positions) {
    const std::size_t count = positions ? positions->size() : journal.size();
    CellBlock block(static_cast<int>(count), kColumns);
    for (std::size_t at = 0; at < count; ++at) {
        const int row = static_cast<int>(at);
        const JournalRowView entry = journal[positions ? (*positions)[at] : at];
        if (std::optional<MonthDayCells> monthDay = monthDayCells(entry.date)) {
            block.at(row, 0) = monthDay->month;
            block.at(row, 1) = monthDay->day;
        } else {
            block.at(row, 0) = std::string(entry.date);
        }
        block.at(row, 2) = std::string(entry.debitAccount);
        block.at(row, 3) = amountCell(entry.debitAmount);
        block.at(row, 4) = std::string(entry.creditAccount);
        block.at(row, 5) = amountCell(entry.creditAmount);
        block.at(row, 6) = std::string(entry.description);
    }
    return block;
}

void fillRows(SpreadsheetApplication& application, const LedgerDocument& document,
              const std::vector<std::size_t>* positions) {
    CellBlock company(1, 1);
    company.at(0, 0) = document.company.companyName;
    application.writeValues(kJournalSheet, 4, 1, company);
    application.setShrinkToFit(kJournalSheet, CellRange::cell(4, 1));

    const int rows = static_cast<int>(positions ? positions->size() : document.journal().size());
    if (rows == 0) {
        return;
    }
    const int lastRow = kJournalFirstRow + rows - 1;
    application.writeValues(kJournalSheet, kJournalFirstRow, 1,
                            journalRows(document.journal(), positions));
    const std::string amountFormat(kAmountNumberFormat);
    application.setNumberFormat(kJournalSheet, CellRange::rows(kJournalFirstRow, lastRow, 4, 4),
                                amountFormat);
    application.setNumberFormat(kJournalSheet, CellRange::rows(kJournalFirstRow, lastRow, 6, 6),
                                amountFormat);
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
    fill.lastRow = kJournalFirstRow + static_cast<int>(positions.size()) - 1;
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
    fill.lastRow = kJournalFirstRow + static_cast<int>(document.journal().size()) - 1;
    fill.write = [&document](SpreadsheetApplication& application) {
        fillJournalSheet(application, document);
    };
    return fill;
}

}  // namespace tallyleaf
