/*
 * Tests the statement sheets. fillIncomeStatementSheet and fillBalanceSheetSheet write a
 * statement's company, caption and window lines into a spreadsheet. incomeStatementSheetFill and
 * balanceSheetSheetFill wrap that into a SheetFill, which runSheetOutput plays against a
 * spreadsheet it starts. Cells are read back from a RecordingSpreadsheet log, and formatting is
 * compared as the sorted list of non-write calls, so only the resulting look is pinned, not the
 * order of calls. Whole amounts in the lines must arrive as numbers, and everything else as text.
 */
#include "reports/statement_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using Calls = std::vector<std::string>;
using Row = std::vector<CellValue>;

// Wraps a literal as a text cell, so expected rows can mix texts with numbers.
CellValue text(const char* value) { return std::string(value); }

// Reads a cell of the statement sheet; a cell never written gives the marker <unwritten>, so a
// failure shows it plainly.
CellValue cellAt(const RecordingSpreadsheet::Log& log, int row, int column) {
    auto found = log.cells.find({kStatementSheet, row, column});
    return found == log.cells.end() ? CellValue{std::string("<unwritten>")} : found->second;
}

// Every call but the writes, sorted: what the sheet looks like, whatever the order.
Calls formattingOf(const RecordingSpreadsheet::Log& log) {
    Calls calls;
    std::copy_if(log.calls.begin(), log.calls.end(), std::back_inserter(calls),
                 [](const std::string& call) { return !call.starts_with("write"); });
    std::sort(calls.begin(), calls.end());
    return calls;
}

// Compares each expected row with the sheet from kStatementFirstRow down, starting at column A.
// Cells past a row's size are not checked.
void expectRows(const RecordingSpreadsheet::Log& log, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = kStatementFirstRow + static_cast<int>(i);
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            const int column = static_cast<int>(c) + 1;
            EXPECT_EQ(cellAt(log, row, column), rows[i][c])
                << "row " << row << " column " << column;
        }
    }
}

// Four window columns; 1,234,567, -500 and 1,234,067 are whole amounts and must become numbers.
IncomeStatement incomeStatement() {
    return {"自2004/04/01至2005/03/31（単位：円）",
            {
                {"売上高", "", "", ""},
                {"", "売上", "1,234,567", ""},
                {"", "雑収入", "-500", "1,234,067"},
                {"", "", "", ""},
                {"当期純利益", "", "", "12.5"},  // no whole amount: stays a text
            }};
}

// Six window columns; the section headings 資産の部 and 負債の部 stand alone on their lines.
BalanceSheet balanceSheet() {
    return {"2005/03/31現在",
            {
                {"資産の部", "", "", "", "", ""},
                {"", "流動資産", "", "現金", "100,000", ""},
                {"", "", "流動資産合計", "", "", "100,000"},
                {"", "", "", "", "", ""},
                {"負債の部", "", "", "", "", ""},
                {"", "", "", "当期利益", "-2,000", ""},
            }};
}

TEST(StatementSheets, IncomeStatementLinesAsTextsAndNumbers) {
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    fillIncomeStatementSheet(sheet, incomeStatement(), "株式会社テスト商会");

    // Row 4 carries the company in A and the caption in C.
    EXPECT_EQ(cellAt(*log, 4, 1), text("株式会社テスト商会"));
    EXPECT_EQ(cellAt(*log, 4, 3), text("自2004/04/01至2005/03/31（単位：円）"));
    expectRows(*log, {
                         {text("売上高"), text(""), text(""), text("")},
                         {text(""), text("売上"), 1234567.0, text("")},
                         {text(""), text("雑収入"), -500.0, 1234067.0},
                         {text(""), text(""), text(""), text("")},
                         {text("当期純利益"), text(""), text(""), text("12.5")},
                     });
    // Five lines fill rows 6 to 10; nothing is written below them or past column D.
    EXPECT_EQ(cellAt(*log, 11, 1), text("<unwritten>"));
    EXPECT_EQ(cellAt(*log, 6, 5), text("<unwritten>"));
    // Hairline borders around the lines, the amount format on columns C and D, and shrink-to-fit
    // on the company cell.
    EXPECT_EQ(formattingOf(*log), (Calls{"borders 1 A6:D10 all continuous hairline",
                                         "format 1 C6:D10 #,##0", "shrink 1 A4"}));
}

