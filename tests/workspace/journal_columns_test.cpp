// The journal list's columns show account names and amounts whole, and a cell that the user
// narrows shows its whole text as a tip.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cell_tips.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/qt_text.h"
#include "tests/support/temporary_ledgers.h"
#include "workspace/journal_table_model.h"

namespace tallyleaf::testing {
namespace {

// Account names seven characters long and an amount of 100,000,000, for which the journal columns
// must widen. The second entry is given no description.
LedgerDocument longNamesLedger() {
    return LedgerBuilder()
        .account("101", "現金", "資産")
        .account("291", "退職給付引当金", "負債")
        .account("331", "繰越利益剰余金", "資本")
        .entry("2004/01/05", "退職給付引当金", "現金", "100,000,000", "取崩")
        .entry("2004/01/06", "現金", "繰越利益剰余金", "5,000")
        .build();
}

class JournalColumnsTest : public MainWindowFixture {
protected:
    // The window is shown and must be exposed so that column widths are laid out before any test
    // measures them.
    JournalColumnsTest() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // findChild's result is used without a check, so the list must exist under this name.
    QTableView& list() const { return *window.findChild<QTableView*>("journalList"); }
    QModelIndex cell(int row, int column) const { return list().model()->index(row, column); }
    // The tips of the account and amount cells of a row, empty where the text shows whole.
    QStringList tipsOfRow(int row) const {
        QStringList tips;
        for (int column :
             {JournalTableModel::debitAccountColumn, JournalTableModel::debitAmountColumn,
              JournalTableModel::creditAccountColumn, JournalTableModel::creditAmountColumn}) {
            tips << tipOfCell(list(), cell(row, column));
        }
        return tips;
    }
    // Widths are measured in the list's own font, as the columns are.
    int widthOf(const std::string& text) const {
        return list().fontMetrics().horizontalAdvance(q(text));
    }
};

TEST_F(JournalColumnsTest, AnOpenedLedgersNamesAndAmountsShowWhole) {
    ledgerModel.session().openFile(files.save(longNamesLedger(), "long.tlyb"));
    ASSERT_EQ(list().model()->rowCount(), 2);

    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // Four empty tips per row: no account or amount is cut.
        EXPECT_EQ(tipsOfRow(row), QStringList(4, QString()));
    }
    for (int column :
         {JournalTableModel::debitAccountColumn, JournalTableModel::creditAccountColumn}) {
        EXPECT_GT(list().columnWidth(column), widthOf("繰越利益剰余金"));
    }
    for (int column :
         {JournalTableModel::debitAmountColumn, JournalTableModel::creditAmountColumn}) {
        EXPECT_GT(list().columnWidth(column), widthOf("100,000,000"));
    }
}

TEST_F(JournalColumnsTest, ANarrowedColumnShowsOnlyItsCutTextsAsTips) {
    ledgerModel.session().openFile(files.save(longNamesLedger(), "long.tlyb"));
    // The width of "現金" plus a 24-pixel margin: 現金 still fits, but the long account names and
    // "100,000,000" are cut.
    const int narrow = widthOf("現金") + 24;
    list().horizontalHeader()->resizeSection(JournalTableModel::debitAccountColumn, narrow);
    list().horizontalHeader()->resizeSection(JournalTableModel::creditAmountColumn, narrow);

    // Row 0 has the long debit account and the 100,000,000 credit amount, so only these two cells
    // give tips. Row 1 has 現金 and 5,000, which both fit.
    EXPECT_EQ(tipsOfRow(0), (QStringList{q("退職給付引当金"), "", "", "100,000,000"}));
    EXPECT_EQ(tipsOfRow(1), (QStringList{"", "", "", ""}));
}

TEST_F(JournalColumnsTest, ColumnsFollowTheChartAndTheOpenedLedgerButNotEachEntry) {
    // The widths with nothing opened yet, which a ledger with short names must bring back.
    const int emptyAccountWidth = list().columnWidth(JournalTableModel::debitAccountColumn);
    const int emptyAmountWidth = list().columnWidth(JournalTableModel::debitAmountColumn);

    ledgerModel.session().openFile(files.save(longNamesLedger(), "long.tlyb"));
    EXPECT_GT(list().columnWidth(JournalTableModel::debitAccountColumn), emptyAccountWidth);
    EXPECT_GT(list().columnWidth(JournalTableModel::debitAmountColumn), emptyAmountWidth);

    // The user's width stays while entries are added that fit it.
    list().horizontalHeader()->resizeSection(JournalTableModel::creditAmountColumn, 300);
    // The fields are date, debit account, debit amount, credit account, credit amount, description
    // and key.
    ledgerModel.addJournalRow({"2004/01/07", "現金", "1", "現金", "1", "x", "20040107101"});
    EXPECT_EQ(list().columnWidth(JournalTableModel::creditAmountColumn), 300);

    // An amount wider than any before widens both amount columns at once.
    ledgerModel.addJournalRow({"2004/01/08", "現金", "-1,000,000,000,000", "現金",
                               "-1,000,000,000,000", "x", "20040108101"});
    // No tip in the new row: both amount columns grew to fit "-1,000,000,000,000".
    EXPECT_EQ(tipsOfRow(list().model()->rowCount() - 1), QStringList(4, QString()));

    LedgerDocument shortNames = sampleLedger();
    ledgerModel.session().openFile(files.save(shortNames, "short.tlyb"));
    // Opening the short sample ledger takes the columns back to their widths with nothing opened,
    // although an entry had widened them.
    EXPECT_EQ(list().columnWidth(JournalTableModel::debitAccountColumn), emptyAccountWidth);
    EXPECT_EQ(list().columnWidth(JournalTableModel::debitAmountColumn), emptyAmountWidth);

    auto accounts = ledgerModel.document().accounts();
    accounts.push_back({"292", "退職給付引当金", "負債", "", "", "0"});
    // The new account is used by no entry, yet the account columns widen to fit it because it is
    // in the chart.
    ledgerModel.replaceChart(accounts);
    EXPECT_GT(list().columnWidth(JournalTableModel::creditAccountColumn),
              widthOf("退職給付引当金"));
}

TEST_F(JournalColumnsTest, ThePartyColumnFitsTheLongestPartyOfTheJournal) {
    const int column = JournalTableModel::partyColumn;
    const int emptyPartyWidth = list().columnWidth(column);
    LedgerDocument parties = longNamesLedger();
    std::vector<JournalRow> rows = parties.journal().toRows();
    // Row 1 gets a 13-character party, longer than anything else in the ledger.
    rows[1].attributes.party = "株式会社東京中央文具製作所";
    parties.replaceJournal(std::move(rows));

    ledgerModel.session().openFile(files.save(parties, "parties.tlyb"));
    EXPECT_GT(list().columnWidth(column), widthOf("株式会社東京中央文具製作所"));
    // The party column fits the longest party: row 1 shows whole, with no tip.
    EXPECT_EQ(tipOfCell(list(), cell(1, column)), QString());

    // A longer party booked widens the column for itself.
    JournalRow longer{"2004/01/07", "現金", "1", "現金", "1", "x", "20040107101"};
    longer.attributes.party = "株式会社東京中央文具製作所本店";
    ledgerModel.addJournalRow(longer);
    // The added row's longer party shows whole too, so booking it widened the column.
    EXPECT_EQ(tipOfCell(list(), cell(2, column)), QString());

    ledgerModel.session().openFile(files.save(sampleLedger(), "short.tlyb"));
    // A ledger with no long parties takes the column back to its width with nothing opened.
    EXPECT_EQ(list().columnWidth(column), emptyPartyWidth);
}

}  // namespace
}  // namespace tallyleaf::testing
