/*
 * Tests the ledger window, which shows one account's lines in a six-column table fed by setLines
 * after showAccount names the account. Calling showAccount again empties the table, and closing by
 * button or Escape clears both the lines and the name. The tests check headings, alignments and
 * widths, which are given in twips and converted with the window's logical DPI. They also check
 * that columns widen for long content but never shrink below their twips, that report() returns
 * what is shown, and that fifty thousand rows load as a model.
 */
#include "windows/reports/ledger_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/support/cell_tips.h"
#include "tests/support/qt_text.h"
#include "tests/support/window_test_support.h"

namespace tallyleaf::testing {
namespace {

// The rows are: opening balance, one sale, carry to next month and a totals row. Row 1 is the one
// read for alignments and copied to fill the large test.
const std::vector<LedgerLine> kCashLines = {
    {"", "", "前期繰越", "300,000", "", "300,000"},
    {"2004/04/05", "売上", "店頭売上", "120,000", "", "420,000"},
    {"2004/04/30", "", "次月繰越", "", "420,000", ""},
    {"", "", "", "420,000", "420,000", ""},
};

class LedgerWindowTest : public ::testing::Test {
protected:
    // The view is looked up by object name on each call rather than cached.
    QTableView* list() const { return child<QTableView>(window, "ListView1"); }
    QString cell(int row, int column) const {
        return list()->model()->index(row, column).data().toString();
    }

    LedgerWindow window;
};

TEST_F(LedgerWindowTest, ShowsSixColumnsWithTheirAlignmentsAndWidths) {
    EXPECT_EQ(window.objectName(), "Form6");
    EXPECT_EQ(window.windowTitle(), q("集計結果"));
    struct Column {
        const char* heading;
        Qt::Alignment alignment;
        int twips;
    };
    const Column columns[] = {{"日付", Qt::AlignLeft, 1400},  {"相手科目", Qt::AlignHCenter, 1400},
                              {"適用", Qt::AlignLeft, 3000},  {"借方", Qt::AlignRight, 1300},
                              {"貸方", Qt::AlignRight, 1300}, {"残高", Qt::AlignRight, 1300}};
    const QAbstractItemModel* model = list()->model();
    // Lines are loaded first because alignment is read from row 1's cell data, which needs at
    // least two rows.
    window.setLines(kCashLines);
    ASSERT_EQ(model->columnCount(), static_cast<int>(std::size(columns)));
    for (int i = 0; i < model->columnCount(); ++i) {
        const Column& c = columns[i];
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), q(c.heading));
        const int alignment = model->index(1, i).data(Qt::TextAlignmentRole).toInt();
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, static_cast<int>(c.alignment));
        // Twips are 1/1440 inch. For example, 1400 twips at 96 DPI gives 1400*96/1440 = 93, since
        // integer division drops the 0.33. Likewise 3000 twips gives 200.
        EXPECT_EQ(list()->columnWidth(i), c.twips * window.logicalDpiX() / 1440);
    }
    EXPECT_FALSE(list()->isSortingEnabled());
}

TEST_F(LedgerWindowTest, ShowsTheAccountAndItsLinesAndEmptiesOnTheNextRun) {
    window.showAccount(q("現金"));
    window.setLines(kCashLines);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(child<QLabel>(window, "frameCaption")->text(), q("現金"));
    ASSERT_EQ(list()->model()->rowCount(), 4);
    EXPECT_EQ(cell(1, 0), "2004/04/05");
    EXPECT_EQ(cell(1, 1), q("売上"));
    EXPECT_EQ(cell(2, 2), q("次月繰越"));
    EXPECT_EQ(cell(3, 4), "420,000");

    // Showing another account keeps the new name but drops the previous lines until setLines is
    // called again.
    window.showAccount(q("売上"));
    EXPECT_EQ(window.accountName(), q("売上"));
    EXPECT_EQ(list()->model()->rowCount(), 0);
}

