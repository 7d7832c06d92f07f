// pl, bs and ledger with --xls and the workbook command in-process, with a recording spreadsheet:
// which template each fills, with which period, where the workbook goes, and what the user reads
// when it cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/run_report.h"
#include "ledger/ledger_file.h"
#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::cli {
namespace {

using Arguments = std::vector<std::string>;

// True only when a recorded call equals call exactly; a part of a call does not match.
bool contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Restores the working directory when the test ends.
class WorkingDirectory {
public:
    // Records the current directory before changing to path, and the destructor changes back. A
    // test that stops early on a failed ASSERT therefore still leaves the directory as it was.
    // Copying is deleted so the directory is restored only once.
    explicit WorkingDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

class WorkbookOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        save(testing::workedExampleLedger());
        // The templates are only looked for, never read, by the recording spreadsheet.
        for (const char* name : {"plfile.xls", "bsfile.xls", "shisanhyo.xls", "tlybprintfile.xls",
                                 "siwake.xls", "taxfile.xls"}) {
            writeTemplateStandIn(templates_ / name);
        }
    }

    // Replaces the ledger at ledger_, so a test that needs other data saves it over the worked
    // example that SetUp wrote.
    void save(LedgerDocument document) {
        ASSERT_EQ(saveLedgerFile(document, ledger_).status, SaveStatus::saved);
    }

    // "FILE" stands for the saved ledger.
    int run(const Arguments& arguments, const SpreadsheetStarter& starter) {
        // Each "FILE" becomes a view of ledger_, and the other views point into arguments. Both
        // stay alive for the whole runReport call.
        std::vector<std::string_view> views;
        for (const std::string& argument : arguments) {
            views.push_back(argument == "FILE" ? std::string_view(ledger_) : argument);
        }
        // Both streams are emptied first, so out_ and err_ hold only this run's text; the one-line
        // check on stderr relies on this.
        out_.str("");
        err_.str("");
        // The fixed date 2005/3/31 is passed so that every run gets the same one.
        return runReport(views, out_, err_, CalendarDate{2005, 3, 31}, starter);
    }
    // The default starter records into log_, which keeps calls, cells, sheets and counts across
    // runs until a test resets it with *log_ = {}.
    int run(const Arguments& arguments) {
        return run(arguments, RecordingSpreadsheet::starter(log_));
    }

    std::string templates() const { return templates_.path().string(); }

    testing::ScratchDirectory scratch_;
    testing::ScratchDirectory templates_;
    std::string ledger_ = scratch_.file("book.tlyb");
    // Shared with the starter, so the test can read what each run recorded.
    std::shared_ptr<RecordingSpreadsheet::Log> log_ = std::make_shared<RecordingSpreadsheet::Log>();
    std::ostringstream out_;
    std::ostringstream err_;
};

// For each command: the first call opens its template from the --templates folder, the relative
// "out.xls" is saved at its absolute path in the current directory, the last call is quit, exactly
// one office starts, and the given cell holds the expected text.
TEST_F(WorkbookOutputsTest, EachCommandFillsItsTemplateWithItsPeriodAndSavesAtTheAbsolutePath) {
    struct Case {
        Arguments arguments;  // the template folder and "out.xls" are added
        std::string templateName;
        std::tuple<int, int, int> cell;  // (sheet, row, column) showing the period or the account
        std::string expected;
    };
    // The period shows the from date as typed and the to date padded: --range 2004/4/1 2004/4/30
    // gives 自2004/4/1至2004/04/30.
    const std::vector<Case> cases{
        {{"pl", "FILE", "--range", "2004/4/1", "2004/4/30", "--xls"},
         "plfile.xls",
         {1, 4, 3},
         "自2004/4/1至2004/04/30（単位：円）"},
        {{"bs", "FILE", "--to-date", "2004/4/30", "--xls"},
         "bsfile.xls",
         {1, 4, 4},
         "2004/04/30現在"},
        {{"tb", "FILE", "--range", "2004/5/1", "2004/5/31", "--xls"},
         "shisanhyo.xls",
         {1, 4, 3},
         "自2004/5/1至2004/05/31（単位：円）"},
        {{"tax", "FILE", "--range", "2004/5/1", "2004/5/31", "--xls"},
         "taxfile.xls",
         {1, 4, 3},
         "自2004/5/1至2004/05/31（単位：円）"},
        // 9 lines from row 6 with the closing ones: 次期繰越 is the last but one.
        {{"ledger", "FILE", "現金", "--carry-forward", "--xls"},
         "tlybprintfile.xls",
         {2, 13, 4},
         "次期繰越"},
        {{"ledger", "FILE", "売掛金", "--range", "2004/5/1", "2004/5/31", "--xls"},
         "tlybprintfile.xls",
         {2, 4, 5},
         "売掛金"},
        {{"workbook", "FILE"}, "tlybprintfile.xls", {1, 1, 1}, "テスト商事"},
    };
    // Taken from the test's current directory, against which runReport must resolve "out.xls".
    const std::string target = (std::filesystem::current_path() / "out.xls").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        *log_ = {};
        Arguments arguments = c.arguments;
        // "out.xls" goes straight after the case's arguments, so it is either --xls's value or the
        // workbook's output file.
        for (const char* extra : {"out.xls", "--templates"}) arguments.emplace_back(extra);
        arguments.push_back(templates());

        ASSERT_EQ(run(arguments), kExitSuccess) << err_.str();
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(err_.str(), "");
        // Checked before front() and back() are read.
        ASSERT_FALSE(log_->calls.empty());
        EXPECT_EQ(log_->calls.front(), "open " + (templates_ / c.templateName).string());
        EXPECT_TRUE(contains(log_->calls, "save " + target));
        EXPECT_EQ(log_->calls.back(), "quit");
        EXPECT_EQ(log_->started, 1);
        // Cells are keyed by (sheet, row, column), and a missing key fails before the value is
        // compared.
        const auto cell = log_->cells.find(c.cell);
        ASSERT_NE(cell, log_->cells.end());
        EXPECT_EQ(cell->second, CellValue{c.expected});
    }
}

