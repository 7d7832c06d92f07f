/*
 * Tests the report catalogue, a table of ReportEntry records that gives each ReportKind its title,
 * its template, its PDF naming and optional function slots: compute, windowRows, writeCsv, fill or
 * writeWorkbook. kCatalogueCases pins which slots each kind must fill. The other tests drive the
 * slots in working order: compute turns a LedgerDocument and a ReportRequest into a ComputedReport
 * or a ReportRefusal, and that result then feeds windowRows, writeCsv or fill. Books come from
 * LedgerBuilder or the support code's consumption-tax ledger. Sheet output is read from a
 * RecordingSpreadsheet log after the template file is written into a scratch directory.
 */
#include "reports/report_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

// What each kind must offer: a missing part would only show when that output is first asked for.
struct CatalogueCase {
    ReportKind kind;
    const char* title;
    // Whether compute is set; the change history is listed without one.
    bool computes;
    // Whether windowRows is set, giving rows for the window.
    bool windowRows;
    // Whether writeCsv is set.
    bool csv;
    bool oneSheet;  // a SheetFill; otherwise the workbook's run of many sheets
    // The template file name the entry must carry; the journal, the search result and the change
    // history share one.
    const char* templateName;
};

// One row per ReportKind. The general ledger and the ledger workbook share a template, and only
// the workbook writes many sheets, with neither window rows nor CSV.
const CatalogueCase kCatalogueCases[] = {
    {ReportKind::generalLedger, "集計結果", true, true, true, true, "tlybprintfile.xls"},
    {ReportKind::incomeStatement, "損益計算書", true, true, true, true, "plfile.xls"},
    {ReportKind::balanceSheet, "貸借対照表", true, true, true, true, "bsfile.xls"},
    {ReportKind::trialBalance, "合計残高試算表", true, true, true, true, "shisanhyo.xls"},
    {ReportKind::journal, "仕訳帳", true, false, true, true, "siwake.xls"},
    {ReportKind::searchResult, "仕訳検索", true, false, true, true, "siwake.xls"},
    {ReportKind::changeHistory, "修正履歴", false, false, false, true, "siwake.xls"},
    {ReportKind::ledgerWorkbook, "総勘定元帳", true, false, false, false, "tlybprintfile.xls"},
    {ReportKind::consumptionTax, "消費税集計表", true, true, true, true, "taxfile.xls"},
};

TEST(ReportCatalogueTest, EveryKindHasItsEntryWithEveryPartThatApplies) {
    // The count check catches an entry added to the catalogue without a case here.
    ASSERT_EQ(reportCatalogue().size(), std::size(kCatalogueCases));
    std::set<std::string> titles;
    for (const CatalogueCase& c : kCatalogueCases) {
        SCOPED_TRACE(c.title);
        const ReportEntry& entry = reportEntry(c.kind);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_STREQ(entry.title, c.title);
        EXPECT_EQ(entry.compute != nullptr, c.computes);
        EXPECT_EQ(entry.windowRows != nullptr, c.windowRows);
        EXPECT_EQ(entry.writeCsv != nullptr, c.csv);
        EXPECT_EQ(entry.fill != nullptr, c.oneSheet);
        // For every kind exactly one of fill and writeWorkbook is set.
        EXPECT_EQ(entry.writeWorkbook != nullptr, !c.oneSheet);
        EXPECT_EQ(entry.templateName, c.templateName);
        ASSERT_NE(entry.pdfName, nullptr);
        // insert reports false for a title already seen, which fails the test.
        EXPECT_TRUE(titles.insert(entry.title).second) << "titles must tell the kinds apart";
    }
}

TEST(ReportCatalogueTest, LooksUpTheStatementsTheSettingsDialogListsByTitle) {
    // The settings list holds these four statements, in this order.
    EXPECT_EQ(settingsReportTitles(), (std::vector<std::string>{"損益計算書", "貸借対照表",
                                                                "合計残高試算表", "消費税集計表"}));
    for (const std::string& title : settingsReportTitles()) {
        const ReportEntry* entry = findReportByTitle(title);
        ASSERT_NE(entry, nullptr) << title;
        EXPECT_EQ(entry->title, title);
        EXPECT_TRUE(entry->listedInSettings);
    }
    // An account name and the empty string match no report.
    EXPECT_EQ(findReportByTitle("現金"), nullptr);
    EXPECT_EQ(findReportByTitle(""), nullptr);
}

