/*
 * Tests the account ledger report. ledgerSheetContent gathers one account's header data and lines,
 * and fillLedgerSheet writes them into a sheet. wholeLedgerSheets builds that content for every
 * account in the chart, and printWholeLedger prints the accounts one after another on a single
 * opened template. As in the journal tests, a RecordingSpreadsheet logs each call as text and each
 * written cell, and the helpers here filter, sort and look up that log. Lines come from
 * buildAccountLedger with carry-forward on, so the expected rows include opening, monthly and
 * closing carry lines and their totals.
 */
#include "reports/ledger_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reports/whole_ledger_printing.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using Calls = std::vector<std::string>;
using Row = std::vector<CellValue>;
using testing::LedgerBuilder;

CellValue textCell(const char* value) { return std::string(value); }

CellValue ledgerCellAt(const RecordingSpreadsheet::Log& log, int row, int column) {
    auto found = log.cells.find({kLedgerSheet, row, column});
    return found == log.cells.end() ? CellValue{std::string("<unwritten>")} : found->second;
}

// The calls whose text starts with one of `prefixes`, in order.
Calls callsStartingWith(const Calls& calls, const std::vector<std::string>& prefixes) {
    Calls kept;
    for (const std::string& call : calls) {
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [&](const std::string& prefix) { return call.starts_with(prefix); })) {
            kept.push_back(call);
        }
    }
    return kept;
}

// Takes its argument by value so the caller's list keeps its order; used where the order of calls
// is not what is checked.
Calls sorted(Calls calls) {
    std::sort(calls.begin(), calls.end());
    return calls;
}

// Uses an empty ReportPeriod with carry-forward on. A LedgerFailure fails the current test and
// yields no lines, so the caller goes on with empty content.
std::vector<LedgerLine> ledgerOf(const LedgerDocument& document, const std::string& account) {
    auto lines = buildAccountLedger(document, account, ReportPeriod{}, /*carryForward=*/true);
    if (auto* failure = std::get_if<LedgerFailure>(&lines)) {
        ADD_FAILURE() << failure->notice.text;
        return {};
    }
    return std::get<std::vector<LedgerLine>>(std::move(lines));
}

// 現金 opens at 100,000, takes in 50,000 and 10,000 and pays out 30,000, ending at 130,000; 売掛金
// appears only in an entry and not in the chart.
LedgerDocument twoMonths() {
    return LedgerBuilder()
        .company("株式会社テスト商会", "3月期末", "2004年度")
        .account("100", "現金", "資産", "100,000")
        .account("400", "売上高", "収益")
        .account("500", "仕入", "費用")
        .account("900", "現金", "資産")  // the same name again: the first code is shown
        .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
        .entry("2004/04/20", "仕入", "現金", "30,000", "商品購入")
        .entry("2004/05/10", "現金", "売掛金", "10,000", "代金回収")
        .build();
}

