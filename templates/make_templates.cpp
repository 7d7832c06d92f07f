// Makes the template workbooks that the outputs fill: titles and column headings in rows 1 to 5
// (leaving free the cells the program writes), column widths, A4 pages with rows 1 to 5 on
// every page. Run at build time, so the templates are never hand-edited binaries.
//
// Usage: tallyleaf_make_templates OUTPUT_DIRECTORY
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/sheet_output_run.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

struct Column {
    const char* heading;
    int widthHundredthsOfMm;
};

struct SheetLayout {
    const char* sheetName;
    const char* title;
    int headingRow;
    std::vector<Column> columns;
    std::vector<CellRange> mergedAreas;  // areas whose first cell the program writes into
};

// Rows tall enough for the Japanese font with room above and below, so that a row's text never
// touches the lines of its box; the title row for its larger font.
constexpr int kRowHeight = 580;  // 1/100 mm
constexpr int kTitleHeight = 1000;
constexpr int kSheetRows = 1048576;

// Every row the sheet can hold as .xls gets the height and centres its text vertically, so
// that the rows the program fills look alike however many there are.
void setRows(LibreOfficeApplication& office, int sheet, int lastColumn) {
    office.setRowHeight(sheet, 1, kSheetRows, kRowHeight);
    office.setRowHeight(sheet, 1, 1, kTitleHeight);
    office.setVerticalAlignment(sheet, CellRange::rows(1, kSheetRows, 1, lastColumn),
                                VerticalAlignment::center);
}

CellBlock oneCell(const std::string& value) {
    CellBlock block(1, 1);
    block.at(0, 0) = value;
    return block;
}

void layOut(LibreOfficeApplication& office, int sheet, const SheetLayout& layout) {
    office.renameSheet(sheet, layout.sheetName);
    const int lastColumn = static_cast<int>(layout.columns.size());

    office.writeValues(sheet, 1, 1, oneCell(layout.title));
    office.merge(sheet, CellRange::rows(1, 1, 1, lastColumn));
    office.setHorizontalAlignment(sheet, CellRange::rows(1, 1, 1, lastColumn),
                                  HorizontalAlignment::center);
    office.setFont(sheet, CellRange::cell(1, 1), 16, true);

    CellBlock headings(1, lastColumn);
    for (int column = 0; column < lastColumn; ++column) {
        headings.at(0, column) = std::string(layout.columns[column].heading);
        office.setColumnWidth(sheet, column + 1, layout.columns[column].widthHundredthsOfMm);
    }
    const CellRange headingRange =
        CellRange::rows(layout.headingRow, layout.headingRow, 1, lastColumn);
    office.writeValues(sheet, layout.headingRow, 1, headings);
    office.setFont(sheet, headingRange, 10, true);
    office.setHorizontalAlignment(sheet, headingRange, HorizontalAlignment::center);
    office.setBorders(sheet, headingRange, BorderEdges::all,
                      {BorderStyle::continuous, BorderWeight::thin});

    for (const CellRange& area : layout.mergedAreas) {
        office.merge(sheet, area);
    }
    setRows(office, sheet, lastColumn);
    office.setPrintLayout(sheet, 1, 5);
}

void makeStatement(LibreOfficeApplication& office, const SheetLayout& layout,
                   const std::filesystem::path& target) {
    office.newWorkbook();
    layOut(office, 1, layout);
    office.saveAs(target.string());
}

// The first sheet is the index of the ledger workbook: company name in A1, links from A4.
void makeLedgerTemplate(LibreOfficeApplication& office, const SheetLayout& ledgerSheet,
                        const std::filesystem::path& target) {
    office.newWorkbook();
    office.renameSheet(1, "目次");
    office.writeValues(1, 2, 1, oneCell("総勘定元帳 目次"));
    office.setFont(1, CellRange::cell(2, 1), 14, true);
    office.writeValues(1, 3, 1, oneCell("勘定科目"));
    office.setFont(1, CellRange::cell(3, 1), 10, true);
    office.setBorders(1, CellRange::cell(3, 1), BorderEdges::bottom,
                      {BorderStyle::continuous, BorderWeight::thin});
    office.setColumnWidth(1, 1, 8000);
    setRows(office, 1, 1);
    office.setRowHeight(1, 2, 2, kTitleHeight);
    office.setPrintLayout(1, 1, 3);

    office.insertSheet(2, ledgerSheet.sheetName);
    layOut(office, 2, ledgerSheet);
    office.saveAs(target.string());
}

