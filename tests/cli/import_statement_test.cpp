// import run in-process on saved ledgers: the lines it prints, what it books and what it leaves
// alone (a second run, a broken 残高, a dry run, a statement it cannot read).
#include "cli/import_statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run_report.h"
#include "ledger/change_history.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_file.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::cli {
namespace import_statement_test {

using tallyleaf::testing::readWholeFile;
using tallyleaf::testing::ScratchDirectory;
using tallyleaf::testing::writeWholeFile;

// Opening 300,000 on 普通預金 less the typed 4,400 on 2025/01/05 leaves 295,600. That is the balance
// the statement's first line shows.
LedgerDocument importTestLedger() {
    return tallyleaf::testing::LedgerBuilder()
        .company("山田商店", "12月期末", "2025年度")
        .account("101", "現金", "資産")
        .account("111", "普通預金", "資産", "300,000")
        .account("141", "仮払金", "資産")
        .account("221", "仮受金", "負債")
        .account("411", "売上高", "収益")
        .account("511", "通信費", "費用")
        .account("512", "地代家賃", "費用")
        .entry("2025/01/05", "通信費", "普通預金", "4,400", "ﾃﾞﾝﾜﾘﾖｳ")
        .build();
}

// As a bank gives it: code page 932, a line about the account before the header.
std::string bankStatement(std::string_view lines) {
    const std::string text = std::string("普通預金 口座番号 1234567\r\n") +
                             "日付,摘要,お支払金額,お預り金額,残高\r\n" + std::string(lines);
    // The statement is handed over as code page 932 bytes, not as the UTF-8 text of this source.
    return *cp932::encode(text).bytes;
}

// The balances chain from the books: 300,000 - 4,400 = 295,600, then - 80,000 = 215,600, then +
// 110,000 = 325,600.
const std::string kThreeLines =
    "2025/01/06,ﾃﾞﾝﾜﾘﾖｳ,\"4,400\",,\"295,600\"\r\n"
    "2025/01/25,ﾌﾘｺﾐ ﾔﾁﾝ,\"80,000\",,\"215,600\"\r\n"
    "2025/01/31,ﾌﾘｺﾐ ｶ)ｻﾄｳｼﾖｳｼﾞ,,\"110,000\",\"325,600\"\r\n";

// Each test gets a fresh folder holding a saved ledger, and drives import through runReport as the
// command line would.
class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        LedgerDocument document = importTestLedger();
        ASSERT_EQ(saveLedgerFile(document, ledger_).status, SaveStatus::saved);
    }

    // The statement file is rewritten and both streams are cleared on each call, so a test sees
    // only this run's output. Today is fixed at 2025/02/01 and the account is always 普通預金, with
    // extra options appended last.
    int import(const std::string& statementBytes, std::vector<std::string_view> options = {}) {
        writeWholeFile(statement_, statementBytes);
        out_.str("");
        err_.str("");
        std::vector<std::string_view> arguments{"import", ledger_, statement_, "--account",
                                                "普通預金"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runReport(arguments, out_, err_, CalendarDate{2025, 2, 1});
    }

    // Reads the ledger back from disk, so the checks see what was saved.
    LedgerDocument reopened() const {
        LedgerDocument document;
        EXPECT_EQ(openLedgerFile(document, ledger_), OpenStatus::opened);
        return document;
    }

    ScratchDirectory scratch_;
    // Members initialise in declaration order, so scratch_ exists before these paths are taken
    // inside it.
    std::string ledger_ = scratch_.file("2025.tlyb");
    std::string statement_ = scratch_.file("明細.csv");
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ImportCommandTest, BooksTheNewLinesAndTellsEachLinesState) {
    // The rules file sits at the ledger's path plus ".rules". A memo containing ﾔﾁﾝ is booked
    // against 地代家賃 with the memo 事務所家賃, and that line's last column reads ルール.
    writeWholeFile(ledger_ + ".rules",
                   "[ルール]\n含む = ﾔﾁﾝ\n相手科目 = 地代家賃\n適用 = 事務所家賃\n");
    ASSERT_EQ(import(bankStatement(kThreeLines)), kExitSuccess) << err_.str();
    // The typed 電話代 is the statement's first line; the sale goes to suspense for a look.
    EXPECT_EQ(out_.str(),
              "3,手入力と一致,2025/01/06,通信費,\"4,400\",普通預金,\"4,400\",ﾃﾞﾝﾜﾘﾖｳ,,,\r\n"
              // An office's rent is a taxable purchase: the account's own 税区分.
              "4,新規,2025/01/25,地代家賃,\"80,000\",普通預金,\"80,000\",事務所家賃,,"
              "課税仕入10%,ルール\r\n"
              "5,新規,2025/01/31,普通預金,\"110,000\",仮受金,\"110,000\",ﾌﾘｺﾐ ｶ)ｻﾄｳｼﾖｳｼﾞ,,,"
              "未定\r\n");
    // Both figures are the 325,600 from the chain above, so the statement and the books agree
    // after booking.
    EXPECT_NE(err_.str().find("2025/01/31 の残高: 明細 325,600 円、帳簿 325,600 円"),
              std::string::npos)
        << err_.str();

    const LedgerDocument document = reopened();
    // The typed row plus the two 新規 lines; the matched line adds no row.
    ASSERT_EQ(document.journal().size(), 3U);
    EXPECT_FALSE(document.journal()[0].attributes.importId.empty());  // the typed row, marked
    const auto history = readChangeHistory(historyPathFor(ledger_));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->entries.size(), 3U);  // the mark and each row told

    // Again: the books hold every line, nothing is booked or saved.
    const std::string bytes = readWholeFile(ledger_);
    // The same statement a second time: every line is already in the books, so no 新規 appears and
    // the file bytes stay the same.
    ASSERT_EQ(import(bankStatement(kThreeLines)), kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str().find("新規"), std::string::npos) << out_.str();
    EXPECT_EQ(readWholeFile(ledger_), bytes);
}

