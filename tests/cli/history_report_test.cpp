// tallyleaf-report history, run as a script would: the CSV, and damage told on stderr.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ledger/change_history.h"
#include "ledger/ledger_file.h"
#include "tests/cli/process_runner.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::cli {
namespace {

using tallyleaf::testing::readWholeFile;
using tallyleaf::testing::runProcess;
using tallyleaf::testing::ScratchDirectory;
using tallyleaf::testing::writeWholeFile;

class HistoryReportTest : public ::testing::Test {
protected:
    // SetUp saves the worked example ledger and builds a two-record history in bytes_, but writes
    // no history file; each test decides what lies beside the ledger.
    void SetUp() override {
        auto document = tallyleaf::testing::workedExampleLedger();
        ASSERT_EQ(saveLedgerFile(document, ledger_).status, SaveStatus::saved);

        HistoryEntry corrected;
        corrected.kind = HistoryEntry::Kind::corrected;
        corrected.step = HistoryEntry::Step::undone;
        corrected.localTime = "2004-04-02T09:15:00";
        // Positions are stored from 0, and the expected CSV shows this record's positions as 1 and
        // 3.
        corrected.positionBefore = 0;
        corrected.positionAfter = 2;
        corrected.before = {"2004/01/05", "現金", "1,000", "売上", "1,000", "旧, \"摘要\"", "k1"};
        corrected.after = {"2004/01/06", "現金", "2,000", "売上", "2,000", "新", "k2"};
        // A late record is printed with 期末後.
        corrected.late = true;
        HistoryEntry company;
        company.kind = HistoryEntry::Kind::companyChanged;
        company.localTime = "2004-04-03T10:00:00";
        company.companyBefore = {"旧商店", "3月期末", "2004年度"};
        company.companyAfter = {"新商店", "3月期末", "2004年度"};
        bytes_ = historyHeader();
        ASSERT_TRUE(appendHistoryRecord(corrected, bytes_));
        // The offset where the first record ends and the second begins, which the damaged-tail
        // test expects to see named on stderr.
        intactEnd_ = bytes_.size();
        ASSERT_TRUE(appendHistoryRecord(company, bytes_));
    }

    tallyleaf::testing::ProcessResult run() const {
        return runProcess({TALLYLEAF_REPORT_BINARY, "history", ledger_});
    }

    ScratchDirectory scratch_;
    std::string ledger_ = scratch_.file("book.tlyb");
    std::string bytes_;
    std::size_t intactEnd_ = 0;
};

// The corrected record as one CSV line: the before text, which holds a comma and quotes, comes out
// quoted with doubled quotes, and the line ends with CRLF.
const std::string kCorrectedLine =
    "2004-04-02T09:15:00,訂正,元に戻す,1,3,期末後,2004/01/05,現金,\"1,000\",売上,\"1,000\","
    "\"旧, \"\"摘要\"\"\",k1,2004/01/06,現金,\"2,000\",売上,\"2,000\",新,k2,\r\n";

TEST_F(HistoryReportTest, WritesOneLinePerRecordOldestFirst) {
    writeWholeFile(ledger_ + ".history", bytes_);
    const auto result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, kCorrectedLine +
                              "2004-04-03T10:00:00,基礎情報変更,,,,,,,,,,,,,,,,,,,"
                              "会社名 旧商店 → 新商店\r\n");
}

TEST_F(HistoryReportTest, ADamagedTailIsNamedOnStderrAndTheRestStillGoesOut) {
    // Cutting off the last three bytes damages only the second record, so the first still prints
    // and stderr names the offset after it.
    writeWholeFile(ledger_ + ".history", bytes_.substr(0, bytes_.size() - 3));
    const auto result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kCorrectedLine);
    EXPECT_NE(result.err.find(std::to_string(intactEnd_) + " バイト目 (1 件目の記録の後)"),
              std::string::npos)
        << result.err;
}

// A history that is there but cannot be read is no empty one: the reason on stderr, exit 1.
TEST_F(HistoryReportTest, AHistoryThatCannotBeReadIsAnErrorNamingIt) {
    const std::string history = ledger_ + ".history";
    // Each shape makes the history path exist as something other than a regular file.
    const std::pair<const char*, std::function<void()>> shapes[] = {
        {"a folder", [&] { std::filesystem::create_directory(history); }},
        {"a pipe", [&] { ::mkfifo(history.c_str(), 0600); }},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/null", history); }},
    };
    for (const auto& [what, make] : shapes) {
        SCOPED_TRACE(what);
        // remove_all clears what the previous shape left, since create_directory, mkfifo and
        // create_symlink each need the path free.
        std::filesystem::remove_all(history);
        make();
        const auto result = run();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("修正履歴ファイルを読めません。"), std::string::npos);
        EXPECT_NE(result.err.find(history), std::string::npos) << result.err;
    }
}

TEST_F(HistoryReportTest, NoHistoryIsAnEmptyOneButAMissingLedgerIsAnError) {
    // SetUp wrote no history file, so this run finds none.
    const auto empty = run();
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
    const auto missing =
        runProcess({TALLYLEAF_REPORT_BINARY, "history", scratch_.file("none.tlyb")});
    // For a missing ledger only a nonzero exit and some stderr text are required; the exact code
    // and message are left open.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(missing.err.empty());
}

}  // namespace
}  // namespace tallyleaf::cli