TEST(StatementSheets, BalanceSheetSectionsAreOneCentredCellAcross) {
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    fillBalanceSheetSheet(sheet, balanceSheet(), "株式会社テスト商会");

    EXPECT_EQ(cellAt(*log, 4, 1), text("株式会社テスト商会"));
    EXPECT_EQ(cellAt(*log, 4, 4), text("2005/03/31現在"));
    // The window's first column (the section) and the rest share A: a section line has only it.
    expectRows(*log, {
                         {text("資産の部"), text(""), text(""), text(""), text("")},
                         {text("流動資産"), text(""), text("現金"), 100000.0, text("")},
                         {text(""), text("流動資産合計"), text(""), text(""), 100000.0},
                         {text(""), text(""), text(""), text(""), text("")},
                         {text("負債の部"), text(""), text(""), text(""), text("")},
                         {text(""), text(""), text("当期利益"), -2000.0, text("")},
                     });
    // Only five sheet columns are used, so F stays unwritten.
    EXPECT_EQ(cellAt(*log, 6, 6), text("<unwritten>"));
    EXPECT_EQ(formattingOf(*log),
              (Calls{"borders 1 A6:E11 all continuous hairline", "format 1 D6:E11 #,##0",
                     "halign 1 A10:E10 center", "halign 1 A6:E6 center", "merge 1 A10:E10",
                     "merge 1 A6:E6", "shrink 1 A4"}));
}

TEST(StatementSheets, NoLinesWritesOnlyTheHeader) {
    auto log = std::make_shared<RecordingSpreadsheet::Log>();
    RecordingSpreadsheet sheet(log);
    // With no lines the header is still written, and the only formatting is the shrink on the
    // company cell.
    fillIncomeStatementSheet(sheet, {"自至", {}}, "会社");
    EXPECT_EQ(formattingOf(*log), (Calls{"shrink 1 A4"}));
    EXPECT_EQ(cellAt(*log, 4, 3), text("自至"));
    EXPECT_EQ(cellAt(*log, 6, 1), text("<unwritten>"));

    // Clears the shared log so the balance sheet's calls are checked on their own.
    log->calls.clear();
    log->cells.clear();
    fillBalanceSheetSheet(sheet, {"現在", {}}, "会社");
    EXPECT_EQ(formattingOf(*log), (Calls{"shrink 1 A4"}));
    EXPECT_EQ(cellAt(*log, 4, 4), text("現在"));
    EXPECT_EQ(cellAt(*log, 6, 1), text("<unwritten>"));
}

// Puts both statement templates into the scratch folder before each test. The log is shared with
// every spreadsheet that runSheetOutput starts.
class StatementRun : public ::testing::Test {
protected:
    void SetUp() override {
        writeTemplateStandIn(scratch_ / "plfile.xls");
        writeTemplateStandIn(scratch_ / "bsfile.xls");
    }

    testing::ScratchDirectory scratch_;
    std::shared_ptr<RecordingSpreadsheet::Log> log_ = std::make_shared<RecordingSpreadsheet::Log>();
};

TEST_F(StatementRun, EachStatementFillsItsOwnTemplateAndSaves) {
    struct Case {
        const char* name;
        SheetFill fill;
        std::string templateName;
        int lastRow;
        std::string lines;
    };
    // lastRow counts from row 6: five income lines end on row 10 and six balance lines on row 11,
    // each written as one range.
    const std::vector<Case> cases{
        {"income statement",
         incomeStatementSheetFill(incomeStatement(), "会社", scratch_.path().string()),
         "plfile.xls", 10, "write 1 A6:D10"},
        {"balance sheet", balanceSheetSheetFill(balanceSheet(), "会社", scratch_.path().string()),
         "bsfile.xls", 11, "write 1 A6:E11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->calls.clear();
        EXPECT_EQ(c.fill.sheet, 1);
        EXPECT_EQ(c.fill.lastRow, c.lastRow);
        // The run opens the template first and ends with save, then quit.
        runSheetOutput(RecordingSpreadsheet::starter(log_), c.fill, SaveTo{"/out/x.xls"});
        ASSERT_GE(log_->calls.size(), 3u);
        EXPECT_EQ(log_->calls.front(), "open " + scratch_.file(c.templateName));
        EXPECT_NE(std::find(log_->calls.begin(), log_->calls.end(), c.lines), log_->calls.end());
        EXPECT_EQ(log_->calls[log_->calls.size() - 2], "save /out/x.xls");
        EXPECT_EQ(log_->calls.back(), "quit");
    }
}

TEST_F(StatementRun, MissingTemplateIsFoundBeforeTheRun) {
    std::filesystem::remove(scratch_ / "bsfile.xls");
    try {
        // The template is looked up when the fill is built, so the error comes out of the fill
        // itself, naming the missing file's full path.
        balanceSheetSheetFill(balanceSheet(), "会社", scratch_.path().string());
        FAIL() << "expected templateMissing";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::templateMissing);
        EXPECT_EQ(error.subject(), scratch_.file("bsfile.xls"));
    }
}

}  // namespace
}  // namespace tallyleaf