// Two accounts and a row whose two amounts differ, as an old file may hold: the trial balance
// then has totals to emphasise and reasons to give.
LedgerDocument unbalancedBook() {
    // 現金 and 資本金 each open at 1,000, and a 500 sale follows. The row added next debits 1,000 but
    // credits 900, leaving the totals 100 apart.
    LedgerDocument book = testing::LedgerBuilder()
                              .company("テスト商店")
                              .account("101", "現金", "資産", "1,000")
                              .account("201", "資本金", "資本", "1,000")
                              .account("401", "売上", "収益")
                              .entry("2004/04/10", "現金", "売上", "500", "売上")
                              .build();
    // The key is built from the row's date and 現金's account and then dereferenced, so it is taken
    // to be present.
    book.addJournalRow(JournalRow{"2004/05/15", "現金", "1,000", "売上", "900", "",
                                  *makeCodeDateKey("2004/05/15", book.findAccountByName("現金"))});
    return book;
}

// Runs the kind's compute; a refusal becomes a recorded failure with its text, and an empty report
// is returned.
ComputedReport computed(ReportKind kind, const LedgerDocument& book, ReportRequest request = {}) {
    ReportResult result = reportEntry(kind).compute(book, request);
    if (const auto* refusal = std::get_if<ReportRefusal>(&result)) {
        ADD_FAILURE() << refusal->notice.text;
        return {};
    }
    return std::get<ComputedReport>(std::move(result));
}

TEST(ReportCatalogueTest, TheTrialBalancesWindowRowsEmphasiseItsTotalsAndGiveItsReasons) {
    const LedgerDocument book = unbalancedBook();
    const ComputedReport report = computed(ReportKind::trialBalance, book);
    const TrialBalance& balance = std::get<TrialBalance>(report);
    const WindowRows shown = reportEntry(ReportKind::trialBalance).windowRows(report);

    EXPECT_EQ(shown.caption, balance.periodCaption);
    ASSERT_EQ(shown.rows.size(), balance.rows.size());
    ASSERT_EQ(shown.emphasised.size(), balance.rows.size());
    for (std::size_t i = 0; i < balance.rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Every line other than an account line is emphasised.
        EXPECT_EQ(shown.emphasised[i], balance.rows[i].line != TrialBalanceLine::account);
        // Column 1 shows the account and column 5 the credit balance.
        EXPECT_EQ(shown.rows[i][1], balance.rows[i].account);
        EXPECT_EQ(shown.rows[i][5], balance.rows[i].creditBalance);
    }
    EXPECT_TRUE(shown.emphasised.back());  // the grand total
    EXPECT_FALSE(shown.messages.empty());
    // The reasons come from the balance's own check, which the 100 difference makes non-empty.
    EXPECT_EQ(shown.messages, imbalanceMessages(balance.check));
}

TEST(ReportCatalogueTest, EveryWindowRowHasACellForEachColumn) {
    const LedgerDocument book = unbalancedBook();
    for (const ReportEntry& entry : reportCatalogue()) {
        if (entry.windowRows == nullptr) continue;
        SCOPED_TRACE(entry.title);
        const WindowRows shown =
            entry.windowRows(computed(entry.kind, book, {{}, "現金", false, {}}));
        ASSERT_FALSE(shown.rows.empty());
        EXPECT_EQ(shown.emphasised.size(), shown.rows.size());
        // Every row, emphasised or not, has as many cells as there are columns.
        for (const auto& row : shown.rows) EXPECT_EQ(row.size(), shown.columns.size());
    }
}