TEST_F(LedgerWindowTest, ClosingUnloadsTheLines) {
    // Both ways of closing run on the same window. Each pass shows an account again first.
    for (const char* how : {"Command1", "escape"}) {
        SCOPED_TRACE(how);
        window.showAccount(q("現金"));
        window.setLines(kCashLines);
        if (std::string(how) == "escape") {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else {
            press(window, how);
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.lines().empty());
        EXPECT_EQ(window.accountName(), "");
    }
}

// The ledger outputs print the account and lines the window holds: those it shows.
TEST_F(LedgerWindowTest, HoldsTheLedgerItShows) {
    window.showAccount(q("現金"));
    window.setLines(kCashLines);
    // std::get throws if report() holds another alternative, which fails the test.
    EXPECT_EQ(std::get<AccountLedgerReport>(window.report()),
              (AccountLedgerReport{"現金", kCashLines}));

    window.showAccount(q("売上"));
    EXPECT_EQ(std::get<AccountLedgerReport>(window.report()), (AccountLedgerReport{"売上", {}}));

    window.setLines(kCashLines);
    // After closing, the report carries an empty name and no lines.
    press(window, "Command1");
    EXPECT_EQ(std::get<AccountLedgerReport>(window.report()), (AccountLedgerReport{"", {}}));
}

TEST_F(LedgerWindowTest, ClosesOnEnterAndOffersTheSpreadsheetButtons) {
    window.showAccount(q("現金"));
    expectFixedFrame(window);
    EXPECT_EQ(defaultButton(window), q("閉じる(&C)"));
    EXPECT_EQ(child<QPushButton>(window, "Command2")->text(), q("Excelで印刷(&P)"));
    EXPECT_EQ(child<QPushButton>(window, "Command3")->text(), q("Excelで保存(&S)"));
}

TEST_F(LedgerWindowTest, ColumnsWidenForLongNamesAndAmountsButNeverBelowTheirTwips) {
    const int twips[] = {1400, 1400, 3000, 1300, 1300, 1300};
    // partWidth is the minimum each column may have, the same conversion as in the width test
    // above.
    const auto partWidth = [&](int column) { return twips[column] * window.logicalDpiX() / 1440; };
    const std::vector<LedgerLine> wide = {
        {"", "", "前期繰越", "", "", "0"},
        {"2004/04/05", "退職給付引当金", "取崩", "100,000,000,000", "", "-100,000,000,000"},
        {"2004/04/06", "繰越利益剰余金", "振替", "", "100,000,000,000", "0"},
    };
    window.showAccount(q("現金"));
    window.setLines(wide);

    const QFontMetrics metrics = list()->fontMetrics();
    // Strictly greater: the column leaves room beyond the text's own advance.
    EXPECT_GT(list()->columnWidth(1), metrics.horizontalAdvance(q("退職給付引当金")));
    EXPECT_GT(list()->columnWidth(5), metrics.horizontalAdvance(q("-100,000,000,000")));
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(list()->columnWidth(column), partWidth(column));
        for (int row = 0; row < static_cast<int>(wide.size()); ++row) {
            // Once the columns have widened, every cell's tip must be empty.
            EXPECT_EQ(tipOfCell(*list(), list()->model()->index(row, column)), "") << row;
        }
    }
    // The window grows with its list, so that every column stays in view.
    EXPECT_GE(window.width(), list()->width());

    // Reloading ordinary lines shrinks every column back to exactly its minimum, so widths grown
    // in an earlier run do not persist.
    window.showAccount(q("現金"));
    window.setLines(kCashLines);
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(list()->columnWidth(column), partWidth(column)) << column;
    }
}

// A book's worth of lines shows at once and stays a model, not one widget per line.
TEST_F(LedgerWindowTest, HoldsManyThousandLines) {
    // All rows are copies of row 1, so reading the last row's balance confirms that every row was
    // loaded.
    std::vector<LedgerLine> many(50'000, kCashLines[1]);
    window.showAccount(q("現金"));
    window.setLines(many);
    EXPECT_EQ(list()->model()->rowCount(), 50'000);
    EXPECT_EQ(cell(49'999, 5), "420,000");
}

}  // namespace
}  // namespace tallyleaf::testing
