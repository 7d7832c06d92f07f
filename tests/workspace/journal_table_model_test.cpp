/*
 * Checks that JournalTableModel shows a LedgerModel's journal as table rows and follows changes to
 * it. The fixture loads the sample ledger's chart and journal into ledgerModel, and the tests then
 * read cells, headings and alignments or change ledgerModel and watch the row signals. A
 * QAbstractItemModelTester checks every notification the model sends, so any mismatch between a
 * signal and what the model then reports ends the test at once.
 */
#include "workspace/journal_table_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "tests/support/temporary_ledgers.h"

namespace tallyleaf::testing {
namespace {

class JournalTableModelTest : public ::testing::Test {
protected:
    // The constructor body runs after all three members exist, so each row added here already
    // passes through the model and the tester.
    JournalTableModelTest() {
        const LedgerDocument sample = sampleLedger();
        ledgerModel.replaceChart(sample.accounts());
        for (const auto row : sample.journal()) {
            JournalRow added = row.toRow();
            // The first journal row gets a party so that the party column has a value to check in
            // row 0 of the column test.
            if (added.date == "2004/01/05") added.attributes.party = "山田商店";
            ledgerModel.addJournalRow(added);
        }
    }

    QString cell(int row, int column) const {
        return model.index(row, column).data(Qt::DisplayRole).toString();
    }
    QStringList dates() const {
        QStringList result;
        // Reads column 0 of each row in the model's own order, so any list it returns shows the
        // order the view would show.
        for (int row = 0; row < model.rowCount(); ++row) result << cell(row, 0);
        return result;
    }

    // ledgerModel is declared before model because model's initializer takes it, and the tester
    // comes last because it needs model to exist.
    LedgerModel ledgerModel;
    JournalTableModel model{ledgerModel};
    // Checks every notification against what the model then reports.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(JournalTableModelTest, ColumnsShowTheRowFieldsWithTheirHeadingsAndAlignments) {
    struct Column {
        const char* heading;
        Qt::Alignment alignment;
        const char* firstRow;
    };
    const Column columns[] = {
        {"日付", Qt::AlignLeft, "2004/01/05"},  {"借方", Qt::AlignHCenter, "仕入"},
        {"借方金額", Qt::AlignRight, "12,000"}, {"貸方", Qt::AlignHCenter, "現金"},
        {"貸方金額", Qt::AlignRight, "12,000"}, {"適用", Qt::AlignLeft, "商品仕入"},
        {"取引先", Qt::AlignLeft, "山田商店"},  {"優先番号", Qt::AlignLeft, "20040105520"},
    };
    // The assert stops the test before the loop would index past the end of columns if the counts
    // differ.
    ASSERT_EQ(model.columnCount(), static_cast<int>(std::size(columns)));
    for (int column = 0; column < model.columnCount(); ++column) {
        SCOPED_TRACE(columns[column].heading);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(columns[column].heading));
        // TextAlignmentRole holds the flags as an int; masking with AlignHorizontal_Mask leaves
        // out any vertical flags so only the horizontal alignment is compared.
        const auto alignment =
            Qt::Alignment(model.index(0, column).data(Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, columns[column].alignment);
        EXPECT_EQ(cell(0, column), QString::fromUtf8(columns[column].firstRow));
    }
}

TEST_F(JournalTableModelTest, RowsFollowJournalOrder) {
    EXPECT_EQ(dates(), (QStringList{"2004/01/05", "2004/01/10", "2004/01/10"}));
    // Rows of one day stand by the debit account's code: 現金 (101) before 仕入 (520).
    EXPECT_EQ(cell(1, JournalTableModel::debitAccountColumn), QString::fromUtf8("現金"));
    EXPECT_EQ(cell(2, JournalTableModel::debitAccountColumn), QString::fromUtf8("仕入"));
}

TEST_F(JournalTableModelTest, AnAddedRowIsInsertedAtItsPlaceAlone) {
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    ledgerModel.addJournalRow(
        {"2004/01/07", "現金", "1,000", "売上", "1,000", "雑収入", "20040107101"});

    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries (parent, first, last); first and last both 1 means one row placed
    // between 2004/01/05 and 2004/01/10, not appended at the end.
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 1);
    // With no reset, the model updated in place rather than rebuilding the whole table.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(dates(), (QStringList{"2004/01/05", "2004/01/07", "2004/01/10", "2004/01/10"}));
}

TEST_F(JournalTableModelTest, ARemovedRowLeavesTheOthersInOrder) {
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    ledgerModel.removeJournalRow(0);

    ASSERT_EQ(removed.count(), 1);
    // rowsRemoved carries (parent, first, last); the first removed row is 0, the 2004/01/05 entry.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(dates(), (QStringList{"2004/01/10", "2004/01/10"}));
}

TEST_F(JournalTableModelTest, ClearingTheDocumentEmptiesTheList) {
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    ledgerModel.clear();

    // Clearing the document is reported as a single model reset rather than as row removals.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(JournalTableModelTest, OpeningAFileShowsItsJournal) {
    TemporaryLedgers files;
    const std::string path = files.save(LedgerBuilder()
                                            .account("101", "現金", "資産")
                                            .entry("2005/03/31", "現金", "現金", "1")
                                            .build(),
                                        "other.tlyb");

    // The file is opened through the session rather than through addJournalRow; the model must
    // still show the new journal.
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);

    EXPECT_EQ(dates(), QStringList{"2005/03/31"});
}

}  // namespace
}  // namespace tallyleaf::testing