TEST(ReportCatalogueTest, TheTrialBalancesCsvNamesEachLinesClassAndWarnsApart) {
    const LedgerDocument book = unbalancedBook();
    std::ostringstream out;
    std::ostringstream warnings;
    reportEntry(ReportKind::trialBalance)
        .writeCsv(computed(ReportKind::trialBalance, book), book, out, warnings);

    const std::string csv = out.str();
    // No class heading line of its own; the accounts carry their class, the grand total 合計.
    EXPECT_EQ(csv.find("\r\n資産,,"), std::string::npos);
    EXPECT_NE(csv.find("\r\n資産,現金,"), std::string::npos);
    EXPECT_NE(csv.find("\r\n合計,,"), std::string::npos);
    // The imbalance text goes only to the warnings stream, never into the CSV body.
    EXPECT_EQ(csv.find("一致しません"), std::string::npos);
    EXPECT_NE(warnings.str().find("借方合計と貸方合計が一致しません。"), std::string::npos);
}

TEST(ReportCatalogueTest, SearchResultsAreWrittenInTheGivenOrderAndTheJournalWhole) {
    const LedgerDocument book = unbalancedBook();
    std::ostringstream journal;
    std::ostringstream found;
    std::ostringstream warnings;
    reportEntry(ReportKind::journal)
        .writeCsv(computed(ReportKind::journal, book), book, journal, warnings);
    reportEntry(ReportKind::searchResult)
        .writeCsv(computed(ReportKind::searchResult, book, {{}, "", false, {1, 0}}), book, found,
                  warnings);

    const std::string whole = journal.str();
    // The end of the journal CSV's first line, including its CRLF. The journal CSV here is just
    // its two rows, so swapping the two halves gives the order 1, 0.
    const std::size_t firstEnd = whole.find("\r\n") + 2;
    EXPECT_EQ(found.str(), whole.substr(firstEnd) + whole.substr(0, firstEnd));
    // Neither output warns, though the second row's two amounts differ.
    EXPECT_TRUE(warnings.str().empty());
}

TEST(ReportCatalogueTest, ALedgersPdfIsNamedAfterItsAccountWithoutMakingAFolder) {
    const ReportEntry& ledger = reportEntry(ReportKind::generalLedger);
    EXPECT_EQ(ledger.pdfNameFor(AccountLedgerReport{"現金", {}}), "総勘定元帳_現金.pdf");
    // Slashes in the account name become ／, so the PDF name stays a single file name.
    EXPECT_EQ(ledger.pdfNameFor(AccountLedgerReport{"A/B/C", {}}), "総勘定元帳_A／B／C.pdf");
    EXPECT_EQ(reportEntry(ReportKind::trialBalance).pdfNameFor(TrialBalance{}),
              "合計残高試算表.pdf");
}

TEST(ReportCatalogueTest, RefusalsCarryTheNoticeAndWhetherTheStartDateIsToBlame) {
    const LedgerDocument book = unbalancedBook();
    // A range whose end comes before its start, sent to four kinds.
    const ReportRequest backwards{
        {PeriodKind::range, "2004/05/01", "2004/04/01"}, "現金", false, {}};
    for (const ReportKind kind : {ReportKind::generalLedger, ReportKind::incomeStatement,
                                  ReportKind::trialBalance, ReportKind::consumptionTax}) {
        const ReportResult result = reportEntry(kind).compute(book, backwards);
        const auto* refusal = std::get_if<ReportRefusal>(&result);
        ASSERT_NE(refusal, nullptr) << reportEntry(kind).title;
        EXPECT_TRUE(refusal->badRange);
        EXPECT_EQ(refusal->notice.text, "日付を正しく設定してください。");
    }
    // An empty document is refused too, but not because of its dates, so badRange is false.
    const ReportResult empty =
        reportEntry(ReportKind::incomeStatement).compute(LedgerDocument{}, {});
    ASSERT_TRUE(std::holds_alternative<ReportRefusal>(empty));
    EXPECT_FALSE(std::get<ReportRefusal>(empty).badRange);
}

