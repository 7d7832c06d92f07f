/*
 * Tests the journal report: fillJournalSheet writes a ledger's journal into kJournalSheet, and
 * runSheetOutput drives a whole run from opening a template to printing or saving. A
 * RecordingSpreadsheet writes each call as text into a shared Log, together with cell values keyed
 * by sheet, row and column, so the tests compare calls and cells rather than a workbook. The
 * JournalRun fixture gives each test a folder holding siwake.xls, the template journalSheetFill
 * looks for in the folder it is given. Those tests check failures before and after the application
 * starts, and that the application is ended even when a step fails.
 */
#include "reports/journal_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;

// A cell never written reads as the text <unwritten>, so a missing write shows as a mismatch
// rather than as an empty value.
CellValue journalCellAt(const RecordingSpreadsheet::Log& log, int row, int column) {
    auto found = log.cells.find({kJournalSheet, row, column});
    return found == log.cells.end() ? CellValue{std::string("<unwritten>")} : found->second;
}

// Three accounts under one company and no entries; each test adds its own entries before build().
LedgerBuilder journalChart() {
    LedgerBuilder builder;
    builder.company("株式会社テスト商会")
        .account("100", "現金", "資産")
        .account("400", "売上", "収益")
        .account("500", "仕入", "費用");
    return builder;
}

TEST(JournalSheet, EmptyJournalWritesOnlyTheCompanyName) {
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    fillJournalSheet(sheet, journalChart().build());

    // With no rows only A4 is written and shrunk to fit; no row range, number format or borders
    // are touched.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"write 1 A4", "shrink 1 A4"}));
    EXPECT_EQ(journalCellAt(*log, 4, 1), CellValue{std::string("株式会社テスト商会")});
}

TEST(JournalSheet, RowsFollowJournalOrderWithNumbersForDaysAndAmounts) {
    LedgerDocument document = journalChart()
                                  .entry("2004/05/20", "仕入", "現金", "3,000", "仕入れ")
                                  .entry("2004/04/01", "現金", "売上", "12,000", "売上 4月分")
                                  .build();
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    fillJournalSheet(sheet, document);

    // Journal order is date order, whatever order the rows were booked in.
    const std::vector<CellValue> first{4.0,
                                       1.0,
                                       std::string("現金"),
                                       12000.0,
                                       std::string("売上"),
                                       12000.0,
                                       std::string("売上 4月分")};
    const std::vector<CellValue> second{
        5.0, 20.0, std::string("仕入"), 3000.0, std::string("現金"), 3000.0, std::string("仕入れ")};
    // Rows start at 6. A and B take month and day as numbers, C and E the debit and credit
    // accounts, D and F the amounts as numbers, and G the description: the entry of 2004/04/01 for
    // 12,000 gives A6 4, B6 1, and D6 and F6 12000.
    for (int column = 1; column <= 7; ++column) {
        EXPECT_EQ(journalCellAt(*log, 6, column), first[column - 1]) << "row 6 column " << column;
        EXPECT_EQ(journalCellAt(*log, 7, column), second[column - 1]) << "row 7 column " << column;
    }
    // Two entries fill rows 6 and 7, so row 8 stays unwritten.
    EXPECT_EQ(journalCellAt(*log, 8, 1), CellValue{std::string("<unwritten>")});
    // The rows go out as a single write of A6:G7 after the A4 calls. The amount columns D and F
    // then get #,##0, and the whole block gets hairline borders.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"write 1 A4", "shrink 1 A4", "write 1 A6:G7",
                                                    "format 1 D6:D7 #,##0", "format 1 F6:F7 #,##0",
                                                    "borders 1 A6:G7 all continuous hairline"}));
}