TEST(LedgerSheet, HeaderCellsWithAndWithoutAChartCode) {
    const LedgerDocument document = twoMonths();
    struct Case {
        const char* account;
        CellValue code;
    };
    const std::vector<Case> cases{
        {"現金", textCell("100")},
        // Not in the chart: D4 keeps whatever the template has there.
        {"売掛金", textCell("<unwritten>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        auto log = std::make_shared<RecordingSpreadsheet::Log>();
        RecordingSpreadsheet sheet(log);
        fillLedgerSheet(sheet, kLedgerSheet, ledgerSheetContent(document, c.account, {}));

        // Header layout: A4 the company, A5 the year text, D4 the chart code and E4 the account
        // name.
        EXPECT_EQ(ledgerCellAt(*log, 4, 4), c.code);
        EXPECT_EQ(ledgerCellAt(*log, 4, 1), textCell("株式会社テスト商会"));
        EXPECT_EQ(ledgerCellAt(*log, 5, 1), textCell("2004年度"));
        EXPECT_EQ(ledgerCellAt(*log, 4, 5), CellValue{std::string(c.account)});
        // With no lines given, nothing below the header rows 4 and 5 is written.
        for (const auto& [at, value] : log->cells) {
            EXPECT_LE(std::get<1>(at), 5) << "row " << std::get<1>(at);
        }
        // Only E4 gets distributed alignment, centring and an indent, and A4, D4 and A5 are shrunk
        // to fit. D4 is shrunk even when no code is written there, and without lines there is no
        // number format or border.
        EXPECT_EQ(sorted(callsStartingWith(
                      log->calls, {"halign", "valign", "indent", "shrink", "format", "borders"})),
                  sorted({"halign 2 E4 distributed", "valign 2 E4 center", "indent 2 E4",
                          "shrink 2 A4", "shrink 2 D4", "shrink 2 A5"}));
    }
}

TEST(LedgerSheet, LinesWithDaysAndAmountsAsNumbersAndRulesUnderTotals) {
    const LedgerDocument document = twoMonths();
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    const LedgerSheetContent content =
        ledgerSheetContent(document, "現金", ledgerOf(document, "現金"));
    // Nine lines from row 6 end at row 14: the opening line, two April entries, the month-end
    // carry and its totals, the May carry-in, one May entry, the year-end carry and its totals.
    ASSERT_EQ(content.lastRow(), 14);
    fillLedgerSheet(sheet, kLedgerSheet, content);

    const CellValue none = textCell("");
    // G holds the running balance: 100,000 + 50,000 = 150,000, less 30,000 gives 120,000, which is
    // carried to May, plus 10,000 gives 130,000. A totals row leaves A to D and G empty and shows
    // equal debit and credit sums, 150,000 for April (100,000 + 50,000 against 30,000 + 120,000).
    const std::vector<Row> rows{
        {none, none, none, textCell("前期繰越"), 100000.0, none, 100000.0},
        {4.0, 5.0, textCell("売上高"), textCell("店頭売上"), 50000.0, none, 150000.0},
        {4.0, 20.0, textCell("仕入"), textCell("商品購入"), none, 30000.0, 120000.0},
        {4.0, 30.0, none, textCell("次月繰越"), none, 120000.0, none},
        {none, none, none, none, 150000.0, 150000.0, none},
        {5.0, 1.0, none, textCell("前月繰越"), 120000.0, none, 120000.0},
        {5.0, 10.0, textCell("売掛金"), textCell("代金回収"), 10000.0, none, 130000.0},
        {none, none, none, textCell("次期繰越"), none, 130000.0, none},
        {none, none, none, none, 130000.0, 130000.0, none},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int column = 1; column <= 7; ++column) {
            const int row = kLedgerFirstRow + static_cast<int>(i);
            EXPECT_EQ(ledgerCellAt(*log, row, column),
                      rows[i][static_cast<std::size_t>(column - 1)])
                << "row " << row << " column " << column;
        }
    }
    // Row 15, one past lastRow, is left untouched.
    EXPECT_EQ(ledgerCellAt(*log, 15, 1), textCell("<unwritten>"));

    // Amounts in E to G get #,##0, and the account column C is aligned like the header name, over
    // rows 6 to 14 only.
    const Calls formats = callsStartingWith(log->calls, {"format", "halign", "valign", "indent"});
    for (const char* expected : {"format 2 E6:G14 #,##0", "halign 2 C6:C14 distributed",
                                 "valign 2 C6:C14 center", "indent 2 C6:C14"}) {
        EXPECT_NE(std::find(formats.begin(), formats.end(), expected), formats.end()) << expected;
    }
    // The rules under the totals lines (rows 10 and 14) come after the boxes, which would
    // otherwise draw hairlines over them.
    const Calls borders = callsStartingWith(log->calls, {"borders"});
    ASSERT_FALSE(borders.empty());
    EXPECT_EQ(borders.front(), "borders 2 A6:G14 all continuous hairline");
    // Each totals row gets a thin rule above E:F and a double bottom rule across E:G and across
    // A:B; the order among these calls is not checked.
    EXPECT_EQ(
        sorted(Calls(borders.begin() + 1, borders.end())),
        sorted({"borders 2 E10:F10 top continuous thin", "borders 2 E14:F14 top continuous thin",
                "borders 2 E10:G10 bottom double hairline",
                "borders 2 E14:G14 bottom double hairline",
                "borders 2 A10:B10 bottom double hairline",
                "borders 2 A14:B14 bottom double hairline"}));
}

TEST(LedgerSheet, SheetFillUsesTheLedgerTemplateAndKnowsItsLastRow) {
    testing::ScratchDirectory templates;
    writeTemplateStandIn(templates / "tlybprintfile.xls");
    const LedgerDocument document = twoMonths();
    const SheetFill fill =
        ledgerSheetFill(ledgerSheetContent(document, "現金", ledgerOf(document, "現金")),
                        templates.path().string());
    EXPECT_EQ(fill.templatePath, templates.file("tlybprintfile.xls"));
    EXPECT_EQ(fill.sheet, kLedgerSheet);
    // lastRow passes into the fill, which is how runSheetOutput writes exactly the range A6:G14.
    EXPECT_EQ(fill.lastRow, 14);

    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    runSheetOutput(RecordingSpreadsheet::starter(log), fill, PrintOn{"Q"});
    EXPECT_EQ(callsStartingWith(log->calls, {"open", "write 2 A6", "print", "quit"}),
              (Calls{"open " + fill.templatePath, "write 2 A6:G14", "print 2 Q", "quit"}));
}

// 1000 sorts before 200 as text; 売掛金 has neither rows nor an opening balance.
LedgerDocument threeAccounts() {
    return LedgerBuilder()
        .company("株式会社テスト商会")
        .account("200", "売掛金", "資産")
        .account("300", "売上", "収益")
        .account("1000", "普通預金", "資産")
        .entry("2004/04/05", "普通預金", "売上", "1,000", "売上A")
        .entry("2004/04/10", "普通預金", "雑収入", "200", "雑A")
        .entry("2004/05/10", "普通預金", "雑収入", "300", "雑B")
        .entry("2004/05/20", "普通預金", "雑収入", "400", "雑C")
        .build();
}

TEST(WholeLedgerSheets, EveryAccountInChartOrder) {
    const auto sheets = wholeLedgerSheets(threeAccounts());
    ASSERT_TRUE(std::holds_alternative<std::vector<LedgerSheetContent>>(sheets));
    const auto& accounts = std::get<std::vector<LedgerSheetContent>>(sheets);
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].accountName, "普通預金");
    EXPECT_EQ(accounts[0].accountCode, "1000");
    // Each account's content carries the same lines that buildAccountLedger gives for it.
    EXPECT_EQ(accounts[0].lines, ledgerOf(threeAccounts(), "普通預金"));
    EXPECT_EQ(accounts[1].accountName, "売掛金");
    // An account with neither rows nor an opening balance is still listed, with no lines.
    EXPECT_TRUE(accounts[1].lines.empty());
    EXPECT_EQ(accounts[2].accountName, "売上");
    // With the closing lines: the entry, 当期純売上額 and the totals.
    ASSERT_EQ(accounts[2].lines.size(), 3u);
    EXPECT_EQ(accounts[2].lines[1].description, "当期純売上額");
    EXPECT_EQ(accounts[0].companyName, "株式会社テスト商会");
}