// The 消費税集計表 of consumptionTaxLedger, worked out by hand. 課税標準額: 331,100 × 100/110 and
// 54,000 × 100/108 to the 1,000 yen, 301,000 + 50,000; 消費税額 23,478 + 3,120. 本則課税's
// deduction: (2,000 + 800) × 78/100 + 1,000 × 78/100 × 80%; 簡易課税 at 第五種's 50%; the 2割特例
// at 80%. 差引税額 and 地方消費税額 (× 22/78) to the 100 yen.
constexpr const char* kConsumptionTaxCsv =
    "自2025/04/01至2025/06/30（単位：円）\r\n"
    "税区分,件数,税込金額,税抜金額,消費税額\r\n"
    "課税売上10%,2,\"331,100\",\"301,000\",\"30,100\"\r\n"
    "課税売上8%（軽減）,1,\"54,000\",\"50,000\",\"4,000\"\r\n"
    "免税売上,1,\"50,000\",\"50,000\",0\r\n"
    "非課税売上,1,30,30,0\r\n"
    "課税仕入10%,1,\"22,000\",\"20,000\",\"2,000\"\r\n"
    "課税仕入8%（軽減）,1,\"10,800\",\"10,000\",800\r\n"
    "課税仕入10%（経過措置）,1,\"11,000\",\"10,000\",\"1,000\"\r\n"
    "課税仕入8%（軽減・経過措置）,0,0,0,0\r\n"
    "非課税仕入,1,\"5,000\",\"5,000\",0\r\n"
    "不課税,1,\"100,000\",\"100,000\",0\r\n"
    "\r\n"
    "項目,本則課税,簡易課税,小規模特例\r\n"
    "課税標準額,\"351,000\",\"351,000\",\"351,000\"\r\n"
    "消費税額,\"26,598\",\"26,598\",\"26,598\"\r\n"
    "控除対象仕入税額,\"2,808\",\"13,299\",\"21,278\"\r\n"
    "差引税額,\"23,700\",\"13,200\",\"5,300\"\r\n"
    "地方消費税額,\"6,600\",\"3,700\",\"1,400\"\r\n"
    "納付税額,\"30,300\",\"16,900\",\"6,700\"\r\n"
    "課税売上割合,99.99%,,\r\n"
    "適用,,,2割特例\r\n";

// Further hand-worked figures: the 8% line is 54,000 × 100/108 = 50,000 with 4,000 tax. 課税売上割合 is
// the taxable and exempt sales net, 301,000 + 50,000 + 50,000 = 401,000, over the same plus the 30
// non-taxable, 401,030. That is about 99.993%, written 99.99%.
TEST(ReportCatalogueTest, TheConsumptionTaxCsvHoldsTheCodesLinesThenTheReturnsFigures) {
    const LedgerDocument book = testing::consumptionTaxLedger();
    std::ostringstream out;
    std::ostringstream warnings;
    const ReportEntry& entry = reportEntry(ReportKind::consumptionTax);
    entry.writeCsv(computed(ReportKind::consumptionTax, book), book, out, warnings);
    // 本則課税 as an example: 26,598 − 2,808 = 23,790, cut to 23,700; 23,700 × 22/78 ≈ 6,684, cut to
    // 6,600; 23,700 + 6,600 = 30,300 to pay.
    EXPECT_EQ(out.str(), kConsumptionTaxCsv);
    EXPECT_TRUE(warnings.str().empty());
}

