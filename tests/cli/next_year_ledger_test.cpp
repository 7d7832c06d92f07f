// next-year run in-process on saved ledgers: the file it writes, and what it refuses.
#include "cli/next_year_ledger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/run_report.h"
#include "ledger/change_history.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_lock.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::cli {
namespace {

using tallyleaf::testing::readWholeFile;
using tallyleaf::testing::ScratchDirectory;
using tallyleaf::testing::writeWholeFile;

// Profit 30,000 (sales 50,000 less rent 20,000); 普通預金 is named by no row.
LedgerDocument yearToClose() {
    // Closing balances: 現金 100,000 + 50,000 - 20,000 - 10,000 = 120,000 and 借入金 60,000 - 10,000 =
    // 50,000. 元入金 80,000 takes the profit of 30,000, giving 110,000.
    return tallyleaf::testing::LedgerBuilder()
        .company("有限会社みどり", "3月期末", "2004年度")
        .account("101", "現金", "資産", "100,000", "流動資産")
        .account("102", "普通預金", "資産", "40,000", "流動資産")
        .account("201", "借入金", "負債", "60,000", "固定負債")
        .account("301", "元入金", "資本", "80,000", "元入金")
        .account("401", "売上高", "収益", "0", "売上高")
        .account("501", "地代家賃", "費用", "0", "販売費および一般管理費")
        .entry("2004/04/30", "現金", "売上高", "50,000", "売上")
        .entry("2004/05/31", "地代家賃", "現金", "20,000", "家賃")
        .entry("2004/06/30", "借入金", "現金", "10,000", "返済")
        .build();
}

class NextYearCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        LedgerDocument book = yearToClose();
        ASSERT_EQ(saveLedgerFile(book, earlier_).status, SaveStatus::saved);
        // The bytes are kept so that every test can show the earlier ledger is never rewritten.
        earlierBytes_ = readWholeFile(earlier_);
    }

    int run(std::vector<std::string> arguments) {
        // The views point into arguments, which lives until runReport returns.
        std::vector<std::string_view> views(arguments.begin(), arguments.end());
        // Today is fixed at 2005/04/01, the day after the closed 3月期末 year.
        return runReport(views, out_, err_, CalendarDate{2005, 4, 1});
    }

    ScratchDirectory scratch_;
    std::string earlier_ = scratch_.file("2004.tlyb");
    std::string earlierBytes_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(NextYearCommandTest, WritesTheNewLedgerWithTheClosingBalancesAndNoJournal) {
    const std::string next = scratch_.file("2005.tlyb");
    ASSERT_EQ(run({"next-year", earlier_, next, "--retained", "元入金"}), kExitSuccess)
        << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");

    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, next), OpenStatus::opened);
    // The company line is carried over unchanged, including the 年度 text.
    EXPECT_EQ(opened.company, (CompanyInfo{"有限会社みどり", "3月期末", "2004年度"}));
    EXPECT_EQ(opened.journal().size(), 0u);
    std::vector<AccountRow> expected = yearToClose().accounts();
    // In chart order: 120,000, 40,000, 50,000, 110,000, and 0 for the income and expense accounts,
    // as worked out above. Every other account field must match the earlier chart.
    const char* openings[] = {"120,000", "40,000", "50,000", "110,000", "0", "0"};
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i].openingBalance = openings[i];
    EXPECT_EQ(opened.accounts(), expected);
    // The earlier ledger untouched, and nothing else left in the folder but the new ledger's
    // history.
    EXPECT_EQ(readWholeFile(earlier_), earlierBytes_);
    // No lock or temporary file may be left beside the new ledger.
    EXPECT_EQ(scratch_.entries(),
              (std::vector<std::string>{"2004.tlyb", "2005.tlyb", "2005.tlyb.history"}));
}

TEST_F(NextYearCommandTest, TheNewLedgersHistoryRecordsHowItWasMade) {
    const std::string next = scratch_.file("2005.tlyb");
    ASSERT_EQ(run({"next-year", earlier_, next, "--retained", "元入金"}), kExitSuccess)
        << err_.str();
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, next), OpenStatus::opened);

    const auto history = readChangeHistory(historyPathFor(next));
    ASSERT_TRUE(history.has_value());
    EXPECT_TRUE(history->damage.empty());
    // Exactly two entries, each starting from empty: the company is made from a default
    // CompanyInfo, and the chart from no accounts.
    ASSERT_EQ(history->entries.size(), 2u);
    const HistoryEntry& company = history->entries[0];
    EXPECT_EQ(company.kind, HistoryEntry::Kind::companyChanged);
    EXPECT_EQ(company.step, HistoryEntry::Step::made);
    EXPECT_EQ(company.companyBefore, CompanyInfo{});
    EXPECT_EQ(company.companyAfter, opened.company);
    const HistoryEntry& chart = history->entries[1];
    EXPECT_EQ(chart.kind, HistoryEntry::Kind::chartChanged);
    EXPECT_TRUE(chart.chartBefore.empty());
    EXPECT_EQ(chart.chartAfter, opened.accounts());
}