// A PDF is exported as one call that names the first sheet, the last sheet and the target, with no
// save call and no link call. The ledger's sheet is 2, and the workbook's sheets 2-5 are its four
// accounts behind the index.
TEST_F(WorkbookOutputsTest, PdfHoldsThePagesOfTheSheetsThatPrintingGives) {
    struct Case {
        Arguments arguments;   // the template folder is added
        std::string exported;  // the sheets of the export, "first-last"
    };
    const std::string target = scratch_.file("出力.pdf");
    const std::vector<Case> cases{
        {{"journal", "FILE", "--pdf", target}, "1-1"},
        {{"pl", "FILE", "--pdf", target}, "1-1"},
        {{"bs", "FILE", "--pdf", target}, "1-1"},
        {{"ledger", "FILE", "現金", "--pdf", target}, "2-2"},
        // Every account's sheet behind the index, which stays out.
        {{"workbook", "FILE", target}, "2-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        *log_ = {};
        Arguments arguments = c.arguments;
        arguments.insert(arguments.end(), {"--templates", templates()});
        ASSERT_EQ(run(arguments), kExitSuccess) << err_.str();
        EXPECT_EQ(out_.str(), "");
        EXPECT_TRUE(contains(log_->calls, "pdf " + c.exported + " " + target));
        EXPECT_TRUE(std::none_of(log_->calls.begin(), log_->calls.end(), [](const auto& call) {
            return call.starts_with("save") || call.starts_with("link");
        }));
        EXPECT_EQ(log_->calls.back(), "quit");
        EXPECT_EQ(log_->started, 1);
    }
}

// The index sheet comes first, then one sheet per account. Sheet 1 holds a link for each account
// in A4 to A7, in that order. Sheet 3, which is 売掛金's, shows its name at row 4, column 5 and has a
// 次期繰越 line.
TEST_F(WorkbookOutputsTest, WorkbookHasASheetPerAccountInChartOrderLinkedFromTheIndex) {
    ASSERT_EQ(run({"workbook", "FILE", scratch_.file("元帳.xls"), "--templates", templates(),
                   "--carry-forward"}),
              kExitSuccess)
        << err_.str();
    // The sheets follow chart order, starting with 現金, and the index named 目次 comes before them.
    EXPECT_EQ(log_->sheets, (std::vector<std::string>{"目次", "現金", "売掛金", "売上高", "仕入"}));
    for (const char* link :
         {"link 1 A4 現金", "link 1 A5 売掛金", "link 1 A6 売上高", "link 1 A7 仕入"}) {
        EXPECT_TRUE(contains(log_->calls, link)) << link;
    }
    // --carry-forward reaches every sheet, not only the first.
    EXPECT_EQ(log_->cells[std::make_tuple(3, 4, 5)], CellValue{std::string("売掛金")});
    EXPECT_TRUE(std::any_of(log_->cells.begin(), log_->cells.end(), [](const auto& cell) {
        return std::get<0>(cell.first) == 3 && cell.second == CellValue{std::string("次期繰越")};
    }));
}

TEST_F(WorkbookOutputsTest, TemplatesComeFromTheWorkingDirectoryByDefault) {
    // With the templates folder as the working directory and no --templates, both the template and
    // the relative output file resolve inside it.
    const WorkingDirectory inTemplates(templates_.path());
    for (const Arguments& arguments :
         {Arguments{"bs", "FILE", "--xls", "bs.xls"}, Arguments{"workbook", "FILE", "wb.xls"}}) {
        *log_ = {};
        // The log was reset just above, so front() is this run's first call.
        ASSERT_EQ(run(arguments), kExitSuccess) << err_.str();
        const std::string name = arguments.front() == "bs" ? "bsfile.xls" : "tlybprintfile.xls";
        EXPECT_EQ(log_->calls.front(), "open " + (templates_ / name).string());
        EXPECT_TRUE(contains(log_->calls, "save " + (templates_ / arguments.back()).string()));
    }
}

// Each case fails with exit code 1, one line on stderr and nothing on stdout, and no office
// starts. Missing templates, an unknown account, a bad date and an empty period are all caught
// first. A workbook over a backwards range gets 集計対象がありません.
TEST_F(WorkbookOutputsTest, ReportFailuresAndMissingTemplatesStartNoOffice) {
    const testing::ScratchDirectory empty;
    struct Case {
        Arguments arguments;
        std::string folder;
        std::string message;  // a start of the one line on stderr
    };
    const std::vector<Case> cases{
        {{"pl", "FILE", "--xls", "o.xls"}, empty.path().string(), "ひな形ファイル「plfile.xls」"},
        {{"bs", "FILE", "--xls", "o.xls"}, empty.path().string(), "ひな形ファイル「bsfile.xls」"},
        {{"ledger", "FILE", "現金", "--xls", "o.xls"},
         empty.path().string(),
         "ひな形ファイル「tlybprintfile.xls」"},
        {{"workbook", "FILE", "o.xls"},
         empty.path().string(),
         "ひな形ファイル「tlybprintfile.xls」"},
        {{"ledger", "FILE", "旅費", "--xls", "o.xls"}, templates(), "旅費はリストにありません。"},
        {{"pl", "FILE", "--to-date", "2004/13/1", "--xls", "o.xls"},
         templates(),
         "正しい日付を入力してください。"},
        {{"workbook", "FILE", "o.xls", "--to-date", "2004/2/30"},
         templates(),
         "正しい日付を入力してください。"},
        {{"pl", "FILE", "--range", "2004/6/1", "2004/6/30", "--xls", "o.xls"},
         templates(),
         "集計対象がありません。"},
        {{"workbook", "FILE", "o.xls", "--range", "2004/6/1", "2004/6/30"},
         templates(),
         "集計対象がありません。"},
        {{"workbook", "FILE", "o.xls", "--range", "2004/5/31", "2004/5/1"},
         templates(),
         "集計対象がありません。"},
        {{"workbook", scratch_.file("missing.tlyb"), "o.xls"},
         templates(),
         "ファイルが存在しません。"},
    };
    for (const Case& c : cases) {
        Arguments arguments = c.arguments;
        arguments.insert(arguments.end(), {"--templates", c.folder});
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run(arguments), kExitFailure);
        const std::string err = err_.str();
        EXPECT_TRUE(err.starts_with(c.message)) << err;
        // Exactly one newline, so the message is a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(log_->started, 0);
    }
}