TEST(ReportCatalogueTest, TheConsumptionTaxTakesTheRowsOfItsPeriodOnly) {
    const LedgerDocument book = testing::consumptionTaxLedger();
    // Computes the tax for a period, with the rest of the request empty.
    const auto taxOf = [&](ReportPeriod period) {
        return std::get<ConsumptionTaxReport>(
            computed(ReportKind::consumptionTax, book, {std::move(period), "", false, {}}));
    };
    // Summary lines are indexed by TaxCode less one, so the first code is numbered 1.
    const auto lineOf = [](const ConsumptionTaxReport& tax, TaxCode code) {
        return tax.summary.lines.at(static_cast<std::size_t>(code) - 1);
    };
    const ConsumptionTaxReport june = taxOf({PeriodKind::range, "2025/6/1", "2025/6/30"});
    // The caption repeats the start as typed, 2025/6/1, but writes the end zero-padded.
    EXPECT_EQ(june.periodCaption, "自2025/6/1至2025/06/30（単位：円）");
    EXPECT_EQ(lineOf(june, TaxCode::taxableSales10).rows, 1u);
    EXPECT_EQ(lineOf(june, TaxCode::taxableSales8Reduced).rows, 0u);
    // The return's first and last days are yyyymmdd integers.
    EXPECT_EQ(june.summary.returnInput.firstDay, 20250601);
    EXPECT_EQ(june.summary.returnInput.lastDay, 20250630);

    // To a date: from the journal's first day, whatever the first coded row.
    const ConsumptionTaxReport april = taxOf({PeriodKind::toDate, "", "2025/4/30"});
    EXPECT_EQ(april.periodCaption, "自2025/04/01至2025/04/30（単位：円）");
    EXPECT_EQ(lineOf(april, TaxCode::taxableSales10).rows, 1u);
    // rows counts only coded rows up to 2025/4/30, and no 10% purchase is among them.
    EXPECT_EQ(lineOf(april, TaxCode::taxablePurchase10).rows, 0u);
    EXPECT_EQ(april.summary.returnInput.firstDay, 20250401);
}

TEST(ReportCatalogueTest, TheConsumptionTaxWindowListsTheCodesThenTheReturnUnderItsHeading) {
    const LedgerDocument book = testing::consumptionTaxLedger();
    const WindowRows shown = reportEntry(ReportKind::consumptionTax)
                                 .windowRows(computed(ReportKind::consumptionTax, book));
    EXPECT_EQ(shown.caption, "自2025/04/01至2025/06/30（単位：円）");
    // Ten code lines, the return's heading, then eight figure rows from 課税標準額 to 適用. The CSV's
    // blank separator line gets no row here.
    ASSERT_EQ(shown.rows.size(), 10u + 1u + 8u);
    EXPECT_EQ(shown.rows[0],
              (std::vector<std::string>{"課税売上10%", "2", "331,100", "301,000", "30,100"}));
    // Rows are padded to five cells, so the heading's fifth cell is empty.
    EXPECT_EQ(shown.rows[10],
              (std::vector<std::string>{"項目", "本則課税", "簡易課税", "小規模特例", ""}));
    EXPECT_TRUE(shown.emphasised[10]);
    EXPECT_EQ(shown.rows[16],
              (std::vector<std::string>{"納付税額", "30,300", "16,900", "6,700", ""}));
    EXPECT_TRUE(shown.emphasised[16]);
    // The heading and 納付税額 are emphasised; 課税標準額 at row 11 is not.
    EXPECT_FALSE(shown.emphasised[11]);
    EXPECT_EQ(shown.rows[18][3], "2割特例");

    // A window emptied holds a report with no lines, and lists none.
    EXPECT_TRUE(reportEntry(ReportKind::consumptionTax)
                    .windowRows(ConsumptionTaxReport{"自2025/04/01", {}, {}})
                    .rows.empty());
}

TEST(ReportCatalogueTest, TheConsumptionTaxRefusesACodedRowThatDoesNotReadAndNamesIt) {
    LedgerDocument book = testing::consumptionTaxLedger();
    std::vector<JournalRow> rows;
    // Copies the journal back into plain rows so single amounts can be edited and the journal
    // replaced.
    for (const auto& row : book.journal()) rows.push_back(row.toRow());
    // An uncoded row is read by no figure of the tax; a coded one is.
    rows.back().debitAmount = rows.back().creditAmount = "1O0";
    book.replaceJournal(rows);
    EXPECT_TRUE(std::holds_alternative<ComputedReport>(
        reportEntry(ReportKind::consumptionTax).compute(book, {})));

    // Now the first row, a coded one, gets a bad credit amount. compute refuses with the error
    // icon, badRange false, and the bad text quoted.
    rows.front().creditAmount = "1,1OO";
    book.replaceJournal(rows);
    const ReportResult result = reportEntry(ReportKind::consumptionTax).compute(book, {});
    const auto* refusal = std::get_if<ReportRefusal>(&result);
    ASSERT_NE(refusal, nullptr);
    EXPECT_FALSE(refusal->badRange);
    EXPECT_EQ(refusal->notice.icon, NoticeIcon::error);
    EXPECT_NE(refusal->notice.text.find("1,1OO"), std::string::npos) << refusal->notice.text;
}