TEST(WholeLedgerSheets, EmptyChartAndFailures) {
    // An empty document gives an empty list, not a failure.
    const auto empty = wholeLedgerSheets(LedgerDocument{});
    ASSERT_TRUE(std::holds_alternative<std::vector<LedgerSheetContent>>(empty));
    EXPECT_TRUE(std::get<std::vector<LedgerSheetContent>>(empty).empty());

    struct Case {
        const char* name;
        LedgerDocument document;
        LedgerFailure::Kind kind;
    };
    // A chart with no entries fails as noJournal. An opening balance that is not digits fails the
    // whole set as badData, even though its account has no entries.
    const std::vector<Case> cases{
        {"no journal", LedgerBuilder().account("100", "現金", "資産").build(),
         LedgerFailure::Kind::noJournal},
        {"unreadable opening balance",
         LedgerBuilder()
             .account("100", "現金", "資産")
             .account("200", "預金", "資産", "十万")
             .entry("2004/04/01", "現金", "売上", "1")
             .build(),
         LedgerFailure::Kind::badData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = wholeLedgerSheets(c.document);
        ASSERT_TRUE(std::holds_alternative<LedgerFailure>(result));
        EXPECT_EQ(std::get<LedgerFailure>(result).kind, c.kind);
    }
}

TEST(WholeLedgerPrinting, PrintsEachAccountWithLinesOnAnEmptiedSheet) {
    const auto sheets = wholeLedgerSheets(threeAccounts());
    ASSERT_TRUE(std::holds_alternative<std::vector<LedgerSheetContent>>(sheets));
    const auto& accounts = std::get<std::vector<LedgerSheetContent>>(sheets);
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet application(log);
    std::vector<int> progress;

    // The callback gets the number of accounts done after each account, the skipped one included.
    const int printed = printWholeLedger(application, "/t/tlybprintfile.xls", accounts, "Q",
                                         [&](int done) { progress.push_back(done); });

    EXPECT_EQ(printed, 2);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    // Each account's turn reads G6, may print, and then deletes from row 6 on. 売掛金, with no lines,
    // is read but not printed, so 2 of the 3 accounts print while progress still counts all three.
    EXPECT_EQ(callsStartingWith(log->calls, {"open", "read", "print", "delete", "quit"}),
              (Calls{"open /t/tlybprintfile.xls", "read 2 G6", "print 2 Q", "delete 2 6",
                     "read 2 G6", "delete 2 6", "read 2 G6", "print 2 Q", "delete 2 6", "quit"}));
    EXPECT_TRUE(log->quitCalled);

    ASSERT_EQ(log->printed.size(), 2u);
    const auto& first = log->printed[0];
    const auto& second = log->printed[1];
    EXPECT_EQ(first.at({4, 5}), textCell("普通預金"));
    EXPECT_EQ(first.at({14, 7}), textCell(""));  // the first account's last totals line
    EXPECT_EQ(second.at({4, 5}), textCell("売上"));
    EXPECT_EQ(second.at({4, 4}), textCell("300"));
    EXPECT_EQ(second.at({6, 4}), textCell("売上A"));
    // Nothing of the nine-line first account is left under the second's three lines.
    for (const auto& [at, value] : second) {
        EXPECT_LE(at.first, 8) << "row " << at.first << " column " << at.second;
    }
}

TEST(WholeLedgerPrinting, NoAccountsPrintsNothing) {
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet application(log);
    // A null progress callback is accepted when there is nothing to report.
    EXPECT_EQ(printWholeLedger(application, "/t/tlybprintfile.xls", {}, "Q", nullptr), 0);
    // With no accounts the template is still opened and the application quit, with no read, print
    // or delete in between.
    EXPECT_EQ(log->calls, (Calls{"open /t/tlybprintfile.xls", "quit"}));
}

}  // namespace
}  // namespace tallyleaf