TEST_F(ImportCommandTest, ABrokenBalanceStopsItUnlessAcceptedAndADryRunBooksNothing) {
    const std::string bytes = readWholeFile(ledger_);
    // A line is missing between the second and the third.
    const std::string broken = bankStatement(
        "2025/01/25,ﾌﾘｺﾐ ﾔﾁﾝ,\"80,000\",,\"220,000\"\r\n"
        "2025/01/31,ﾌﾘｺﾐ ｶ)ｻﾄｳｼﾖｳｼﾞ,,\"110,000\",\"326,700\"\r\n");
    EXPECT_EQ(import(broken), kExitBalanceBreaks);
    EXPECT_NE(err_.str().find("行 3 と 行 4 の間で残高が 3,300 円合いません"), std::string::npos)
        << err_.str();
    // A balance break stops the run before anything is saved.
    EXPECT_EQ(readWholeFile(ledger_), bytes);

    EXPECT_EQ(import(bankStatement(kThreeLines), {"--dry-run"}), kExitSuccess) << err_.str();
    const std::string lines = out_.str();
    // One output line per statement line, three in all, yet the file bytes stay the same.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
    EXPECT_EQ(readWholeFile(ledger_), bytes);

    EXPECT_EQ(import(broken, {"--accept-breaks"}), kExitSuccess) << err_.str();
    // With --accept-breaks both broken lines are booked beside the typed row, making 3 rows.
    EXPECT_EQ(reopened().journal().size(), 3U);
    // The books end where the statement says they should not.
    EXPECT_NE(err_.str().find("差額"), std::string::npos) << err_.str();
}

TEST_F(ImportCommandTest, WhatItCannotReadIsRefusedByNameAndLeavesTheLedgerAlone) {
    const std::string bytes = readWholeFile(ledger_);
    // Each case must exit with kExitFailure, print nothing on out_, name its cause on err_ and
    // leave the ledger's bytes as they were.
    const struct {
        const char* what;
        std::string statement;
        std::string rules;
        std::string said;
    } cases[] = {
        {"a date that is none", bankStatement("2025/13/01,ﾃﾞﾝﾜﾘﾖｳ,100,,\"299,900\"\r\n"), "",
         "明細ファイル「" + statement_ + "」の3行目: "},
        {"no header it knows", *cp932::encode("a,b,c\r\n1,2,3\r\n").bytes, "",
         "見出し行が、知っている形式のどれとも合いません"},
        {"a rules file that does not read", bankStatement(kThreeLines), "[ルール]\n含む\n",
         "2行目"},
    };
    for (const auto& c : cases) {
        // Only the last case writes a rules file, so the earlier cases run without one.
        if (!c.rules.empty()) writeWholeFile(ledger_ + ".rules", c.rules);
        EXPECT_EQ(import(c.statement), kExitFailure) << c.what;
        EXPECT_NE(err_.str().find(c.said), std::string::npos) << c.what << ": " << err_.str();
        EXPECT_EQ(out_.str(), "") << c.what;
        EXPECT_EQ(readWholeFile(ledger_), bytes) << c.what;
    }
    // Emptying the rules file keeps the last case's unreadable rules from failing the run below
    // before the account is checked.
    writeWholeFile(ledger_ + ".rules", "");
    writeWholeFile(statement_, bankStatement(kThreeLines));
    // 普通貯金 is one character off the chart's 普通預金. err_ is not cleared here; the check needs only
    // that the message appears somewhere in it.
    std::vector<std::string_view> arguments{"import", ledger_, statement_, "--account", "普通貯金"};
    EXPECT_EQ(runReport(arguments, out_, err_, CalendarDate{2025, 2, 1}), kExitFailure);
    EXPECT_NE(err_.str().find("勘定科目「普通貯金」が勘定科目表にありません。"),
              std::string::npos);
}

}  // namespace import_statement_test
}  // namespace tallyleaf::cli
