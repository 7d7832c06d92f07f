/*
 * Checks that the four report windows share their layout, filling and closing behaviour, driven by
 * a table of WindowCase entries. Each entry gives a factory, a fill callback and the headings,
 * alignments, captions and sample cells expected. The first three tests loop over that table, so
 * each runs once per window with its form name as the trace. The last test covers what only the
 * trial balance window does: bold heading and total rows, and a message that appears when the
 * totals disagree.
 */
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/ledger_builder.h"
#include "tests/support/qt_text.h"
#include "tests/support/window_test_support.h"
#include "windows/reports/balance_sheet_window.h"
#include "windows/reports/consumption_tax_window.h"
#include "windows/reports/income_statement_window.h"
#include "windows/reports/trial_balance_window.h"

namespace tallyleaf::testing {
namespace {

// Three rows: a section heading, one account line and a blank line. The filled window therefore
// shows 3 rows, with "売上高" at (0,0) and "売上" at (1,1).
const IncomeStatement kStatement{
    "自2004/04/05至2004/05/31（単位：円）",
    {{"売上高", "", "", ""}, {"", "売上", "320,000", "320,000"}, {"", "", "", ""}}};

// The rows nest a heading, a subheading and then an account in column 3, which is why this
// window's case checks row 2, column 3.
const BalanceSheet kSheet{"2004/05/31現在",
                          {{"資産の部", "", "", "", "", ""},
                           {"", "流動資産", "", "", "", ""},
                           {"", "", "", "現金", "420,000", "420,000"}}};

// The rows are tagged heading, account and grand total, which the bold test reads by row. The
// final empty braces are a check that reports nothing, so no message shows until the trial balance
// test edits it.
const TrialBalance kTrialBalance{
    "自2004/04/05至2004/05/31（単位：円）",
    {{TrialBalanceLine::heading, "資産", "", "", "", "", ""},
     {TrialBalanceLine::account, "", "現金", "520,000", "100,000", "420,000", ""},
     {TrialBalanceLine::grandTotal, "合計", "", "520,000", "520,000", "420,000", "420,000"}},
    {}};

// Runs the registered consumption-tax computation on the shared test ledger with default options.
// std::get throws if compute yields anything but a ComputedReport, which fails the test.
ComputedReport consumptionTaxOfTheShop() {
    const LedgerDocument book = consumptionTaxLedger();
    return std::get<ComputedReport>(reportEntry(ReportKind::consumptionTax).compute(book, {}));
}

// One window under test. Headings and alignments are indexed by column, so each must hold exactly
// as many entries as the model has columns.
struct WindowCase {
    const char* formName;
    const char* title;
    const char* initialCaption;
    std::vector<const char*> headings;
    std::vector<Qt::Alignment> alignments;
    std::function<std::unique_ptr<ReportWindow>()> make;
    // Must cast to the same concrete type that make builds, since the cast is unchecked.
    std::function<void(ReportWindow&)> fill;  // with the rows above
    int filledRows;
    const char* filledCaption;
    const char* firstCell;
    // A second cell to check after filling, placed on an account line rather than a heading, e.g.
    // row 18, column 3 for the consumption tax window's last line.
    int accountRow;
    int accountColumn;
    const char* account;
};

// Built anew on each call, so every test gets its own closures and window factories.
std::vector<WindowCase> windowCases() {
    return {
        {"Form9",
         "損益計算書",
         "2004/04/01-2005/03/31",
         {"項目", "科目", "金額", "合計"},
         {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight},
         [] { return std::make_unique<IncomeStatementWindow>(); },
         [](ReportWindow& w) { static_cast<IncomeStatementWindow&>(w).setStatement(kStatement); },
         3,
         "自2004/04/05至2004/05/31（単位：円）",
         "売上高",
         1,
         1,
         "売上"},
        {"Form10",
         "貸借対照表",
         "Frame1",
         {"項目", "項目", "項目2", "科目", "金額", "合計"},
         {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
          Qt::AlignRight},
         [] { return std::make_unique<BalanceSheetWindow>(); },
         [](ReportWindow& w) { static_cast<BalanceSheetWindow&>(w).setSheet(kSheet); },
         3,
         "2004/05/31現在",
         "資産の部",
         2,
         3,
         "現金"},
        {"TrialBalanceWindow",
         "合計残高試算表",
         "合計残高試算表",
         {"区分", "科目", "借方合計", "貸方合計", "借方残高", "貸方残高"},
         {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
          Qt::AlignRight},
         [] { return std::make_unique<TrialBalanceWindow>(); },
         [](ReportWindow& w) {
             static_cast<TrialBalanceWindow&>(w).setTrialBalance(kTrialBalance);
         },
         3,
         "自2004/04/05至2004/05/31（単位：円）",
         "資産",
         1,
         1,
         "現金"},
        // Ten 税区分 lines, the return's heading and its eight lines.
        {"ConsumptionTaxWindow",
         "消費税集計表",
         "消費税集計表",
         {"税区分", "件数", "税込金額", "税抜金額", "消費税額"},
         {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight},
         [] { return std::make_unique<ConsumptionTaxWindow>(); },
         [](ReportWindow& w) { w.setReport(consumptionTaxOfTheShop()); },
         19,
         "自2025/04/01至2025/06/30（単位：円）",
         "課税売上10%",
         18,
         3,
         "2割特例"},
    };
}

// Column count is checked before filling, but alignment can only be read after filling, because an
// empty model has no row 0 to carry a TextAlignmentRole.
TEST(StatementWindowsTest, ShowTheirColumnsCaptionsAndButtons) {
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.formName);
        const auto window = c.make();
        EXPECT_EQ(window->objectName(), c.formName);
        EXPECT_EQ(window->windowTitle(), q(c.title));
        EXPECT_EQ(window->frameCaption(), q(c.initialCaption));

