// Every operation of the LibreOffice layer, as it comes back from a saved .xls read in a fresh
// office. One office authors a template and fills it as an output run does; a second one reads
// the result once for all the checks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"

namespace tallyleaf {
namespace {

using testing::ScratchDirectory;

// Sheets of the filled workbook.
constexpr int kCover = 1;
// The copy of 明細 is placed directly after it, so it takes index 3 and pushes 集計 from 3 to 4; every
// check of the formats sheet therefore reads index 4, while fillTemplate writes to it as 3.
constexpr int kDetail = 2;
constexpr int kDetailCopy = 3;
constexpr int kFormats = 4;

// The three line kinds the border cases tell apart: continuous hairline, continuous thin, and
// double (which is built with the hairline weight).
constexpr BorderLine kHair{BorderStyle::continuous, BorderWeight::hairline};
constexpr BorderLine kThin{BorderStyle::continuous, BorderWeight::thin};
constexpr BorderLine kDouble{BorderStyle::doubleLine, BorderWeight::hairline};

// Builds the 10 by 7 block that fillTemplate writes at row 3, column 1; the value checks call it
// again to get the expected values, so both sides always agree.
CellBlock detailRows() {
    // Rows 3..12: what a journal output writes, texts that look like numbers included.
    CellBlock block(10, 7);
    for (int r = 0; r < block.rows; ++r) {
        // The day part is zero-padded to two digits: r = 0 gives 01 and r = 8 gives 09, while r =
        // 9 gives 10 with no padding.
        block.at(r, 0) = std::string("2024/04/") + (r < 9 ? "0" : "") + std::to_string(r + 1);
        block.at(r, 1) = std::string("売上 (現金) ") + std::to_string(r + 1);
        // Lands in sheet column 3, which gets the "#,##0" format; the last row, r = 9, holds
        // 12345670, which the copy test reads back from the original at row 12.
        block.at(r, 2) = 1234567.0 * (r + 1);
        // A text of digits with a leading zero; if it came back as the number 123, the value
        // comparison would fail.
        block.at(r, 3) = std::string("00123");
        // Written as text, so the reader must get the string back and not a computed 2.
        block.at(r, 4) = std::string("=1+1");
        // An empty text, expected to come back equal to the empty string the reader gives for a
        // blank cell.
        block.at(r, 5) = std::string();
        // A negative number that falls under the second section of the format set on column 7
        // (-42.5 down to -51.5).
        block.at(r, 6) = -42.5 - r;
    }
    return block;
}

// Builds the template in a fresh workbook: three named sheets, titles and layout on 明細, and a
// separate print layout on 集計. The checks later expect all of this to survive the fill and the
// save.
void authorTemplate(LibreOfficeApplication& office, const std::string& path) {
    office.newWorkbook();
    office.renameSheet(1, "表紙");
    office.insertSheet(2, "明細");
    office.insertSheet(3, "集計");

    // Only four cells of this 2 by 3 block are set: the title in the first row and three column
    // headings in the second.
    CellBlock titles(2, 3);
    titles.at(0, 0) = std::string("仕訳帳");
    titles.at(1, 0) = std::string("日付");
    titles.at(1, 1) = std::string("摘要");
    titles.at(1, 2) = std::string("金額");
    office.writeValues(kDetail, 1, 1, titles);
    // Only the title cell gets the 14 point bold font, so the heading below it can be checked as
    // not bold.
    office.setFont(kDetail, CellRange::cell(1, 1), 14, true);
    office.setColumnWidth(kDetail, 2, 6000);
    // Title rows 1 to 2 on 明細; the copy made later is expected to keep them.
    office.setPrintLayout(kDetail, 1, 2);
    // Sheet 3 is 集計 at this point; its single title row lets the test tell the per-sheet layouts
    // apart.
    office.setPrintLayout(3, 1, 1);
    office.saveAs(path);
}

// Opens the saved template and applies every operation under test. The order matters: the formats
// sheet is addressed as 3 before the copy moves it, and the copy is made before rows are deleted
// from it, so the original keeps all its rows.
void fillTemplate(LibreOfficeApplication& office, const std::string& templatePath,
                  const std::string& path) {
    office.openTemplate(templatePath);
    // Starts at row 3, below the two title rows, so the block covers rows 3..12 and columns 1..7.
    office.writeValues(kDetail, 3, 1, detailRows());
    // Formats only column 3; column 2 stays unformatted and must read back as "General".
    office.setNumberFormat(kDetail, CellRange::rows(3, 12, 3, 3), "#,##0");
    office.setNumberFormat(kDetail, CellRange::rows(3, 12, 7, 7), "#,##0;\"△\"#,##0");

    // Puts a link to sheet 明細 on the cover at row 2, column 2; cell (2, 3) next to it gets none
    // and serves as the contrast.
    office.linkToSheet(kCover, 2, 2, "明細");

    const int formats = 3;  // 集計, before the copy moves it to 4
    // Each block of rows below, with a blank row between blocks, tests one case, so edges of
    // neighbouring cases never touch.
    office.setBorders(formats, CellRange::rows(2, 4, 2, 4), BorderEdges::all, kThin);
    office.setBorders(formats, CellRange::rows(6, 8, 2, 4), BorderEdges::all, kHair);
    office.setBorders(formats, CellRange::rows(10, 12, 2, 4), BorderEdges::all, kDouble);
    office.setBorders(formats, CellRange::rows(14, 16, 2, 4), BorderEdges::top, kThin);
    office.setBorders(formats, CellRange::rows(18, 20, 2, 4), BorderEdges::bottom, kDouble);
    // One edge over existing lines replaces that edge only.
    office.setBorders(formats, CellRange::rows(24, 26, 2, 4), BorderEdges::all, kThin);
    // Only the bottom edge of the bottom row becomes double; the thin lines set just before stay
    // on every other edge.
    office.setBorders(formats, CellRange::rows(24, 26, 2, 4), BorderEdges::bottom, kDouble);
    // Merges columns 2..4 of row 28; column 5 and row 29 stay outside the merge.
    office.merge(formats, CellRange::rows(28, 28, 2, 4));
    office.setHorizontalAlignment(formats, CellRange::cell(30, 2),
                                  HorizontalAlignment::distributed);
    office.setHorizontalAlignment(formats, CellRange::cell(30, 3), HorizontalAlignment::center);
    office.setVerticalAlignment(formats, CellRange::cell(30, 4), VerticalAlignment::center);
    office.setShrinkToFit(formats, CellRange::cell(31, 2));
    office.setIndent(formats, CellRange::cell(31, 3));
    // Many rectangles in one call, some touching: each still gets its own edges only.
    office.setBordersEach(formats,
                          {CellRange::rows(33, 34, 2, 3), CellRange::rows(35, 35, 2, 3),
                           CellRange::rows(37, 37, 2, 2)},
                          BorderEdges::bottom, kDouble);
    // A single cell and a two-row column start on the same row, so both get a top line there, but
    // row 40 gets none.
    office.setBordersEach(formats, {CellRange::cell(39, 2), CellRange::rows(39, 40, 3, 3)},
                          BorderEdges::top, kThin);
    // The two rectangles are separated by column 4, which must stay without any line.
    office.setBordersEach(formats, {CellRange::rows(42, 43, 2, 3), CellRange::cell(42, 5)},
                          BorderEdges::all, kHair);

    // The copy goes to index 3, right after 明細.
    office.copySheetAfterItself(kDetail);
    // At index 3 the new sheet sits between 明細 and 集計.
    office.renameSheet(kDetailCopy, "明細2");
    // Lines below the last value go as well.
    office.setBorders(kDetailCopy, CellRange::rows(15, 15, 2, 3), BorderEdges::all, kThin);
    // Deletes from row 8 onward, which removes data rows 8..12 and also the line drawn on row 15;
    // rows 1..7 must stay equal to the original.
    office.deleteRowsFrom(kDetailCopy, 8);
    // A second file, so the template stays as authored.
    office.saveAs(path);
}

// Builds and saves the workbook once for the whole suite; every test then queries the same reading
// office, which holds the saved file open.
class OfficeRoundTripTest : public ::testing::Test {
protected:
    // Any exception thrown here leaves reader_ empty, and SetUp then skips each test.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<ScratchDirectory>();
        const std::string templatePath = (*folder_ / "template.xls").string();
        const std::string filledPath = (*folder_ / "filled.xls").string();
        {
            // Because the writer lives only inside this block, its office has quit and been
            // released before the reader starts; the reader therefore sees only what was saved to
            // the file.
            const auto writer = testing::startOffice();
            authorTemplate(*writer, templatePath);
            fillTemplate(*writer, templatePath, filledPath);
            writer->quit();
        }
        // A fresh office, so no state from the writer can stand in for what the file holds.
        reader_ = testing::startOffice();
        reader_->openTemplate(filledPath);
    }
    // The reading office is released before the scratch folder holding the workbook it opened is
    // removed.
    static void TearDownTestSuite() {
        reader_.reset();
        folder_.reset();
    }
    void SetUp() override {
        // A failure while setting up the suite has been reported already.
        if (!reader_) GTEST_SKIP() << "the workbook could not be made";
    }

