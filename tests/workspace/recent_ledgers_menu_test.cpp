/*
 * Tests the main window's recent-files menu through MainWindowFixture. The menu stays disabled
 * until a ledger is opened or saved. It then lists paths most recent first under numbered
 * mnemonics, escapes ampersands and keeps at most five. A chosen entry opens through the same
 * questions as a file open, and an entry whose file has gone is dropped.
 */
#include "workspace/recent_ledgers_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/temporary_ledgers.h"
#include "windows/files/ledger_file_dialog.h"

namespace tallyleaf::testing {
namespace {

class RecentLedgersMenuTest : public MainWindowFixture {
protected:
    QMenu* menu() const { return window.findChild<QMenu*>(QStringLiteral("recentFiles")); }
    QStringList items() const {
        QStringList texts;
        for (const QAction* item : menu()->actions()) texts << item->text();
        return texts;
    }
    // Builds the expected caption "&N path"; a path containing & must be passed already doubled,
    // as b&&c.tlyb is, to match the menu's escaped text.
    static QString item(int number, const std::string& path) {
        return QStringLiteral("&%1 %2").arg(number).arg(QString::fromStdString(path));
    }
    // As the user chooses it; the opening follows once the menu has closed.
    void choose(int number) {
        menu()->actions().at(number - 1)->trigger();
        QCoreApplication::processEvents();
    }
    std::string saveAs(const std::string& path) {
        // EXPECT rather than ASSERT lets the test go on after a failed save; the path is returned
        // for use in later expectations.
        EXPECT_TRUE(commands.saveLedger(path));
        return path;
    }
};

TEST_F(RecentLedgersMenuTest, ListsTheLedgersOpenedOrSavedMostRecentFirst) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->isEnabled());

    const std::string a = files.save(sampleLedger(), "a.tlyb");
    const std::string b = files.save(sampleLedger(), "b&c.tlyb");
    ASSERT_TRUE(commands.openLedger(a));
    boxes.answer(MessageAnswer::yes);  // drop the open ledger
    ASSERT_TRUE(commands.openLedger(b));
    boxes.forget();
    // Opening a, then opening b, then saving as saved.tlyb gives the order saved, b&c, a.
    saveAs(files.path("saved.tlyb"));

    EXPECT_TRUE(menu()->isEnabled());
    EXPECT_EQ(items(), (QStringList{item(1, files.path("saved.tlyb")),
                                    item(2, files.path("b&&c.tlyb")), item(3, a)}));

    // Saving again moves it to the front once; six ledgers keep the last five.
    saveAs(a);
    // Traced: saving a gives a, saved, b&c; then 1 to 4 each go to the front and push the oldest
    // off, ending with 4, 3, 2, 1, a.
    for (const char* name : {"1.tlyb", "2.tlyb", "3.tlyb", "4.tlyb"}) saveAs(files.path(name));
    EXPECT_EQ(services.recentLedgers().recentLedgers(),
              (std::vector<std::string>{files.path("4.tlyb"), files.path("3.tlyb"),
                                        files.path("2.tlyb"), files.path("1.tlyb"), a}));
    EXPECT_EQ(items().size(), 5);
}

TEST_F(RecentLedgersMenuTest, ChoosingOneOpensItAsFileOpenDoes) {
    const std::string earlier = files.save(sampleLedger(), "earlier.tlyb");
    LedgerDocument other = sampleLedger();
    other.company.companyName = "別の会社";
    const std::string later = files.save(other, "later.tlyb");
    ASSERT_TRUE(commands.openLedger(earlier));
    boxes.answer(MessageAnswer::yes);
    ASSERT_TRUE(commands.openLedger(later));
    boxes.forget();

    boxes.answer(MessageAnswer::yes);
    // After earlier and then later were opened, entry 2 is earlier; once opened, it moves to the
    // front.
    choose(2);

    EXPECT_EQ(boxes.shown(),
              std::vector{question(messages::kDiscardEditedLedger, MessageAnswer::no)});
    EXPECT_EQ(ledgerModel.document().currentPath(), earlier);
    EXPECT_EQ(window.findChild<QLabel*>("companyNameValue")->text(),
              QString::fromUtf8("株式会社見本商店"));
    EXPECT_EQ(items().first(), item(1, earlier));

    // With unsaved changes the same question as before any opening comes first.
    ledgerModel.addJournalRow({"2004/02/01", "現金", "1", "売上", "1", "未保存", "20040201101"});
    boxes.forget();
    boxes.answer(MessageAnswer::cancel);
    // Entry 2 is now later; cancelling the save question leaves earlier open.
    choose(2);
    EXPECT_EQ(boxes.shown(), std::vector{choice(messages::kSaveBeforeOpening, MessageAnswer::yes)});
    EXPECT_EQ(ledgerModel.document().currentPath(), earlier);
}

TEST_F(RecentLedgersMenuTest, ALedgerThatHasGoneIsReportedAndLeavesTheList) {
    const std::string kept = files.save(sampleLedger(), "kept.tlyb");
    const std::string gone = files.save(sampleLedger(), "gone.tlyb");
    ASSERT_TRUE(commands.openLedger(gone));
    boxes.answer(MessageAnswer::yes);
    ASSERT_TRUE(commands.openLedger(kept));
    // Deleting gone after both were opened leaves it second in the list with no file behind it.
    ASSERT_EQ(std::remove(gone.c_str()), 0);
    boxes.forget();

    boxes.answer(MessageAnswer::yes);  // drop the open ledger
    choose(2);

    EXPECT_EQ(boxes.shown(),
              (std::vector{question(messages::kDiscardEditedLedger, MessageAnswer::no),
                           okMessage(messages::kFileMissing, MessageIcon::error)}));
    EXPECT_EQ(ledgerModel.document().currentPath(), kept);
    EXPECT_EQ(items(), QStringList{item(1, kept)});
    EXPECT_EQ(services.recentLedgers().recentLedgers(), std::vector{kept});
}

}  // namespace
}  // namespace tallyleaf::testing
