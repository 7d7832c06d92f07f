// The 編集 menu of the main window: 元に戻す and やり直し name the step they take back, and their
// keys act on the ledger only where no text box keeps them for its own editing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/entry_test_support.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "tests/support/window_test_support.h"
#include "workspace/main_window.h"

namespace tallyleaf::testing {
namespace {

// Added to the sample ledger's three rows. Its date and debit account make up the step's name in
// the menu.
const JournalRow kSupplies{"2004/01/16", "消耗品費", "500", "現金", "500", "文具", "20040116"};

class EditMenuTest : public ::testing::Test {
protected:
    EditMenuTest() { load(ledgerModel, sampleLedger()); }

    QAction* item(const char* objectName) const { return child<QAction>(window, objectName); }
    // Caption and whether it can be chosen, as the menu shows them.
    static std::pair<QString, bool> shown(const QAction* action) {
        return {action->text(), action->isEnabled()};
    }
    static std::pair<QString, bool> shown(const char* caption, bool enabled) {
        return {QString::fromUtf8(caption), enabled};
    }

    // Key shortcuts reach the window only once it is active, so the keyboard tests wait for that.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    TestServices services{boxes};
    LedgerFileCommands commands{ledgerModel, boxes};
    MainWindow window{ledgerModel, commands, services};
};

TEST_F(EditMenuTest, ItemsNameTheStepTheyTakeBack) {
    QUndoStack& stack = ledgerModel.undoStack();
    // Clearing the stack first makes both items start with nothing to take back or do again.
    stack.clear();
    EXPECT_EQ(shown(item("undo")), shown("元に戻す", false));
    EXPECT_EQ(shown(item("redo")), shown("やり直し", false));

    ledgerModel.addJournalRow(kSupplies);
    EXPECT_EQ(shown(item("undo")), shown("元に戻す: 仕訳の追加 2004/01/16 消耗品費", true));
    EXPECT_EQ(shown(item("redo")), shown("やり直し", false));

    item("undo")->trigger();
    // Undo takes the ledger back to the sample's three rows.
    EXPECT_EQ(ledgerModel.document().journal().size(), 3u);
    EXPECT_EQ(shown(item("undo")), shown("元に戻す", false));
    EXPECT_EQ(shown(item("redo")), shown("やり直し: 仕訳の追加 2004/01/16 消耗品費", true));

    item("redo")->trigger();
    EXPECT_EQ(ledgerModel.document().journal().size(), 4u);
    EXPECT_EQ(shown(item("undo")), shown("元に戻す: 仕訳の追加 2004/01/16 消耗品費", true));

    // "&" in an account name is shown, not taken for a menu mnemonic.
    ledgerModel.removeJournalRow(0);
    // The menu text doubles the & so that Qt shows it as a character and not as a mnemonic.
    ledgerModel.addJournalRow({"2004/02/01", "R&D費", "1", "現金", "1", "", "20040201"});
    EXPECT_EQ(item("undo")->text(), QString::fromUtf8("元に戻す: 仕訳の追加 2004/02/01 R&&D費"));

    // Another ledger leaves nothing to take back, nor to do again.
    while (stack.canUndo()) stack.undo();
    ASSERT_TRUE(item("redo")->isEnabled());
    ledgerModel.clear();
    EXPECT_EQ(shown(item("undo")), shown("元に戻す", false));
    EXPECT_EQ(shown(item("redo")), shown("やり直し", false));
}

TEST_F(EditMenuTest, CtrlZAndCtrlYInTheJournalListUndoAndRedo) {
    showActive();
    ledgerModel.addJournalRow(kSupplies);
    const LedgerDocument added = ledgerModel.document();
    auto* list = child<QTableView>(window, "journalList");
    // The journal list does not edit text, so Ctrl+Z and Ctrl+Y reach the ledger from there.
    list->setFocus();

    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ledgerModel.document().journal().size(), 3u);
    EXPECT_TRUE(ledgerModel.undoStack().canRedo());

    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    // Redo restores a document equal to the one right after the addition.
    EXPECT_EQ(ledgerModel.document(), added);
}

TEST_F(EditMenuTest, CtrlZAndCtrlYInATextBoxEditTheBoxAndLeaveTheLedgerAlone) {
    showActive();
    ledgerModel.addJournalRow(kSupplies);
    ledgerModel.undoStack().undo();  // so that both keys would have a step to take
    const LedgerDocument before = ledgerModel.document();
    // The stack index shows whether any ledger step was taken or undone by the keys.
    const int stepIndex = ledgerModel.undoStack().index();

    const char* const textBoxes[] = {"entryDateBox", "descriptionBox", "inquiryDateBox"};
    for (const char* name : textBoxes) {
        SCOPED_TRACE(name);
        auto* box = child<QLineEdit>(window, name);
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, "abc");

        // The box's own undo empties what was typed, and its redo brings it back, while the
        // ledger's step index must not move.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QString());
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("abc"));

        EXPECT_EQ(ledgerModel.document(), before);
        EXPECT_EQ(ledgerModel.undoStack().index(), stepIndex);
    }
    // An account chooser's box is a text box too.
    auto* chooser = child<QComboBox>(window, "debitAccountChooser");
    // The chooser's line edit takes the keys, just as the plain boxes do.
    chooser->setFocus();
    QTest::keyClicks(chooser->lineEdit(), "abc");
    QTest::keyClick(chooser->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chooser->currentText(), QString());
    QTest::keyClick(chooser->lineEdit(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(chooser->currentText(), QStringLiteral("abc"));
    EXPECT_EQ(ledgerModel.document(), before);
    EXPECT_EQ(ledgerModel.undoStack().index(), stepIndex);
}

}  // namespace
}  // namespace tallyleaf::testing