// On taxfile.xls: the caption row as the trial balance's, the codes' lines from row 6 with their
// figures as numbers, the return's heading one row below them, its ratio a number too.
TEST(ReportCatalogueTest, TheConsumptionTaxFillsItsSheetWithNumbers) {
    const LedgerDocument book = testing::consumptionTaxLedger();
    testing::ScratchDirectory scratch;
    // The fill looks for taxfile.xls in the given folder, so the file is written there first.
    writeTemplateStandIn(scratch.path() / "taxfile.xls");
    const SheetFill fill =
        reportEntry(ReportKind::consumptionTax)
            .fill(computed(ReportKind::consumptionTax, book), book, scratch.path().string());
    EXPECT_EQ(fill.templatePath, (scratch.path() / "taxfile.xls").string());
    // Rows 6 to 15 hold the ten codes, row 16 stays blank, row 17 is the heading, and rows 18 to
    // 25 hold the eight figure rows, so the last row is 25.
    EXPECT_EQ(fill.lastRow, 25);
    const auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet spreadsheet(log);
    fill.write(spreadsheet);
    const auto cell = [&](int row, int column) { return log->cells.at({1, row, column}); };
    EXPECT_EQ(cell(4, 1), CellValue{std::string("みどり雑貨店")});
    EXPECT_EQ(cell(4, 3), CellValue{std::string("自2025/04/01至2025/06/30（単位：円）")});
    EXPECT_EQ(cell(6, 1), CellValue{std::string("課税売上10%")});
    EXPECT_EQ(cell(6, 2), CellValue{2.0});
    EXPECT_EQ(cell(6, 3), CellValue{331100.0});
    EXPECT_EQ(cell(15, 1), CellValue{std::string("不課税")});
    EXPECT_EQ(cell(17, 2), CellValue{std::string("本則課税")});
    EXPECT_EQ(cell(23, 4), CellValue{6700.0});
    // 課税売上割合 goes in as the fraction 0.9999, not the text 99.99%.
    EXPECT_EQ(cell(24, 2), CellValue{0.9999});
    EXPECT_EQ(cell(25, 4), CellValue{std::string("2割特例")});
    // Nothing follows the 適用 row.
    EXPECT_EQ(log->cells.count({1, 26, 1}), 0u);
    const auto& calls = log->calls;
    // The number formats cover the codes' four figure columns and the return's three plan columns;
    // the ratio row, 24, falls outside them.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "format 1 B6:E15 #,##0"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "format 1 B18:D23 #,##0"), calls.end());
}

// The change history's sheet is the journal's, titled 修正履歴 once the rows are in.
TEST(ReportCatalogueTest, TheChangeHistorysSheetIsTheJournalsTitledAsWhatItIs) {
    const LedgerDocument book = unbalancedBook();
    testing::ScratchDirectory scratch;
    writeTemplateStandIn(scratch.path() / "siwake.xls");
    // The report passed is default-constructed; the fill also gets the book and the template
    // folder.
    const SheetFill fill = reportEntry(ReportKind::changeHistory)
                               .fill(JournalRowsReport{}, book, scratch.path().string());
    EXPECT_EQ(fill.templatePath, (scratch.path() / "siwake.xls").string());
    const auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet spreadsheet(log);
    fill.write(spreadsheet);
    EXPECT_EQ(log->cells.at({1, 1, 1}), CellValue{std::string("修正履歴")});
    // Row 6, column 3 holds 現金, one of the book's accounts.
    EXPECT_EQ(log->cells.at({1, 6, 3}), CellValue{std::string("現金")});
}

}  // namespace
}  // namespace tallyleaf