TEST_F(NextYearCommandTest, ANewLedgerAnotherProgramHoldsIsRefused) {
    const std::string next = scratch_.file("2005.tlyb");
    // other holds the lock for the whole test, including the run. The second acquire only fetches
    // the holder text that the expected message quotes.
    const LedgerLock::Attempt other = LedgerLock::acquire(next);
    ASSERT_TRUE(std::holds_alternative<LedgerLock>(other));
    const LedgerLock::Attempt again = LedgerLock::acquire(next);
    ASSERT_TRUE(std::holds_alternative<LedgerLock::HeldElsewhere>(again));
    const std::string holder = std::get<LedgerLock::HeldElsewhere>(again).holder;
    const std::vector<std::string> before = scratch_.entries();

    EXPECT_EQ(run({"next-year", earlier_, next, "--retained", "元入金"}), kExitFailure);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(),
              "このファイルは別のプログラムで開かれているため、保存できません。\n\n使用中: " +
                  holder + "\n");
    // The refused run must create nothing in the folder, not even a history file.
    EXPECT_EQ(scratch_.entries(), before);
    EXPECT_EQ(readWholeFile(earlier_), earlierBytes_);
}

TEST_F(NextYearCommandTest, RefusesAndLeavesEveryFileAsItWas) {
    struct Case {
        const char* name;
        // Prepares the target in the case's folder and returns the path passed as NEWFILE.
        std::function<std::string(const ScratchDirectory&)> newFile;  // made ready by the case
        std::string retained;
        int exitCode;
        std::function<std::string(const std::string& newFile)> message;
    };
    // Both the existing-file case and the dangling-link case expect this message.
    const std::string exists =
        "は既にあります。上書きしないので、新しいファイル名を指定してください。";
    const std::string itself = "は元の帳簿そのものです。新しいファイル名を指定してください。";
    const Case cases[] = {
        {"NEWFILE exists",
         [](const ScratchDirectory& s) {
             // Its content is checked afterwards to show the existing file is not overwritten.
             writeWholeFile(s / "other.tlyb", "keep me");
             return s.file("other.tlyb");
         },
         "元入金", kExitFailure,
         [&](const std::string& f) { return "ファイル「" + f + "」" + exists; }},
        {"a link to nowhere",
         [](const ScratchDirectory& s) {
             // The link's target does not exist, so is_regular_file is false and no content is
             // kept. The path still counts as existing.
             std::filesystem::create_symlink(s / "nowhere.tlyb", s / "link.tlyb");
             return s.file("link.tlyb");
         },
         "元入金", kExitFailure,
         [&](const std::string& f) { return "ファイル「" + f + "」" + exists; }},
        {"NEWFILE is FILE by another name",
         [](const ScratchDirectory& s) { return (s.path() / "." / "2004.tlyb").string(); },
         "元入金", kExitFailure,
         [&](const std::string& f) { return "ファイル「" + f + "」" + itself; }},
        {"retained account not in the chart",
         [](const ScratchDirectory& s) { return s.file("2005.tlyb"); }, "繰越利益剰余金",
         kExitFailure,
         [](const std::string&) {
             return std::string(
                 "勘定科目「繰越利益剰余金」はありません。当期純利益を振り替える"
                 "資本の科目を指定してください。");
         }},
        {"retained account not 資本", [](const ScratchDirectory& s) { return s.file("2005.tlyb"); },
         "借入金", kExitFailure,
         [](const std::string&) {
             return std::string(
                 "勘定科目「借入金」は資本の科目ではありません。当期純利益は資本"
                 "の科目に振り替えてください。");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own folder, so a file one case makes cannot change the next.
        ScratchDirectory folder;
        LedgerDocument book = yearToClose();
        const std::string earlier = folder.file("2004.tlyb");
        ASSERT_EQ(saveLedgerFile(book, earlier).status, SaveStatus::saved);
        const std::string newFile = c.newFile(folder);
        const std::vector<std::string> before = folder.entries();
        // Only a regular file's content is recorded; an empty string skips the later content
        // check.
        const std::string otherBytes =
            std::filesystem::is_regular_file(newFile) ? readWholeFile(newFile) : "";
        // Cleared by hand because run(), unlike import in the other fixture, does not reset the
        // streams.
        out_.str("");
        err_.str("");

        EXPECT_EQ(run({"next-year", earlier, newFile, "--retained", c.retained}), c.exitCode);
        EXPECT_EQ(out_.str(), "");
        // Each refusal is a single message followed by one newline.
        EXPECT_EQ(err_.str(), c.message(newFile) + "\n");
        EXPECT_EQ(folder.entries(), before);
        // Compared with the fixture's bytes, since both ledgers are saved from yearToClose().
        EXPECT_EQ(readWholeFile(earlier), earlierBytes_);
        if (!otherBytes.empty()) {
            EXPECT_EQ(readWholeFile(newFile), otherBytes);
        }
    }
}

TEST_F(NextYearCommandTest, AFolderThatIsNotThereGetsTheSaveMessageAndNothingIsMade) {
    // The parent folder "missing" is never made.
    const std::string next = (scratch_ / "missing" / "2005.tlyb").string();
    EXPECT_EQ(run({"next-year", earlier_, next, "--retained", "元入金"}), kExitFailure);
    EXPECT_EQ(err_.str(), "保存に失敗しました。\n");
    // Only the earlier ledger remains: no new ledger, no history and no missing folder.
    EXPECT_EQ(scratch_.entries(), std::vector<std::string>{"2004.tlyb"});
}

}  // namespace
}  // namespace tallyleaf::cli
