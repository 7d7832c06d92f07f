// journal --xls in-process, with a recording spreadsheet: which template is filled, where the
// workbook goes and what the user reads when it cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/run_report.h"
#include "ledger/ledger_file.h"
#include "tests/cli/process_runner.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"

namespace tallyleaf::cli {
namespace {

// Saves a one-entry ledger and writes siwake.xls into the scratch folder, which the tests pass as
// --templates.
class JournalWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto document = testing::LedgerBuilder()
                            .company("テスト商事")
                            .account("100", "現金", "資産")
                            .account("400", "売上高", "収益")
                            .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
                            .build();
        ASSERT_EQ(saveLedgerFile(document, ledger_).status, SaveStatus::saved);
        writeTemplateStandIn(scratch_.file("siwake.xls"));
    }

    // Today is fixed at 2005/03/31, and the starter decides which spreadsheet, if any, runReport
    // can open.
    int run(std::vector<std::string_view> arguments, const SpreadsheetStarter& starter) {
        return runReport(arguments, out_, err_, CalendarDate{2005, 3, 31}, starter);
    }

    testing::ScratchDirectory scratch_;
    std::string ledger_ = scratch_.file("book.tlyb");
    // Shared so the spreadsheets the starter makes and the test read the same log after run
    // returns.
    std::shared_ptr<RecordingSpreadsheet::Log> log_ = std::make_shared<RecordingSpreadsheet::Log>();
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(JournalWorkbookTest, FillsTheTemplateAndSavesWhereAsked) {
    const std::string target = scratch_.file("仕訳帳.xls");
    const std::string templates = scratch_.path().string();
    ASSERT_EQ(run({"journal", ledger_, "--xls", target, "--templates", templates},
                  RecordingSpreadsheet::starter(log_)),
              kExitSuccess)
        << err_.str();

    // The template is opened first, the workbook is saved to the target at some point, and quit
    // comes last. Nothing goes to standard output.
    EXPECT_EQ(log_->calls.front(), "open " + scratch_.file("siwake.xls"));
    EXPECT_NE(std::find(log_->calls.begin(), log_->calls.end(), "save " + target),
              log_->calls.end());
    EXPECT_EQ(log_->calls.back(), "quit");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(JournalWorkbookTest, RelativeTargetIsTakenFromTheWorkingDirectory) {
    ASSERT_EQ(run({"journal", ledger_, "--xls", "out.xls", "--templates", scratch_.path().string()},
                  RecordingSpreadsheet::starter(log_)),
              kExitSuccess);
    // A relative --xls path is expected to resolve against the process's working directory, not
    // the ledger's or the templates' folder.
    const std::string expected = (std::filesystem::current_path() / "out.xls").string();
    EXPECT_NE(std::find(log_->calls.begin(), log_->calls.end(), "save " + expected),
              log_->calls.end());
}

TEST_F(JournalWorkbookTest, FailuresNameTheirCauseAndStartNothing) {
    const std::string missing = scratch_.file("no-such-folder");
    // A templates folder that does not exist must fail by naming the template file.
    EXPECT_EQ(run({"journal", ledger_, "--xls", "o.xls", "--templates", missing},
                  RecordingSpreadsheet::starter(log_)),
              kExitFailure);
    EXPECT_NE(err_.str().find("ひな形ファイル「siwake.xls」"), std::string::npos) << err_.str();
    // Checked before any spreadsheet starts: started stays 0.
    EXPECT_EQ(log_->started, 0);

    err_.str("");
    // A default SpreadsheetStarter gives no spreadsheet to open, and the message names LibreOffice
    // Calc.
    EXPECT_EQ(run({"journal", ledger_, "--xls", "o.xls", "--templates", scratch_.path().string()},
                  SpreadsheetStarter{}),
              kExitFailure);
    EXPECT_NE(err_.str().find("LibreOffice Calc"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace tallyleaf::cli
