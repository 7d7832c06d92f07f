// Runs the built tallyleaf-report on a saved ledger: what a script sees on stdout, stderr and in
// the exit code.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "ledger/ledger_file.h"
#include "ledger/raw_bytes.h"
#include "tests/cli/process_runner.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::cli {
namespace {

using tallyleaf::testing::runProcess;
using tallyleaf::testing::ScratchDirectory;
using tallyleaf::testing::StandardOutput;
using tallyleaf::testing::workedExampleLedger;

// One run of the tool and all that a script sees of it. out is always compared whole. err is
// compared whole too, except that for exit code 2 it need only contain err, since the usage text
// is long.
struct ToolCase {
    std::string name;
    std::vector<std::string> arguments;  // "FILE" stands for the saved ledger
    int exitCode;
    std::string out;
    std::string err;  // for exit code 2: a text the message must contain
};

class ReportToolTest : public ::testing::Test {
protected:
    // Every test starts from the worked example saved at ledger_. A failed save stops the test,
    // because each case that names FILE reads it.
    void SetUp() override {
        auto document = workedExampleLedger();
        ASSERT_EQ(saveLedgerFile(document, ledger_).status, SaveStatus::saved);
    }

    // Builds the command line: the report binary first, then the arguments, with each literal
    // "FILE" replaced by ledger_'s path. For example, {"balance", "FILE", "現金"} becomes {binary,
    // "balance", ledger_, "現金"}; any other file name passes as given.
    std::vector<std::string> command(const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv{TALLYLEAF_REPORT_BINARY};
        for (const auto& argument : arguments)
            argv.push_back(argument == "FILE" ? ledger_ : argument);
        return argv;
    }

    // Runs each case as a script would and compares all it sees.
    void expectEach(const std::vector<ToolCase>& cases) const {
        for (const auto& c : cases) {
            const auto result = runProcess(command(c.arguments));
            EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
            EXPECT_EQ(result.out, c.out) << c.name;
            // Exit code 2 prints the usage text, so only a part of it is required, and on a
            // mismatch the whole of stderr is shown.
            if (c.exitCode == 2) {
                EXPECT_NE(result.err.find(c.err), std::string::npos)
                    << c.name << ": " << result.err;
            } else {
                EXPECT_EQ(result.err, c.err) << c.name;
            }
        }
    }