    // Only valid after SetUp has not skipped, that is, when reader_ is set.
    static LibreOfficeApplication& reader() { return *reader_; }

    static std::unique_ptr<ScratchDirectory> folder_;
    static std::unique_ptr<LibreOfficeApplication> reader_;
};

std::unique_ptr<ScratchDirectory> OfficeRoundTripTest::folder_;
std::unique_ptr<LibreOfficeApplication> OfficeRoundTripTest::reader_;

// Checks that there are four sheets in tab order: the cover, the original, the copy inserted after
// it, and 集計 moved to the end.
TEST_F(OfficeRoundTripTest, SheetsAreCopiedAndNamedInTabOrder) {
    ASSERT_EQ(reader().sheetCount(), 4);
    EXPECT_EQ(reader().sheetName(kCover), "表紙");
    EXPECT_EQ(reader().sheetName(kDetail), "明細");
    EXPECT_EQ(reader().sheetName(kDetailCopy), "明細2");
    EXPECT_EQ(reader().sheetName(kFormats), "集計");
}

// Compares the saved values with a freshly built block cell by cell. It also checks that the
// template's title survived the fill and that row 13, the row after the last written one, reads as
// an empty text.
TEST_F(OfficeRoundTripTest, TextsStayTextsAndNumbersStayNumbers) {
    const CellBlock expected = detailRows();
    const CellBlock actual = reader().readValues(kDetail, CellRange::rows(3, 12, 1, 7));
    // Asserted first so that the index loop below stays within both vectors.
    ASSERT_EQ(actual.cells.size(), expected.cells.size());
    for (std::size_t i = 0; i < expected.cells.size(); ++i) {
        // The index in the message shows which cell differs.
        EXPECT_EQ(actual.cells[i], expected.cells[i]) << "cell " << i;
    }
    EXPECT_EQ(reader().readValue(kDetail, 1, 1), CellValue(std::string("仕訳帳")));
    EXPECT_EQ(reader().readValue(kDetail, 13, 1), CellValue(std::string()));
}

TEST_F(OfficeRoundTripTest, NumberFormatsSurvive) {
    EXPECT_EQ(reader().cellFormat(kDetail, 3, 3).numberFormat, "#,##0");
    // A one-character literal may come back escaped instead of quoted: the same format.
    const std::string triangle = reader().cellFormat(kDetail, 12, 7).numberFormat;
    EXPECT_TRUE(triangle == "#,##0;\"△\"#,##0" || triangle == "#,##0;\\△#,##0") << triangle;
    // Column 2 of the same row was never formatted; this shows that the default comes back there
    // rather than the format of a neighbouring column.
    EXPECT_EQ(reader().cellFormat(kDetail, 3, 2).numberFormat, "General");
}

// One expected cell of the formats sheet: for each edge, either the line kind that must be there
// or nothing.
struct BorderCase {
    const char* name;
    int row;
    int column;
    std::optional<BorderLine> top, bottom, left, right;  // empty: no line
};

// Turns the expectation into what cellFormat reports: a line marked present with its kind, or a
// default CellBorderLine for no line.
CellBorderLine lineOf(const std::optional<BorderLine>& line) {
    return line ? CellBorderLine{true, *line} : CellBorderLine{};
}

TEST_F(OfficeRoundTripTest, BordersSurviveWithTheirKind) {
    // Taken together, the cases show that an all-edges call lines every cell of its area,
    // including the inner ones, while a top or bottom call lines only the outer row. They also
    // show that no neighbour outside an area reports a line on the shared edge, and that
    // rectangles given in one call never pass edges to each other.
    const std::vector<BorderCase> cases{
        {"all thin, corner", 2, 2, kThin, kThin, kThin, kThin},
        {"all thin, inside", 3, 3, kThin, kThin, kThin, kThin},
        {"all hairline", 7, 4, kHair, kHair, kHair, kHair},
        {"all double", 12, 2, kDouble, kDouble, kDouble, kDouble},
        {"right of a bordered area", 3, 5, {}, {}, {}, {}},
        {"top only, first row", 14, 3, kThin, {}, {}, {}},
        {"top only, inner row", 15, 3, {}, {}, {}, {}},
        {"bottom only, last row", 20, 4, {}, kDouble, {}, {}},
        {"bottom only, first row", 18, 4, {}, {}, {}, {}},
        {"bottom over all, last row", 26, 2, kThin, kDouble, kThin, kThin},
        {"bottom over all, first row", 24, 3, kThin, kThin, kThin, kThin},
        {"each bottom, inner row", 33, 2, {}, {}, {}, {}},
        {"each bottom, last row", 34, 3, {}, kDouble, {}, {}},
        {"each bottom, touching rectangle", 35, 2, {}, kDouble, {}, {}},
        {"each bottom, single cell", 37, 2, {}, kDouble, {}, {}},
        {"each bottom, beside", 37, 3, {}, {}, {}, {}},
        {"each top, single cell", 39, 2, kThin, {}, {}, {}},
        {"each top, touching rectangle", 39, 3, kThin, {}, {}, {}},
        {"each top, second row", 40, 3, {}, {}, {}, {}},
        {"each all, corner", 43, 3, kHair, kHair, kHair, kHair},
        {"each all, inside", 42, 2, kHair, kHair, kHair, kHair},
        {"each all, single cell", 42, 5, kHair, kHair, kHair, kHair},
        {"each all, between", 42, 4, {}, {}, {}, {}},
    };
    // Each edge is compared on its own, with the case name in the message, so one failing edge
    // does not hide the others.
    for (const auto& c : cases) {
        const CellFormat format = reader().cellFormat(kFormats, c.row, c.column);
        EXPECT_EQ(format.top, lineOf(c.top)) << c.name;
        EXPECT_EQ(format.bottom, lineOf(c.bottom)) << c.name;
        EXPECT_EQ(format.left, lineOf(c.left)) << c.name;
        EXPECT_EQ(format.right, lineOf(c.right)) << c.name;
    }
}

// Checks the merged row 28 at both ends, and a cell beside it and one below it. It then checks
// each alignment cell, and an untouched cell (31, 5) for which every flag must be off.
TEST_F(OfficeRoundTripTest, MergeAlignmentShrinkAndIndentSurvive) {
    EXPECT_TRUE(reader().cellFormat(kFormats, 28, 2).merged);
    EXPECT_TRUE(reader().cellFormat(kFormats, 28, 4).merged);
    // Column 5 lies just past the merged columns 2..4.
    EXPECT_FALSE(reader().cellFormat(kFormats, 28, 5).merged);
    EXPECT_FALSE(reader().cellFormat(kFormats, 29, 3).merged);

    const CellFormat distributed = reader().cellFormat(kFormats, 30, 2);
    EXPECT_TRUE(distributed.horizontallyDistributed);
    // Distributed and centered are separate flags; each cell must have only the one that was set.
    EXPECT_FALSE(distributed.horizontallyCentered);
    const CellFormat centered = reader().cellFormat(kFormats, 30, 3);
    EXPECT_TRUE(centered.horizontallyCentered);
    EXPECT_FALSE(centered.horizontallyDistributed);
    EXPECT_TRUE(reader().cellFormat(kFormats, 30, 4).verticallyCentered);
    EXPECT_TRUE(reader().cellFormat(kFormats, 31, 2).shrinkToFit);
    EXPECT_GT(reader().cellFormat(kFormats, 31, 3).indent, 0);

    const CellFormat plain = reader().cellFormat(kFormats, 31, 5);
    EXPECT_FALSE(plain.merged || plain.shrinkToFit || plain.horizontallyCentered ||
                 plain.horizontallyDistributed || plain.verticallyCentered);
    EXPECT_EQ(plain.indent, 0);
}

// The link's target names the sheet and cell A1 of it; the cell shows the sheet name as its value.
TEST_F(OfficeRoundTripTest, LinkPointsToTheSheetAndShowsItsName) {
    EXPECT_EQ(reader().cellFormat(kCover, 2, 2).linkTarget, "#明細.A1");
    EXPECT_EQ(reader().readValue(kCover, 2, 2), CellValue(std::string("明細")));
    // The cell beside the link has no target, read as an empty string.
    EXPECT_EQ(reader().cellFormat(kCover, 2, 3).linkTarget, "");
}

// Checks that rows 1..7 of the copy equal those of the original, values and number format both. It
// also checks that rows 8..20 of the copy hold neither values nor top or bottom lines, which
// covers the line drawn on row 15 after the last value.
TEST_F(OfficeRoundTripTest, CopyKeepsTheContentAndDeletedRowsAreEmpty) {
    const CellBlock kept = reader().readValues(kDetailCopy, CellRange::rows(1, 7, 1, 7));
    const CellBlock original = reader().readValues(kDetail, CellRange::rows(1, 7, 1, 7));
    EXPECT_EQ(kept.cells, original.cells);
    EXPECT_EQ(reader().cellFormat(kDetailCopy, 3, 3).numberFormat, "#,##0");

    const CellBlock deleted = reader().readValues(kDetailCopy, CellRange::rows(8, 20, 1, 7));
    for (const auto& value : deleted.cells) EXPECT_EQ(value, CellValue(std::string()));
    // Column 2 is one of the two columns the row 15 line was drawn on.
    for (int row = 8; row <= 20; ++row) {
        const CellFormat emptied = reader().cellFormat(kDetailCopy, row, 2);
        EXPECT_FALSE(emptied.top.present || emptied.bottom.present) << row;
    }
    // The original keeps all its rows.
    EXPECT_EQ(reader().readValue(kDetail, 12, 3), CellValue(1234567.0 * 10));
}

// Checks that what authorTemplate set on 明細 is still there after fillTemplate and the reload:
// column width, title font and print layout. The other two sheets each keep their own title rows.
TEST_F(OfficeRoundTripTest, AuthoredLayoutSurvivesTheTemplateAndTheFill) {
    // .xls keeps widths in 1/256 of a character: close, not exact.
    EXPECT_NEAR(reader().columnWidth(kDetail, 2), 6000, 100);
    const CellFormat title = reader().cellFormat(kDetail, 1, 1);
    EXPECT_DOUBLE_EQ(title.fontHeight, 14);
    EXPECT_TRUE(title.bold);
    // The heading row below the title must not have taken on the bold font.
    EXPECT_FALSE(reader().cellFormat(kDetail, 2, 1).bold);

    const PrintLayout detail = reader().printLayout(kDetail);
    EXPECT_NEAR(detail.paperWidth, 21000, 10);
    EXPECT_NEAR(detail.paperHeight, 29700, 10);
    EXPECT_FALSE(detail.landscape);
    EXPECT_FALSE(detail.header);
    EXPECT_FALSE(detail.footer);
    EXPECT_EQ(detail.pagesWide, 1);
    EXPECT_EQ(detail.pagesTall, 0);
    EXPECT_EQ(detail.firstTitleRow, 1);
    EXPECT_EQ(detail.lastTitleRow, 2);
    // Each sheet keeps a layout of its own.
    EXPECT_EQ(reader().printLayout(kFormats).lastTitleRow, 1);
    // The copy carries over the original's title rows 1..2.
    EXPECT_EQ(reader().printLayout(kDetailCopy).lastTitleRow, 2);
}

}  // namespace
}  // namespace tallyleaf
