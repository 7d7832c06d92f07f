/*
 * Tests that planLedgerWorkbook turns a ledger document and a period into one LedgerSheetContent
 * per chart account, or into a Notice that refuses the export. It also tests that
 * writeLedgerWorkbook plays those contents into a spreadsheet. The planning tests build books with
 * LedgerBuilder and unwrap the plan through planned or refusal, each of which turns the unexpected
 * alternative into a test failure. The writing tests run against a RecordingSpreadsheet whose
 * shared log gathers every call and cell. sheetSteps reduces that log to the sheet-level steps
 * whose order the tests pin: open, rename, copy, fill, link, save or pdf, and quit.
 */
#include "reports/ledger_workbook.h"

#include <gtest/gtest.h>

#include "generalledger/general_ledger_messages.h"
#include "ledger/bad_data.h"
#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"

namespace tallyleaf {
namespace {

using Accounts = std::vector<LedgerSheetContent>;
using Calls = std::vector<std::string>;
using testing::LedgerBuilder;

// A default-constructed period, passed wherever the tests ask for no date range.
const ReportPeriod kWholeBook{};

// A PeriodKind::range period over the two date strings exactly as typed, including unpadded forms
// such as 2004/4/30.
ReportPeriod workbookRange(std::string from, std::string to) {
    return {PeriodKind::range, std::move(from), std::move(to)};
}

// Three accounts in chart order: 現金 opening at 100,000, 立替金 at 50,000, and 売上 with no opening
// balance.
LedgerBuilder workbookChart() {
    return LedgerBuilder()
        .company("株式会社テスト商会")
        .account("100", "現金", "資産", "100,000")
        .account("150", "立替金", "資産", "50,000")
        .account("400", "売上", "収益");
}

// Two entries from 現金 to 売上: 1,000 on 2004/04/05 described A, and 2,000 on 2004/05/10 described B,
// so a May range has April's entry to carry in.
LedgerDocument twoMonthBook() {
    return workbookChart()
        .entry("2004/04/05", "現金", "売上", "1,000", "A")
        .entry("2004/05/10", "現金", "売上", "2,000", "B")
        .build();
}

// Returns the planned sheets; on a Notice it records a failure with the notice's text and returns
// an empty list so the test goes on to its own checks.
Accounts planned(const LedgerDocument& document, const ReportPeriod& period, bool carryForward) {
    auto plan = planLedgerWorkbook(document, period, carryForward);
    if (const auto* notice = std::get_if<Notice>(&plan)) {
        ADD_FAILURE() << notice->text;
        return {};
    }
    return std::get<Accounts>(std::move(plan));
}

// The mirror of planned: returns the Notice, or records a failure when a workbook was planned
// instead. Carry-forward is always off here.
Notice refusal(const LedgerDocument& document, const ReportPeriod& period) {
    auto plan = planLedgerWorkbook(document, period, false);
    if (!std::holds_alternative<Notice>(plan)) {
        ADD_FAILURE() << "planned a workbook";
        return {};
    }
    return std::get<Notice>(std::move(plan));
}

TEST(LedgerWorkbookPlan, EveryAccountInChartOrderWithItsLedgerForThePeriod) {
    const Accounts accounts =
        planned(twoMonthBook(), workbookRange("2004/05/01", "2004/05/31"), false);
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].accountName, "現金");
    EXPECT_EQ(accounts[0].accountCode, "100");
    EXPECT_EQ(accounts[0].companyName, "株式会社テスト商会");
    ASSERT_FALSE(accounts[0].lines.empty());
    // May's carry-in row for 現金 is the 100,000 opening plus April's 1,000: 101,000, then 0, then
    // 101,000 as the balance.
    EXPECT_EQ(accounts[0].lines.front(), (LedgerLine{"", "", "繰越", "101,000", "0", "101,000"}));
    EXPECT_EQ(accounts[0].lines.back().description, "B");
    // No row names 立替金: its opening balance still comes in as the range's carry-in.
    EXPECT_EQ(accounts[1].lines,
              (std::vector<LedgerLine>{{"", "", "繰越", "50,000", "0", "50,000"}}));
    // 売上 keeps its third place in the chart; only its name is checked.
    EXPECT_EQ(accounts[2].accountName, "売上");
}

TEST(LedgerWorkbookPlan, EmptyChartIsNoFailure) {
    const LedgerDocument journalOnly =
        LedgerBuilder().entry("2004/04/01", "現金", "売上", "1").build();
    // An empty document and one holding a journal but no accounts both plan zero sheets rather
    // than a Notice, even with carry-forward on.
    for (const LedgerDocument& document : {LedgerDocument{}, journalOnly}) {
        EXPECT_TRUE(planned(document, kWholeBook, true).empty());
    }
}

