#include "reports/report_catalogue.h"

#include <gtest/gtest.h>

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
    bool computes;
    bool windowRows;
    bool csv;
    bool oneSheet;  // a SheetFill; otherwise the workbook's run of many sheets
    const char* templateName;
};

const CatalogueCase kCatalogueCases[] = {
    {ReportKind::generalLedger, "集計結果", true, true, true, true, "tlybprintfile.xls"},
    {ReportKind::incomeStatement, "損益計算書", true, true, true, true, "plfile.xls"},
    {ReportKind::balanceSheet, "貸借対照表", true, true, true, true, "bsfile.xls"},
    {ReportKind::trialBalance, "合計残高試算表", true, true, true, true, "shisanhyo.xls"},
    {ReportKind::journal, "仕訳帳", true, false, true, true, "siwake.xls"},
    {ReportKind::searchResult, "仕訳検索", true, false, true, true, "siwake.xls"},
    {ReportKind::changeHistory, "修正履歴", false, false, false, true, "siwake.xls"},
    {ReportKind::ledgerWorkbook, "総勘定元帳", true, false, false, false, "tlybprintfile.xls"},
};

TEST(ReportCatalogueTest, EveryKindHasItsEntryWithEveryPartThatApplies) {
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
        EXPECT_EQ(entry.writeWorkbook != nullptr, !c.oneSheet);
        EXPECT_EQ(entry.templateName, c.templateName);
        ASSERT_NE(entry.pdfName, nullptr);
        EXPECT_TRUE(titles.insert(entry.title).second) << "titles must tell the kinds apart";
    }
}

TEST(ReportCatalogueTest, LooksUpTheStatementsTheSettingsDialogListsByTitle) {
    EXPECT_EQ(settingsReportTitles(),
              (std::vector<std::string>{"損益計算書", "貸借対照表", "合計残高試算表"}));
    for (const std::string& title : settingsReportTitles()) {
        const ReportEntry* entry = findReportByTitle(title);
        ASSERT_NE(entry, nullptr) << title;
        EXPECT_EQ(entry->title, title);
        EXPECT_TRUE(entry->listedInSettings);
    }
    EXPECT_EQ(findReportByTitle("現金"), nullptr);
    EXPECT_EQ(findReportByTitle(""), nullptr);
}

// Two accounts and a row whose two amounts differ, as an old file may hold: the trial balance
// then has totals to emphasise and reasons to give.
LedgerDocument unbalancedBook() {
    LedgerDocument book = testing::LedgerBuilder()
                              .company("テスト商店")
                              .account("101", "現金", "資産", "1,000")
                              .account("201", "資本金", "資本", "1,000")
                              .account("401", "売上", "収益")
                              .entry("2004/04/10", "現金", "売上", "500", "売上")
                              .build();
    book.addJournalRow(JournalRow{"2004/05/15", "現金", "1,000", "売上", "900", "",
                                  *makeCodeDateKey("2004/05/15", book.findAccountByName("現金"))});
    return book;
}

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
        EXPECT_EQ(shown.emphasised[i], balance.rows[i].line != TrialBalanceLine::account);
        EXPECT_EQ(shown.rows[i][1], balance.rows[i].account);
        EXPECT_EQ(shown.rows[i][5], balance.rows[i].creditBalance);
    }
    EXPECT_TRUE(shown.emphasised.back());  // the grand total
    EXPECT_FALSE(shown.messages.empty());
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
    const std::size_t firstEnd = whole.find("\r\n") + 2;
    EXPECT_EQ(found.str(), whole.substr(firstEnd) + whole.substr(0, firstEnd));
    EXPECT_TRUE(warnings.str().empty());
}

TEST(ReportCatalogueTest, ALedgersPdfIsNamedAfterItsAccountWithoutMakingAFolder) {
    const ReportEntry& ledger = reportEntry(ReportKind::generalLedger);
    EXPECT_EQ(ledger.pdfNameFor(AccountLedgerReport{"現金", {}}), "総勘定元帳_現金.pdf");
    EXPECT_EQ(ledger.pdfNameFor(AccountLedgerReport{"A/B/C", {}}), "総勘定元帳_A／B／C.pdf");
    EXPECT_EQ(reportEntry(ReportKind::trialBalance).pdfNameFor(TrialBalance{}),
              "合計残高試算表.pdf");
}

TEST(ReportCatalogueTest, RefusalsCarryTheNoticeAndWhetherTheStartDateIsToBlame) {
    const LedgerDocument book = unbalancedBook();
    const ReportRequest backwards{
        {PeriodKind::range, "2004/05/01", "2004/04/01"}, "現金", false, {}};
    for (const ReportKind kind :
         {ReportKind::generalLedger, ReportKind::incomeStatement, ReportKind::trialBalance}) {
        const ReportResult result = reportEntry(kind).compute(book, backwards);
        const auto* refusal = std::get_if<ReportRefusal>(&result);
        ASSERT_NE(refusal, nullptr) << reportEntry(kind).title;
        EXPECT_TRUE(refusal->badRange);
        EXPECT_EQ(refusal->notice.text, "日付を正しく設定してください。");
    }
    const ReportResult empty =
        reportEntry(ReportKind::incomeStatement).compute(LedgerDocument{}, {});
    ASSERT_TRUE(std::holds_alternative<ReportRefusal>(empty));
    EXPECT_FALSE(std::get<ReportRefusal>(empty).badRange);
}

// The change history's sheet is the journal's, titled 修正履歴 once the rows are in.
TEST(ReportCatalogueTest, TheChangeHistorysSheetIsTheJournalsTitledAsWhatItIs) {
    const LedgerDocument book = unbalancedBook();
    testing::ScratchDirectory scratch;
    writeTemplateStandIn(scratch.path() / "siwake.xls");
    const SheetFill fill = reportEntry(ReportKind::changeHistory)
                               .fill(JournalRowsReport{}, book, scratch.path().string());
    EXPECT_EQ(fill.templatePath, (scratch.path() / "siwake.xls").string());
    const auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet spreadsheet(log);
    fill.write(spreadsheet);
    EXPECT_EQ(log->cells.at({1, 1, 1}), CellValue{std::string("修正履歴")});
    EXPECT_EQ(log->cells.at({1, 6, 3}), CellValue{std::string("現金")});
}

}  // namespace
}  // namespace tallyleaf