// The template has no 取引先 column: the party follows the 摘要 in G, which then shrinks a text
// too long for it rather than cut it. Only the printed rows decide.
TEST(JournalSheet, ThePartyFollowsTheDescription) {
    LedgerDocument document = journalChart()
                                  .entry("2004/04/01", "仕入", "現金", "3,000", "事務用品")
                                  .entry("2004/04/02", "仕入", "現金", "500")
                                  .entry("2004/04/03", "仕入", "現金", "700", "切手")
                                  .build();
    // Parties are set by taking the journal out as rows, editing them and putting them back with
    // replaceJournal.
    std::vector<JournalRow> rows = document.journal().toRows();
    rows[0].attributes.party = "文具店";
    rows[1].attributes.party = "東京中央食品卸売センター本店";
    document.replaceJournal(std::move(rows));

    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    fillJournalSheet(sheet, document);
    // Description and party are joined by a full-width slash between full-width spaces. A row with
    // only a party shows the party alone, and a row with only a description shows that alone.
    EXPECT_EQ(journalCellAt(*log, 6, 7), CellValue{std::string("事務用品　／　文具店")});
    EXPECT_EQ(journalCellAt(*log, 7, 7), CellValue{std::string("東京中央食品卸売センター本店")});
    EXPECT_EQ(journalCellAt(*log, 8, 7), CellValue{std::string("切手")});
    // G is shrunk once, over all three printed rows G6:G8, because at least one of them has a
    // party.
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "shrink 1 G6:G8"), 1);

    auto withoutParties = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet found(withoutParties);
    // With only row index 2 printed, that row lands on row 6; it has no party, so no shrink call
    // touches G at all.
    fillJournalSheet(found, document, {2});
    EXPECT_EQ(journalCellAt(*withoutParties, 6, 7), CellValue{std::string("切手")});
    EXPECT_EQ(std::count_if(withoutParties->calls.begin(), withoutParties->calls.end(),
                            [](const std::string& call) { return call.starts_with("shrink 1 G"); }),
              0);
}

TEST(JournalSheet, TextsThatAreNotWholeAmountsOrDatesStayTexts) {
    struct Case {
        std::string amount;
        CellValue cell;
    };
    // An amount becomes a number only when it is a whole number, with optional thousands commas
    // and a minus sign, inside the range amounts hold: 1,234,567 becomes 1234567.0, while 12.5,
    // empty text, text in other characters and a fifteen-digit figure stay texts.
    const std::vector<Case> cases{
        {"1,234,567", 1234567.0},
        {"-500", -500.0},
        {"0", 0.0},
        {"12.5", std::string("12.5")},
        {"", std::string("")},
        {"壱万円", std::string("壱万円")},
        {"999999999999999", std::string("999999999999999")},  // beyond what amounts hold
    };
    for (const Case& c : cases) {
        LedgerDocument document = journalChart().build();
        // The row is given directly with a thirteenth month, so its date cannot be split into
        // month and day.
        document.replaceJournal(std::vector<JournalRow>{
            {"2004/13/01", "現金", c.amount, "売上", c.amount, "", "20041301100"}});
        auto log = std::make_shared<RecordingSpreadsheet::Log>();
        RecordingSpreadsheet sheet(log);
        fillJournalSheet(sheet, document);
        EXPECT_EQ(journalCellAt(*log, 6, 4), c.cell) << c.amount;
        EXPECT_EQ(journalCellAt(*log, 6, 6), c.cell) << c.amount;
        // A date that is no date is shown as it stands rather than dropped.
        EXPECT_EQ(journalCellAt(*log, 6, 1), CellValue{std::string("2004/13/01")});
        // B stays empty because the date that cannot be split goes whole into A.
        EXPECT_EQ(journalCellAt(*log, 6, 2), CellValue{std::string("")});
    }
}

class JournalRun : public ::testing::Test {
protected:
    void SetUp() override { writeTemplateStandIn(directory_ / "siwake.xls"); }

    testing::ScratchDirectory scratch_;
    // directory_ refers into scratch_, which is declared first so that it exists when the
    // reference is bound.
    const std::filesystem::path& directory_ = scratch_.path();
    // The starter hands this Log to the application it makes, so the test can still read the calls
    // and the started and destroyed flags after the run.
    std::shared_ptr<RecordingSpreadsheet::Log> log_ = std::make_shared<RecordingSpreadsheet::Log>();
};