    // scratch_ is declared before ledger_ so that it is built first, because ledger_'s initializer
    // asks it for a path.
    ScratchDirectory scratch_;
    std::string ledger_ = scratch_.file("book.tlyb");
};

TEST_F(ReportToolTest, FollowsTheOutputAndExitContract) {
    // A file that exists but is no ledger, so that "cannot open" is told apart from "does not
    // exist".
    const std::string garbage = scratch_.file("garbage.tlyb");
    tallyleaf::testing::writeWholeFile(garbage, "not a ledger");
    // Worked through the 現金 ledger: 100,000 brought forward, plus 50,000 on 4/5, minus 30,000 on
    // 4/20, gives both the 120,000 balance on 2004/4/20 and the 120,000 carried into May. The case
    // with missing.tlyb and a bad date shows that the date is checked before the file is looked
    // for.
    const std::vector<ToolCase> cases{
        {"ledger",
         {"ledger", "FILE", "現金", "--carry-forward"},
         0,
         ",,前期繰越,\"100,000\",,\"100,000\"\r\n"
         "2004/04/05,売上高,店頭売上,\"50,000\",,\"150,000\"\r\n"
         "2004/04/20,仕入,商品購入,,\"30,000\",\"120,000\"\r\n"
         "2004/04/30,,次月繰越,,\"120,000\",\r\n"
         ",,,\"150,000\",\"150,000\",\r\n"
         "2004/05/01,,前月繰越,\"120,000\",,\"120,000\"\r\n"
         "2004/05/10,売掛金,代金回収,\"10,000\",,\"130,000\"\r\n"
         ",,次期繰越,,\"130,000\",\r\n"
         ",,,\"130,000\",\"130,000\",\r\n",
         ""},
        {"balance", {"balance", "FILE", "現金", "2004/4/20"}, 0, "\"120,000\"\r\n", ""},
        // 現金's opening balance has nothing against it: the report says why on stderr.
        {"trial balance of books that do not balance",
         {"tb", "FILE", "--to-date", "2004/4/30"},
         0,
         "自2004/04/05至2004/04/30（単位：円）\r\n"
         "資産,現金,\"150,000\",\"30,000\",\"120,000\",\r\n"
         "資産,資産合計,\"150,000\",\"30,000\",\"120,000\",\r\n"
         "負債,負債合計,,,,\r\n"
         "資本,資本合計,,,,\r\n"
         "収益,売上高,,\"50,000\",,\"50,000\"\r\n"
         "収益,収益合計,,\"50,000\",,\"50,000\"\r\n"
         "費用,仕入,\"30,000\",,\"30,000\",\r\n"
         "費用,費用合計,\"30,000\",,\"30,000\",\r\n"
         "合計,,\"180,000\",\"80,000\",\"150,000\",\"50,000\"\r\n",
         "借方合計と貸方合計が一致しません。帳簿が貸借一致していません。\n"
         "期首残高の借方（資産）と貸方（負債・資本）が一致しません。差額：100,000\n"},
        {"report failure",
         {"pl", "FILE", "--range", "2004/6/1", "2004/12/31"},
         1,
         "",
         "集計対象がありません。\n"},
        // The 消費税集計表 refuses a period as the statements do, before any figure.
        {"tax over a backwards range",
         {"tax", "FILE", "--range", "2004/5/1", "2004/4/1"},
         1,
         "",
         "日付を正しく設定してください。\n"},
        {"tax over a range without rows",
         {"tax", "FILE", "--range", "2004/6/1", "2004/12/31"},
         1,
         "",
         "集計対象がありません。\n"},
        {"tax with a date that is none",
         {"tax", "FILE", "--range", "2004/4/1", "2004/4/31"},
         1,
         "",
         "正しい日付を入力してください。\n"},
        {"tax with a period it does not take",
         {"tax", "FILE", "--to-date", "2004/4/30"},
         2,
         "",
         "tallyleaf-report tax      FILE [--all | --range FROM TO]"},
        {"ledger of an account not in the chart",
         {"ledger", "FILE", "現金 "},
         1,
         "",
         "現金 はリストにありません。\n"},
        {"balance of an account not in the chart",
         {"balance", "FILE", "小口現金", "2004/4/20"},
         1,
         "",
         "小口現金は勘定科目のリストにありません。\n"},
        {"bad date",
         {"bs", "FILE", "--to-date", "2004/13/01"},
         1,
         "",
         "正しい日付を入力してください。\n"},
        {"bad date before a missing file",
         {"balance", "missing.tlyb", "現金", "2004/2/30"},
         1,
         "",
         "正しい日付を入力してください。\n"},
        {"missing file",
         {"journal", scratch_.file("missing.tlyb")},
         1,
         "",
         "ファイルが存在しません。ファイル名を確認してください。\n"},
        {"unreadable file", {"accounts", garbage}, 1, "", "ファイルを開けませんでした。\n"},
        {"usage error",
         {"bs", "FILE", "--range", "2004/4/1", "2004/12/31"},
         2,
         "",
         "使い方 / Usage:"},
        {"no arguments", {}, 2, "", "tallyleaf-report ledger   FILE ACCOUNT"},
    };
    expectEach(cases);
}

// search writes exactly the lines journal writes for the rows it finds.
TEST_F(ReportToolTest, SearchWritesTheJournalLinesOfTheRowsFound) {
    // Splits journal's output at each \r\n and keeps the terminator with its line, so joining
    // chosen lines rebuilds exactly what journal writes for them. Each line, the last one
    // included, is expected to end in \r\n.
    const auto journal = runProcess(command({"journal", "FILE"}));
    ASSERT_EQ(journal.exitCode, 0);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < journal.out.size();) {
        const std::size_t end = journal.out.find("\r\n", start) + 2;
        lines.push_back(journal.out.substr(start, end - start));
        start = end;
    }
    // Three lines, one for each row of the worked example: 4/5 for 50,000, 4/20 for 30,000 and
    // 5/10 for 10,000.
    ASSERT_EQ(lines.size(), 3u);