int makeTemplates(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);

    // Row 4: company name in A4 and the statement's period in C4 (as-of date in D4).
    const SheetLayout incomeStatement{
        "損益計算書",
        "損益計算書",
        5,
        {{"項目", 5500}, {"科目", 5000}, {"金額", 3600}, {"合計", 3600}},
        {CellRange::rows(4, 4, 1, 2), CellRange::rows(4, 4, 3, 4)}};
    const SheetLayout balanceSheet{
        "貸借対照表",
        "貸借対照表",
        5,
        {{"区分", 3200}, {"項目", 5600}, {"科目", 4600}, {"金額", 3400}, {"合計", 3400}},
        {CellRange::rows(4, 4, 1, 3), CellRange::rows(4, 4, 4, 5)}};
    const SheetLayout trialBalance{"合計残高試算表",
                                   "合計残高試算表",
                                   5,
                                   {{"区分", 1800},
                                    {"科目", 4600},
                                    {"借方合計", 3000},
                                    {"貸方合計", 3000},
                                    {"借方残高", 3000},
                                    {"貸方残高", 3000}},
                                   {CellRange::rows(4, 4, 1, 2), CellRange::rows(4, 4, 3, 6)}};
    // 摘要 holds a row's 取引先 too ("事務用品　／　文具店"), so it takes the page's spare width.
    // Under the 税区分 lines the program writes the return's lines with their own heading, in
    // the first four columns: the amount columns are wide enough for either.
    const SheetLayout consumptionTax{"消費税集計表",
                                     "消費税集計表",
                                     5,
                                     {{"税区分", 5400},
                                      {"件数", 2900},
                                      {"税込金額", 2900},
                                      {"税抜金額", 2900},
                                      {"消費税額", 2900}},
                                     {CellRange::rows(4, 4, 1, 2), CellRange::rows(4, 4, 3, 5)}};
    const SheetLayout journal{"仕訳帳",
                              "仕訳帳",
                              5,
                              {{"月", 1000},
                               {"日", 1000},
                               {"借方科目", 3400},
                               {"借方金額", 2600},
                               {"貸方科目", 3400},
                               {"貸方金額", 2600},
                               {"摘要", 8000}},
                              {CellRange::rows(4, 4, 1, 3)}};
    // Row 4: company name in A4, the account's code in D4 and name in E4; fiscal year in A5.
    const SheetLayout ledger{
        "元帳",
        "総勘定元帳",
        3,
        {{"月", 1000},
         {"日", 1000},
         {"相手科目", 3800},
         {"摘要", 5000},
         {"借方", 2600},
         {"貸方", 2600},
         {"残高", 2800}},
        {CellRange::rows(4, 4, 1, 3), CellRange::rows(5, 5, 1, 3), CellRange::rows(4, 4, 5, 7)}};

    std::unique_ptr<LibreOfficeApplication> office = LibreOfficeApplication::start();
    makeStatement(*office, incomeStatement, directory / std::string(kIncomeStatementTemplate));
    makeStatement(*office, balanceSheet, directory / std::string(kBalanceSheetTemplate));
    makeStatement(*office, trialBalance, directory / std::string(kTrialBalanceTemplate));
    makeStatement(*office, consumptionTax, directory / std::string(kConsumptionTaxTemplate));
    makeStatement(*office, journal, directory / std::string(kJournalTemplate));
    makeLedgerTemplate(*office, ledger, directory / std::string(kLedgerTemplate));
    office->quit();
    return 0;
}

}  // namespace
}  // namespace tallyleaf

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tallyleaf_make_templates OUTPUT_DIRECTORY\n";
        return 2;
    }
    try {
        return tallyleaf::makeTemplates(argv[1]);
    } catch (const tallyleaf::SpreadsheetError& error) {
        std::cerr << "tallyleaf_make_templates: " << error.what() << '\n';
        return 1;
    }
}