TEST(LedgerWorkbookPlan, RefusalsWithTheirMessages) {
    LedgerDocument unreadable = twoMonthBook();
    std::vector<AccountRow> accounts = unreadable.accounts();
    // The copy's 立替金 opening balance becomes a text that reads as no amount. accounts keeps that
    // edited row, so the expected message below names it.
    accounts[1].openingBalance = "五万";
    unreadable.replaceChart(accounts);
    struct Case {
        const char* name;
        LedgerDocument document;
        ReportPeriod period;
        Notice expected;
    };
    // Each case expects the exact notice, text and icon; only the backwards range carries no icon,
    // although its end date is unpadded.
    const std::vector<Case> cases{
        {"no journal",
         workbookChart().build(),
         kWholeBook,
         {messages::kNoJournal, NoticeIcon::error}},
        // The ledger window says this without an icon; the export with the error icon.
        {"nothing in the range",
         twoMonthBook(),
         workbookRange("2004/06/01", "2004/06/30"),
         {messages::kNothingInRange, NoticeIcon::error}},
        {"a range that ends before it starts",
         twoMonthBook(),
         workbookRange("2004/05/01", "2004/4/30"),
         {"日付を正しく設定してください。", NoticeIcon::none}},
        {"an opening balance that is no amount",
         unreadable,
         kWholeBook,
         {bad_data::openingBalance(accounts[1]), NoticeIcon::error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.document, c.period), c.expected);
    }
}

TEST(LedgerWorkbookPlan, AccountWhoseSheetWouldPassTheXlsRowLimitIsNamed) {
    // One line per row: no opening balance, one month, no closing lines.
    const auto document = [](int rows) {
        // Neither account has an opening balance, and 雑収入 is not in the chart, so only 普通預金 gets
        // lines, one per copied row.
        LedgerDocument document = LedgerBuilder()
                                      .account("100", "現金", "資産")
                                      .account("200", "普通預金", "資産")
                                      .build();
        // All copies share one date and key, and the plan still gives one line for each copy.
        document.replaceJournal(std::vector<JournalRow>(
            static_cast<std::size_t>(rows),
            JournalRow{"2004/04/01", "普通預金", "1", "雑収入", "1", "", "20040401200"}));
        return document;
    };
    // The most lines that fit, counting the first ledger row itself: lines from kLedgerFirstRow to
    // kXlsMaxRows number kXlsMaxRows − kLedgerFirstRow + 1. For example, were the first row 6 and
    // the limit 10, that would be 5.
    const int fitting = kXlsMaxRows - kLedgerFirstRow + 1;
    const Accounts accounts = planned(document(fitting), kWholeBook, false);
    ASSERT_EQ(accounts.size(), 2u);
    // accounts[1] is 普通預金, whose last line lands exactly on the format's last row.
    EXPECT_EQ(accounts[1].lastRow(), kXlsMaxRows);

    // One more row passes the limit, so the plan refuses with the accountTooLong notice, which
    // names 普通預金 set in 「」.
    const Notice notice = refusal(document(fitting + 1), kWholeBook);
    EXPECT_EQ(notice, noticeFor(SpreadsheetError(SpreadsheetFailure::accountTooLong, "普通預金")));
    EXPECT_NE(notice.text.find("「普通預金」"), std::string::npos) << notice.text;
}

// The calls that name, copy, link and save sheets, with each account's fill as "fill <sheet>"
// (it starts by writing row 4, A4 or A4:E4).
Calls sheetSteps(const Calls& calls) {
    Calls steps;
    for (const std::string& call : calls) {
        // A call is kept whole when it begins with one of these step words.
        for (const char* prefix : {"open", "rename", "copy", "link", "save", "pdf", "quit"}) {
            if (call.starts_with(prefix)) steps.push_back(call);
        }
        // A write whose range starts at A4 marks where a sheet's fill begins. The sheet number is
        // the text between "write " (6 characters) and " A4", so "write 3 A4:E4" becomes "fill 3".
        const std::size_t row = call.find(" A4");
        if (call.starts_with("write") && row != std::string::npos) {
            const std::string sheet = call.substr(6, row - 6);
            // Sheet 1, the index, is never reported as a fill; its company write at A1 is kept
            // whole below.
            if (sheet != "1") steps.push_back("fill " + sheet);
        }
        if (call == "write 1 A1") steps.push_back(call);
    }
    return steps;
}