        const QAbstractItemModel* model = child<QTableView>(*window, "ListView1")->model();
        // Stops this case before the heading and alignment vectors are indexed past their end.
        ASSERT_EQ(model->columnCount(), static_cast<int>(c.headings.size()));
        c.fill(*window);
        for (int i = 0; i < model->columnCount(); ++i) {
            EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), q(c.headings[i])) << i;
            const int alignment = model->index(0, i).data(Qt::TextAlignmentRole).toInt();
            // Vertical bits are masked off, so only the horizontal alignment is compared, e.g.
            // Left for text columns and Right for amounts.
            EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, static_cast<int>(c.alignments[i])) << i;
        }

        // Shows the window with an empty list before checking the frame and buttons.
        window->showEmptied();
        expectFixedFrame(*window);
        EXPECT_EQ(defaultButton(*window), q("閉じる(&C)"));
        EXPECT_EQ(child<QPushButton>(*window, "Command2")->text(), q("Excelで印刷(&P)"));
        EXPECT_EQ(child<QPushButton>(*window, "Command3")->text(), q("Excelで保存(&S)"));
    }
}

TEST(StatementWindowsTest, FillingShowsTheRowsAndClosingRestoresTheFirstCaption) {
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.formName);
        const auto window = c.make();
        const QAbstractItemModel* model = child<QTableView>(*window, "ListView1")->model();
        window->showEmptied();
        c.fill(*window);
        // Once filled, the caption changes from the initial text to the report's own period or
        // date line.
        EXPECT_EQ(window->frameCaption(), q(c.filledCaption));
        ASSERT_EQ(model->rowCount(), c.filledRows);
        EXPECT_EQ(model->index(0, 0).data().toString(), q(c.firstCell));
        EXPECT_EQ(model->index(c.accountRow, c.accountColumn).data().toString(), q(c.account));

        // A new run empties the list and keeps the caption until it has its result.
        window->showEmptied();
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_EQ(window->frameCaption(), q(c.filledCaption));

        c.fill(*window);
        // Pressing Command1 hides the window, empties the list and restores the initial caption,
        // so the window reads as freshly made.
        press(*window, "Command1");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_EQ(window->frameCaption(), q(c.initialCaption));
    }
}

// The outputs print the report a window holds, so it must be the one shown, emptied or not.
TEST(StatementWindowsTest, HoldTheReportTheyShow) {
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.formName);
        // The registry is looked up by the window title, so each title must match a registered
        // report.
        const ReportEntry* entry = findReportByTitle(c.title);
        ASSERT_NE(entry, nullptr);
        const auto window = c.make();
        const QAbstractItemModel* model = child<QTableView>(*window, "ListView1")->model();
        // Renders the held report through the entry's windowRows and compares it with the model
        // cell by cell. The row count is asserted first so the held rows are never indexed past
        // their end.
        const auto expectHeldIsShown = [&] {
            const WindowRows held = entry->windowRows(window->report());
            ASSERT_EQ(static_cast<int>(held.rows.size()), model->rowCount());
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    EXPECT_EQ(model->index(row, column).data().toString(),
                              QString::fromStdString(held.rows[static_cast<std::size_t>(row)]
                                                              [static_cast<std::size_t>(column)]));
                }
            }
        };
        // Three states are checked: filled, emptied again, and closed. In the last two the model
        // has 0 rows, so the held report must also render to 0 rows.
        window->showEmptied();
        c.fill(*window);
        expectHeldIsShown();
        window->showEmptied();
        expectHeldIsShown();
        c.fill(*window);
        press(*window, "Command1");
        expectHeldIsShown();
    }
}

TEST(StatementWindowsTest, TrialBalanceStandsOutItsTotalsAndSaysWhyTheyDiffer) {
    TrialBalanceWindow window;
    window.showEmptied();
    auto* message = child<QLabel>(window, "messageLabel");
    window.setTrialBalance(kTrialBalance);
    // A trial balance whose check reports nothing keeps the message label hidden.
    EXPECT_FALSE(message->isVisible());

    const QAbstractItemModel* model = child<QTableView>(window, "ListView1")->model();
    const auto bold = [&](int row) {
        // Boldness is read from column 1 of each row through FontRole.
        return model->index(row, 1).data(Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(bold(0));   // the class heading
    EXPECT_FALSE(bold(1));  // an account
    EXPECT_TRUE(bold(2));   // the grand total

    TrialBalance unbalanced = kTrialBalance;
    unbalanced.check.totalsAgree = false;
    // Index 2 names the third journal line, which is why the message is expected to say "3 行目".
    unbalanced.check.unequalRows = {{2, "2004/05/15", "現金", "1,000", "売上", "900"}};
    window.setTrialBalance(unbalanced);
    EXPECT_TRUE(message->isVisible());
    const QStringList lines = window.message().split(QLatin1Char('\n'));
    // The summary line comes first and the line naming the journal row comes last. Only those two
    // lines are checked.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], q("借方合計と貸方合計が一致しません。帳簿が貸借一致していません。"));
    EXPECT_TRUE(lines[2].contains(q("仕訳帳の 3 行目"))) << lines[2].toStdString();
    // The window keeps the unbalanced trial balance it shows, not a corrected copy.
    EXPECT_EQ(window.trialBalance(), unbalanced);

    // Closing clears the message and resets the held trial balance to its default.
    press(window, "Command1");
    EXPECT_TRUE(window.message().isEmpty());
    EXPECT_EQ(window.trialBalance(), TrialBalance{});
}

}  // namespace
}  // namespace tallyleaf::testing