TEST_F(WorkbookOutputsTest, SpreadsheetFailuresAreReportedAndEndTheOffice) {
    // A starter that throws noApplication, as when no office can be started; the message must then
    // name LibreOffice Calc.
    const SpreadsheetStarter noOffice = []() -> std::unique_ptr<SpreadsheetApplication> {
        throw SpreadsheetError(SpreadsheetFailure::noApplication, "");
    };
    const std::vector<std::pair<Arguments, std::string>> runs{
        {{"pl", "FILE", "--xls", "o.xls"}, "save"},
        {{"workbook", "FILE", "o.xls"}, "save"},
        {{"ledger", "FILE", "現金", "--pdf", "o.pdf"}, "pdf"},
        {{"workbook", "FILE", "o.pdf"}, "pdf"},
    };
    for (const auto& [arguments, lastCall] : runs) {
        SCOPED_TRACE(arguments.back());
        Arguments withTemplates = arguments;
        withTemplates.insert(withTemplates.end(), {"--templates", templates()});

        EXPECT_EQ(run(withTemplates, noOffice), kExitFailure);
        EXPECT_NE(err_.str().find("LibreOffice Calc"), std::string::npos) << err_.str();

        // An office that stops answering at the save or the export is ended all the same.
        *log_ = {};
        log_->failAt = lastCall;
        EXPECT_EQ(run(withTemplates), kExitFailure);
        EXPECT_EQ(err_.str(), "表計算ソフトが応答しなくなったため、処理を中止しました。\n");
        EXPECT_TRUE(log_->destroyed);
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(WorkbookOutputsTest, LedgerLongerThanAnXlsSheetIsRefusedBeforeTheOfficeStarts) {
    // One account on both sides of every row gives it two lines a row: more than a sheet holds.
    save(testing::generateLargeLedger({.accounts = 1, .journalRows = 33000}));
    const std::string account = "預金1";
    // 2 × 33,000 = 66,000 lines, against 65,536 rows: ledger --xls fails with that limit in its
    // message, and workbook names the account.
    ASSERT_EQ(run({"ledger", "FILE", account, "--xls", "o.xls", "--templates", templates()}),
              kExitFailure);
    EXPECT_NE(err_.str().find("65,536"), std::string::npos) << err_.str();

    ASSERT_EQ(run({"workbook", "FILE", "o.xls", "--templates", templates()}), kExitFailure);
    EXPECT_NE(err_.str().find("勘定科目「" + account + "」"), std::string::npos) << err_.str();
    // Neither refused run started an office.
    EXPECT_EQ(log_->started, 0);

    // Pages, like paper, have no such limit.
    EXPECT_EQ(run({"ledger", "FILE", account, "--pdf", "o.pdf", "--templates", templates()}),
              kExitSuccess)
        << err_.str();
}

}  // namespace
}  // namespace tallyleaf::cli