TEST_F(JournalRun, PrintsTheFilledSheetAndEndsTheApplication) {
    LedgerDocument document = journalChart().entry("2004/04/01", "現金", "売上", "100").build();
    runSheetOutput(RecordingSpreadsheet::starter(log_),
                   journalSheetFill(document, directory_.string()), PrintOn{"TallyleafPDF"});

    ASSERT_FALSE(log_->calls.empty());
    // The run first opens the template from the working folder, and the second-to-last call prints
    // the filled sheet before quit.
    EXPECT_EQ(log_->calls.front(), "open " + (directory_ / "siwake.xls").string());
    EXPECT_EQ(log_->calls[log_->calls.size() - 2], "print 1 TallyleafPDF");
    EXPECT_EQ(log_->calls.back(), "quit");
    EXPECT_TRUE(log_->destroyed);
}

TEST_F(JournalRun, MissingTemplateFailsBeforeTheApplicationStarts) {
    // The template is checked before the starter is called, so started stays 0, and the notice
    // names both the file and the working folder.
    std::filesystem::remove(directory_ / "siwake.xls");
    LedgerDocument document = journalChart().build();
    try {
        runSheetOutput(RecordingSpreadsheet::starter(log_),
                       journalSheetFill(document, directory_.string()), PrintOn{"p"});
        FAIL() << "expected templateMissing";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::templateMissing);
        EXPECT_EQ(noticeFor(error).text, "ひな形ファイル「siwake.xls」が作業フォルダ「" +
                                             directory_.string() + "」にありません。");
    }
    EXPECT_EQ(log_->started, 0);
}

TEST_F(JournalRun, ATemplateThatIsNoWorkbookFailsBeforeTheApplicationStarts) {
    // A file that exists but holds comma-separated text is refused as no workbook, also before the
    // application starts.
    testing::writeWholeFile(directory_ / "siwake.xls", "日付,借方,貸方\n");
    LedgerDocument document = journalChart().build();
    try {
        runSheetOutput(RecordingSpreadsheet::starter(log_),
                       journalSheetFill(document, directory_.string()), PrintOn{"p"});
        FAIL() << "expected templateNotWorkbook";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::templateNotWorkbook);
        EXPECT_EQ(noticeFor(error).text, "ひな形ファイル「siwake.xls」（作業フォルダ「" +
                                             directory_.string() +
                                             "」）は Excel形式（.xls）のブックではありません。");
    }
    EXPECT_EQ(log_->started, 0);
}

TEST_F(JournalRun, FailureInTheMiddleStillEndsTheApplication) {
    // failAt makes the print call throw, so runSheetOutput lets the SpreadsheetError out without
    // reaching quit.
    log_->failAt = "print";
    LedgerDocument document = journalChart().entry("2004/04/01", "現金", "売上", "100").build();
    EXPECT_THROW(runSheetOutput(RecordingSpreadsheet::starter(log_),
                                journalSheetFill(document, directory_.string()), PrintOn{"p"}),
                 SpreadsheetError);
    EXPECT_FALSE(log_->quitCalled);
    EXPECT_TRUE(log_->destroyed);  // the destructor ends what quit did not
}

TEST_F(JournalRun, SheetLongerThanAnXlsSheetIsRefusedForSavingOnly) {
    LedgerDocument document = journalChart().build();
    // kXlsMaxRows - kJournalFirstRow + 2 rows put the last row at kXlsMaxRows + 1, one past what
    // an xls sheet holds, and the error reports that row number as 65537.
    std::vector<JournalRow> rows(
        kXlsMaxRows - kJournalFirstRow + 2,
        JournalRow{"2004/04/01", "現金", "1", "売上", "1", "", "20040401100"});
    document.replaceJournal(std::move(rows));

    try {
        runSheetOutput(RecordingSpreadsheet::starter(log_),
                       journalSheetFill(document, directory_.string()), SaveTo{"/tmp/x.xls"});
        FAIL() << "expected tooManyRows";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::tooManyRows);
        EXPECT_EQ(error.subject(), "65537");
    }
    EXPECT_EQ(log_->started, 0);

    // Printing has no such limit.
    runSheetOutput(RecordingSpreadsheet::starter(log_),
                   journalSheetFill(document, directory_.string()), PrintOn{"p"});
    // started counts starts across both runs on the shared log, so 1 shows that the refused save
    // started nothing and the print started once.
    EXPECT_EQ(log_->started, 1);
}

}  // namespace
}  // namespace tallyleaf