TEST(LedgerWorkbookWrite, OneNamedSheetPerAccountBehindAnIndexOfLinks) {
    // The second account's name holds a slash, and the third is named 目次, the same as the
    // template's index sheet.
    const LedgerDocument document = LedgerBuilder()
                                        .account("100", "現金", "資産", "1")
                                        .account("110", "仮払金/立替", "資産", "2")
                                        .account("120", "目次", "資産", "3")
                                        .entry("2004/04/01", "現金", "売上", "1")
                                        .build();
    const Accounts accounts = planned(document, kWholeBook, true);
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet application(log);
    std::vector<int> progress;

    // The progress callback receives the count of accounts written so far.
    writeLedgerWorkbook(application, "/t/tlybprintfile.xls", accounts, "株式会社テスト商会",
                        "/out/元帳.xls", [&](int done) { progress.push_back(done); });

    // Sheet 2 is the template's ledger. Each account renames the current last sheet and, except
    // for the last account, copies it before filling so a blank copy is left for the next. The
    // index then gets one link per account from A4 down, then the company name at A1, and the file
    // is saved before quit.
    EXPECT_EQ(sheetSteps(log->calls),
              (Calls{"open /t/tlybprintfile.xls", "rename 2 現金", "copy 2", "fill 2",
                     "rename 3 仮払金／立替", "copy 3", "fill 3", "rename 4 目次 (2)", "fill 4",
                     "link 1 A4 現金", "link 1 A5 仮払金／立替", "link 1 A6 目次 (2)", "write 1 A1",
                     "save /out/元帳.xls", "quit"}));
    // Sheet names swap / for ／, and a name the index already uses gets " (2)".
    EXPECT_EQ(log->sheets, (std::vector<std::string>{"目次", "現金", "仮払金／立替", "目次 (2)"}));
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log->cells.at({1, 1, 1}), CellValue{std::string("株式会社テスト商会")});
    // Each sheet shows its own account under the account's own name.
    for (int sheet = 2; sheet <= 4; ++sheet) {
        const LedgerSheetContent& account = accounts[static_cast<std::size_t>(sheet - 2)];
        // Row 4 holds the code in column 4 and the name in column 5. Row 6, column 7 holds the
        // opening balance as a number: 1 to 3 for sheets 2 to 4.
        EXPECT_EQ(log->cells.at({sheet, 4, 5}), CellValue{account.accountName}) << sheet;
        EXPECT_EQ(log->cells.at({sheet, 4, 4}), CellValue{*account.accountCode}) << sheet;
        EXPECT_EQ(log->cells.at({sheet, 6, 7}), CellValue{static_cast<double>(sheet - 1)})
            << sheet;  // the opening balance
    }
}

TEST(LedgerWorkbookWrite, EmptyChartLinksTheTemplatesLedgerSheet) {
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet application(log);
    // With no accounts, nothing is renamed, copied or filled. The single index link points at the
    // template's own ledger sheet 元帳, and a null progress callback is accepted.
    writeLedgerWorkbook(application, "/t/tlybprintfile.xls", {}, "会社", "/out/x.xls", nullptr);
    EXPECT_EQ(log->calls, (Calls{"open /t/tlybprintfile.xls", "link 1 A4 元帳", "write 1 A1",
                                 "save /out/x.xls", "quit"}));
}

TEST(LedgerWorkbookWrite, PdfHoldsTheAccountsSheetsAndNoIndex) {
    const LedgerDocument document = LedgerBuilder()
                                        .account("100", "現金", "資産", "1")
                                        .account("110", "売掛金", "資産", "2")
                                        .entry("2004/04/01", "現金", "売上", "1")
                                        .build();
    struct Case {
        const char* name;
        Accounts accounts;
        Calls expected;
    };
    // For a PDF the index is neither linked nor titled, and the export covers sheet 2 through the
    // last account's sheet: 2-3 for two accounts, 2-2 for none.
    const std::vector<Case> cases{
        {"two accounts",
         planned(document, kWholeBook, false),
         {"open /t/tlybprintfile.xls", "rename 2 現金", "copy 2", "fill 2", "rename 3 売掛金",
          "fill 3", "pdf 2-3 /out/元帳.pdf", "quit"}},
        // With no account the template's blank ledger sheet stands alone.
        {"empty chart", {}, {"open /t/tlybprintfile.xls", "pdf 2-2 /out/元帳.pdf", "quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<RecordingSpreadsheet::Log>();
        RecordingSpreadsheet application(log);
        // LedgerWorkbookFile::pdf selects the PDF export in place of saving a workbook.
        writeLedgerWorkbook(application, "/t/tlybprintfile.xls", c.accounts, "会社",
                            "/out/元帳.pdf", nullptr, LedgerWorkbookFile::pdf);
        EXPECT_EQ(sheetSteps(log->calls), c.expected);
    }
}

}  // namespace
}  // namespace tallyleaf