    // options follow "search FILE"; rows lists the indexes of the expected lines, in that order.
    struct Case {
        std::vector<std::string> options;
        std::vector<std::size_t> rows;
    };
    // Bounds are inclusive: --from 2004/4/20 keeps the 4/20 row, --min 30,000 keeps the 30,000 row
    // and --max 10000 keeps the 10,000 one. Dates may use dashes and amounts may use commas.
    // --account 現 finds nothing, so the name must match whole. --side picks the side 現金 stands on,
    // which is credit for the 4/20 purchase.
    const std::vector<Case> cases{
        {{}, {0, 1, 2}},
        {{"--from", "2004/4/20"}, {1, 2}},
        {{"--to", "2004-04-20", "--min", "30,000"}, {0, 1}},
        {{"--max", "10000"}, {2}},
        {{"--account", "現金"}, {0, 1, 2}},
        {{"--account", "現金", "--side", "credit"}, {1}},
        {{"--account", "現金", "--side", "debit", "--text", "回収"}, {2}},
        {{"--account", "現"}, {}},
        {{"--text", "売上", "--from", "2004/5/1"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"search", "FILE"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::string expected;
        for (const std::size_t row : c.rows) expected += lines[row];
        const auto result = runProcess(command(arguments));
        // Labels a case by its first option and that option's value, so any case with options
        // needs at least two of them.
        SCOPED_TRACE(c.options.empty() ? "none" : c.options.front() + " " + c.options[1]);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "");
    }
}

// The cases naming missing.tlyb still get the date or amount message, so these checks come before
// the file is opened. --side without --account is a usage error with exit code 2.
TEST_F(ReportToolTest, SearchRefusesWhatIsNoDateOrAmountBeforeReadingTheFile) {
    const std::vector<ToolCase> cases{
        {"bad date",
         {"search", "missing.tlyb", "--from", "2004/2/30"},
         1,
         "",
         "正しい日付を入力してください。\n"},
        {"dates the wrong way round",
         {"search", "FILE", "--from", "2004/5/1", "--to", "2004/4/1"},
         1,
         "",
         "日付を正しく設定してください。\n"},
        {"bad amount",
         {"search", "missing.tlyb", "--min", "千円"},
         1,
         "",
         "金額は半角数字で入力してください。\n"},
        {"amount out of range",
         {"search", "FILE", "--max", "1,000,000,000,000,000"},
         1,
         "",
         "金額が大きすぎます。-922,337,203,685,477 から 922,337,203,685,477 までの金額を入力して"
         "ください。\n"},
        {"amounts the wrong way round",
         {"search", "FILE", "--min", "2", "--max", "1"},
         1,
         "",
         "金額を正しく設定してください。\n"},
        {"side without an account",
         {"search", "FILE", "--side", "debit"},
         2,
         "",
         "--side は --account と一緒に指定してください"},
    };
    expectEach(cases);
}

// A full disk is reported with exit code 1 and kOutputNotWritten on stderr. A pipe closed by its
// reader ends the program by SIGPIPE, so exitCode stays -1 and stderr is empty. This holds both
// for a report and for --help.
TEST_F(ReportToolTest, OutputThatCannotBeWrittenIsReportedButAClosedPipeEndsQuietly) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        StandardOutput output;
        int exitCode;
        int signal;
        std::string err;
    };
    const std::string notWritten = std::string(messages::kOutputNotWritten) + "\n";
    const std::vector<Case> cases{
        {"report to a full disk", {"journal", "FILE"}, StandardOutput::fullDisk, 1, 0, notWritten},
        {"help to a full disk", {"--help"}, StandardOutput::fullDisk, 1, 0, notWritten},
        // As `| head` leaves it: ended by SIGPIPE like any filter, not a word on stderr.
        {"report into a closed pipe",
         {"journal", "FILE"},
         StandardOutput::closedPipe,
         -1,
         SIGPIPE,
         ""},
        {"help into a closed pipe", {"--help"}, StandardOutput::closedPipe, -1, SIGPIPE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // c.output picks where stdout goes. runProcess reads out back only for captured, so out is
        // not checked here.
        const auto result = runProcess(command(c.arguments), c.output);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.signal, c.signal);
        EXPECT_EQ(result.err, c.err);
    }
}

// --help exits with 0 and writes nothing on stderr, and its text holds both the Japanese and the
// English parts.
TEST_F(ReportToolTest, HelpGoesToStdoutInBothLanguages) {
    const auto result = runProcess(command({"--help"}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.empty());
    EXPECT_NE(result.out.find("終了コード / Exit status"), std::string::npos);
    EXPECT_NE(result.out.find("The balance sheet"), std::string::npos);
}

// A file with bytes that are no character is still reported on; stderr says where they are.
TEST_F(ReportToolTest, WarnsOfBytesThatAreNoCharacterAndReportsAllTheSame) {
    auto document = workedExampleLedger();
    auto rows = document.journal().toRows();
    // Row 1, the 4/20 purchase, gets a character appended to its description. rawBytesNotice below
    // must flag it, or the test stops.
    rows[1].description += "\uEF80";
    document.replaceJournal(rows);
    ASSERT_EQ(saveLedgerFile(document, scratch_.file("damaged.tlyb")).status, SaveStatus::saved);
    const auto warning = rawBytesNotice(document);
    ASSERT_TRUE(warning.has_value());

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"pl", "FILE"}, {"ledger", "FILE", "現金", "--carry-forward"}}) {
        SCOPED_TRACE(arguments.front());
        const auto clean = runProcess(command(arguments));
        // Index 2 is the file, because command puts the binary and the command name before it.
        auto damagedArguments = command(arguments);
        damagedArguments[2] = scratch_.file("damaged.tlyb");
        const auto damaged = runProcess(damagedArguments);
        EXPECT_EQ(damaged.exitCode, 0);
        EXPECT_EQ(damaged.err, warning->text + "\n");
        // The 現金 ledger prints row 1's description (商品購入 in the first test), so its output only
        // has to be non-empty. pl's output must equal the clean file's.
        if (arguments.front() == "pl") {
            EXPECT_EQ(damaged.out, clean.out);
        }
        EXPECT_FALSE(damaged.out.empty());
    }
}

}  // namespace
}  // namespace tallyleaf::cli
