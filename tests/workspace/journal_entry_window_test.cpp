// Journal entry in the main window, and how the main window opens the correction window.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "session/journal_entry.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/qt_text.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "workspace/journal_correction_window.h"
#include "workspace/main_window.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf::testing {
namespace {

// The chart of the sample ledger and one account with a Latin name.
LedgerDocument entryLedger() {
    // Appends account 110 "Bank" to the sample chart so that two cases below have a Latin name to
    // use: the refusal case that types "bank" in lower case, and the booking case that debits
    // Bank.
    LedgerDocument document = sampleLedger();
    auto accounts = document.accounts();
    accounts.push_back({"110", "Bank", "資産", "", "", "0"});
    document.replaceChart(accounts);
    return document;
}

// A balanced entry whose two account names must be in the chart for the booking test to succeed,
// since every refusal case below changes just one thing in it. Only the first six fields are
// given, so party, registration number and tax code keep their defaults.
JournalEntryTexts validEntry() {
    return {"2004/01/07", "現金", "1,000", "売上", "1,000", "雑収入"};
}

// The members are built in declaration order, and each later one takes references to earlier ones:
// services and commands hold boxes and ledgerModel, and window holds all three. The constructor
// body loads the ledger after the window already exists, so the window has to pick up the journal
// and chart through the model.
class JournalEntryWindowTest : public ::testing::Test {
protected:
    JournalEntryWindowTest() { load(ledgerModel, entryLedger()); }

    // Looks the widget up by object name among the window's descendants. A missing name records a
    // failure that carries the name but still returns null, so a caller that dereferences it
    // crashes.
    template <typename Widget = QWidget>
    Widget* child(const char* objectName) const {
        auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* chooser(const char* name) const { return child<QComboBox>(name); }
    QTableView* list() const { return child<QTableView>("journalList"); }

    // Sets every input of the entry area from a JournalEntryTexts, including the three fields that
    // validEntry leaves at their defaults.
    void fill(const JournalEntryTexts& texts) const {
        box("entryDateBox")->setText(q(texts.date));
        chooser("debitAccountChooser")->setEditText(q(texts.debitAccount));
        box("debitAmountBox")->setText(q(texts.debitAmount));
        chooser("creditAccountChooser")->setEditText(q(texts.creditAccount));
        box("creditAmountBox")->setText(q(texts.creditAmount));
        box("descriptionBox")->setText(q(texts.description));
        // After the accounts, which propose their codes: the entry as given.
        chooser("partyChooser")->setEditText(q(texts.party));
        box("registrationNumberBox")->setText(q(texts.registrationNumber));
        chooser("taxCodeChooser")->setCurrentText(q(texts.taxCode));
    }
    // Reads back only the six fields that validEntry sets. The others stay at their defaults, so
    // comparing this with typed texts holds only while those texts also leave them at their
    // defaults.
    JournalEntryTexts shown() const {
        return {box("entryDateBox")->text().toStdString(),
                chooser("debitAccountChooser")->currentText().toStdString(),
                box("debitAmountBox")->text().toStdString(),
                chooser("creditAccountChooser")->currentText().toStdString(),
                box("creditAmountBox")->text().toStdString(),
                box("descriptionBox")->text().toStdString()};
    }

    // Key presses go to QApplication::focusWidget(), which is null until the window is active, so
    // every keyboard test calls this first.
    void showWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The ASSERT can only return from this helper, not from the test, but the failure is still
    // recorded against the test.
    void focusOn(const char* name) const {
        child(name)->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(focusedControl(), name);
    }
    // A keypad Enter arrives with KeypadModifier, so both kinds of Enter are sent the way the
    // keyboard delivers them.
    static void pressEnter(Qt::Key key = Qt::Key_Return) {
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Returns the first correction window found among the main window's children, or null when
    // there is none. The tests use this to tell whether a correction window exists.
    JournalCorrectionWindow* correctionWindow() const {
        return window.findChild<JournalCorrectionWindow*>();
    }
    void selectLine(int row) const { list()->selectRow(row); }

    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    // Takes boxes, so boxes must be declared above it.
    TestServices services{boxes};
    LedgerFileCommands commands{ledgerModel, boxes};
    // Declared last because it takes the model, the commands and the services.
    MainWindow window{ledgerModel, commands, services};
};

// The change applied to validEntry, and the single OK message and icon that the click must show.
struct RefusalCase {
    const char* name;
    std::function<void(JournalEntryTexts&)> change;
    std::string message;
    MessageIcon icon;
    // The chooser that the refusal empties, if any.
    std::string emptied;
};

// Each case starts again from validEntry and changes one thing. The message that follows is the
// first check to fail, so with both accounts unknown only the debit name is reported and only the
// debit chooser is emptied.
TEST_F(JournalEntryWindowTest, ARefusedEntryShowsTheFirstFailureAndEmptiesOnlyTheNamedChooser) {
    // The account name comes first, followed by this text, as in "売上 " + notListed.
    const std::string notListed = messages::kNotInAccountList;
    const RefusalCase cases[] = {
        {"emptyDescription", [](auto& t) { t.description.clear(); }, messages::kFillEveryInput,
         MessageIcon::none, ""},
        {"bothAccountsUnknown",
         [](auto& t) {
             t.debitAccount = "交通費";
             t.creditAccount = "雑収入";
         },
         "交通費" + notListed, MessageIcon::error, "debitAccountChooser"},
        {"creditTrailingBlank", [](auto& t) { t.creditAccount = "売上 "; }, "売上 " + notListed,
         MessageIcon::error, "creditAccountChooser"},
        {"debitCaseDiffers", [](auto& t) { t.debitAccount = "bank"; }, "bank" + notListed,
         MessageIcon::error, "debitAccountChooser"},
        {"amountNotNumeric", [](auto& t) { t.debitAmount = "千円"; }, messages::kAmountNotNumeric,
         MessageIcon::none, ""},
        {"amountTooLarge", [](auto& t) { t.debitAmount = t.creditAmount = "99999999999999999999"; },
         messages::kAmountTooLarge, MessageIcon::none, ""},
        {"noSuchDay", [](auto& t) { t.date = "2004/02/30"; }, messages::kNotADate,
         MessageIcon::none, ""},
        {"amountsDiffer", [](auto& t) { t.creditAmount = "1000"; }, messages::kAmountsDiffer,
         MessageIcon::error, ""},
    };
    // Taken once, because no refusal may add, remove or change a journal row.
    const std::vector<JournalRow> before = journalRows(ledgerModel);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        JournalEntryTexts typed = validEntry();
        c.change(typed);
        fill(typed);
        // Clears the messages left by the previous case, so the comparison that follows sees only
        // what this click showed.
        boxes.forget();

        child<QPushButton>("addEntryButton")->click();

        EXPECT_EQ(boxes.shown(), std::vector{okMessage(c.message.c_str(), c.icon)});
        EXPECT_EQ(journalRows(ledgerModel), before);
        // The boxes must still hold what was typed, except the one chooser that the case names,
        // which must be empty.
        JournalEntryTexts expected = typed;
        if (c.emptied == "debitAccountChooser") expected.debitAccount.clear();
        if (c.emptied == "creditAccountChooser") expected.creditAccount.clear();
        EXPECT_EQ(shown(), expected);
    }
}

// With no accounts at all, the debit name fails first, so the message names 現金. The journal keeps
// the sample's three rows.
TEST_F(JournalEntryWindowTest, AnEmptyChartRefusesEveryEntryByItsDebitName) {
    ledgerModel.replaceChart({});
    fill(validEntry());

    child<QPushButton>("addEntryButton")->click();

    EXPECT_EQ(boxes.shown(),
              std::vector{okMessage(("現金" + std::string(messages::kNotInAccountList)).c_str(),
                                    MessageIcon::error)});
    EXPECT_EQ(ledgerModel.document().journal().size(), 3u);
}

// Every entry box and both inquiry boxes send Enter to the add action. The description is left
// empty, so the kFillEveryInput refusal shows that adding ran without booking anything, and the
// focus must stay in the box.
TEST_F(JournalEntryWindowTest, EnterInAnyBoxOfTheWindowPressesAddAndTheFocusStaysThere) {
    showWindow();
    const char* const places[] = {"entryDateBox",          "debitAccountChooser", "debitAmountBox",
                                  "creditAccountChooser",  "creditAmountBox",     "descriptionBox",
                                  "inquiryAccountChooser", "inquiryDateBox"};
    JournalEntryTexts incomplete = validEntry();
    incomplete.description.clear();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const char* place : places) {
            SCOPED_TRACE(std::string(place) + (key == Qt::Key_Enter ? " keypad" : ""));
            // Filled again on every pass, in case the previous pass emptied or reformatted a box.
            fill(incomplete);
            focusOn(place);
            boxes.forget();

            pressEnter(key);

            EXPECT_EQ(boxes.shown(),
                      std::vector{okMessage(messages::kFillEveryInput, MessageIcon::none)});
            EXPECT_EQ(focusedControl(), place);
        }
    }
}

// Unlike the refusal above, a complete entry is booked from the inquiry date box with no message,
// and the journal grows from 3 rows to 4.
TEST_F(JournalEntryWindowTest, EnterInTheInquiryDateBoxBooksACompleteEntry) {
    showWindow();
    fill(validEntry());
    focusOn("inquiryDateBox");

    pressEnter();

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().journal().size(), 4u);
}

// Return inside an open popup is taken by the list. It picks row 0 of the chooser's model, here
// 普通預金, and neither add nor a message follows.
TEST_F(JournalEntryWindowTest, EnterInAnOpenChooserListPicksTheNameAndAddsNothing) {
    showWindow();
    fill(validEntry());
    QComboBox* debit = chooser("debitAccountChooser");
    focusOn("debitAccountChooser");
    debit->showPopup();
    ASSERT_TRUE(debit->view()->isVisible());
    debit->view()->setCurrentIndex(debit->model()->index(0, 0));

    QTest::keyClick(debit->view(), Qt::Key_Return);

    EXPECT_EQ(debit->currentText(), QString::fromUtf8("普通預金"));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().journal().size(), 3u);
}

// Tab formats the debit amount when it is left, turning 12000 into 12,000, while the credit
// amount, still focused, keeps 12000. Add compares the two texts as they stand, so the amounts
// count as different.
TEST_F(JournalEntryWindowTest, AmountsTypedButNotYetLeftAreComparedAsTyped) {
    showWindow();
    fill({"2004/01/07", "現金", "", "売上", "", "雑収入"});
    focusOn("debitAmountBox");
    QTest::keyClicks(box("debitAmountBox"), "12000");
    // The first Tab lands on the credit chooser and the second on the credit amount box, which the
    // ASSERT below checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // to the credit chooser
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), "creditAmountBox");
    QTest::keyClicks(box("creditAmountBox"), "12000");

    pressEnter();

    EXPECT_EQ(boxes.shown(), std::vector{okMessage(messages::kAmountsDiffer, MessageIcon::error)});
    EXPECT_EQ(box("debitAmountBox")->text(), "12,000");
    EXPECT_EQ(box("creditAmountBox")->text(), "12000");
    EXPECT_EQ(focusedControl(), "creditAmountBox");
    EXPECT_EQ(ledgerModel.document().journal().size(), 3u);
}

// The texts to type, the row the journal must then hold, and its position among the four rows.
struct AddCase {
    JournalEntryTexts typed;
    JournalRow stored;
    int position;
};

// Keys sort the rows. For example 20040105101 comes before the existing 仕入 key ending in 520, so
// it goes to position 0, while 20040110100 comes before 現金's …101, so it goes to position 1. The
// entry is booked as typed, but a short or dashed date is stored as 2004/01/05 or 2004/01/31.
TEST_F(JournalEntryWindowTest, AnAddedRowTakesItsPlaceAndTheNextEntryKeepsDateAndAccounts) {
    // The sample journal: 2004/01/05 仕入 (key …520), 2004/01/10 現金 (…101), 2004/01/10 仕入.
    const AddCase cases[] = {
        {{"2004/1/5", "現金", "1,000", "売上", "1,000", "短い日付"},
         {"2004/01/05", "現金", "1,000", "売上", "1,000", "短い日付", "20040105101"},
         0},
        {{"2004/01/07", "仕入", "-500", "仕入", "-500", "同じ科目"},
         {"2004/01/07", "仕入", "-500", "仕入", "-500", "同じ科目", "20040107520"},
         1},
        {{"2004/01/10", "普通預金", "0", "現金", "0", " 空白 "},
         {"2004/01/10", "普通預金", "0", "現金", "0", " 空白 ", "20040110100"},
         1},
        {{"2004-01-31", "Bank", "1.5", "売上", "1.5", "末日"},
         {"2004/01/31", "Bank", "1.5", "売上", "1.5", "末日", "20040131110"},
         3},
    };
    showWindow();
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.stored.description);
        fill(c.typed);
        // Enter from the description box is the usual way to finish an entry.
        focusOn("descriptionBox");

        pressEnter();

        EXPECT_TRUE(boxes.shown().empty());
        ASSERT_EQ(ledgerModel.document().journal().size(), 4u);
        EXPECT_EQ(ledgerModel.document().journal()[c.position], c.stored);
        // The list selects the newly added row at its sorted position.
        EXPECT_EQ(list()->selectionModel()->selectedRows().value(0).row(), c.position);
        // The date as the list shows it, 2004/1/5 as 2004/01/05.
        EXPECT_EQ(shown(), (JournalEntryTexts{c.stored.date, c.typed.debitAccount, "",
                                              c.typed.creditAccount, "", ""}));
        // After a booking the amounts and description are emptied, and the focus returns to the
        // date box, ready for the next entry.
        EXPECT_EQ(focusedControl(), "entryDateBox");

        // Removes the row again, so each case starts from the same three rows and its expected
        // position holds.
        ledgerModel.removeJournalRow(static_cast<std::size_t>(c.position));
    }
}

// The same check runs twice, once with rows but none selected and once after the journal is
// cleared. Both ways of pressing must show kSelectLineToEdit, open no correction window and leave
// the journal unchanged.
TEST_F(JournalEntryWindowTest, EditWithoutASelectedLineAsksForOne) {
    showWindow();
    fill(validEntry());
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"click", [this] { child<QPushButton>("editEntryButton")->click(); }},
        // Enter on a focused button presses that button, not 追加.
        {"enterOnTheButton",
         [this] {
             focusOn("editEntryButton");
             pressEnter();
         }},
    };
    for (const bool emptyJournal : {false, true}) {
        // Cleared only once, before the second round, and it stays empty for both presses in that
        // round.
        if (emptyJournal) ledgerModel.clear();
        for (const auto& [how, press] : presses) {
            SCOPED_TRACE(std::string(emptyJournal ? "empty journal " : "nothing selected ") + how);
            const std::size_t rows = ledgerModel.document().journal().size();
            boxes.forget();

            press();

            EXPECT_EQ(boxes.shown(),
                      std::vector{okMessage(messages::kSelectLineToEdit, MessageIcon::none)});
            EXPECT_EQ(correctionWindow(), nullptr);
            EXPECT_EQ(ledgerModel.document().journal().size(), rows);
        }
    }
}

// The main window keeps at most one correction window. Opening a line again reuses that window,
// opening another line retargets it, and only after it is closed and deleted does a new one
// appear.
TEST_F(JournalEntryWindowTest, OneCorrectionWindowFollowsTheLineItWasLastOpenedFor) {
    showWindow();
    const auto dateShown = [this] {
        return correctionWindow()->findChild<QLineEdit*>("dateBox")->text();
    };
    const std::vector<JournalRow> rows = journalRows(ledgerModel);

    selectLine(1);
    child<QPushButton>("editEntryButton")->click();
    JournalCorrectionWindow* opened = correctionWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    // Rows are identified by an id that stays with the row, not by position. The window must hold
    // the id of row 1.
    EXPECT_EQ(opened->rowId(), ledgerModel.document().journal().idAt(1));

    // The same line again: the same window, with what was typed in it.
    opened->findChild<QLineEdit*>("descriptionBox")->setText("typed");
    child<QPushButton>("editEntryButton")->click();
    EXPECT_EQ(window.findChildren<JournalCorrectionWindow*>().size(), 1);
    EXPECT_EQ(opened->findChild<QLineEdit*>("descriptionBox")->text(), "typed");

    // Another line: the same window, now showing that line.
    const QRect line = list()->visualRect(list()->model()->index(2, 0));
    // As the system delivers it: a click, then the second press that makes it double.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(window.findChildren<JournalCorrectionWindow*>().size(), 1);
    EXPECT_EQ(correctionWindow(), opened);
    EXPECT_EQ(opened->rowId(), ledgerModel.document().journal().idAt(2));
    EXPECT_EQ(opened->findChild<QLineEdit*>("descriptionBox")->text(), q(rows[2].description));

    // Enter in the list opens the selected line and books nothing.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    selectLine(0);
    list()->setFocus();
    pressEnter();
    EXPECT_EQ(dateShown(), q(rows[0].date));
    EXPECT_EQ(journalRows(ledgerModel), rows);
    EXPECT_TRUE(boxes.shown().empty());

    // Once closed, the next opening makes a new window.
    opened->close();
    // The test expects the closed window to be gone only after deferred deletions have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(correctionWindow(), nullptr);
    child<QPushButton>("editEntryButton")->click();
    ASSERT_NE(correctionWindow(), nullptr);
    EXPECT_EQ(dateShown(), q(rows[0].date));
}

// The correction moves row 0, dated 2004/01/05, to 2004/01/31, which sorts it after the other two
// rows to position 2. The list's selection follows it there.
TEST_F(JournalEntryWindowTest, TheListSelectsARowWhereItsCorrectionPutIt) {
    selectLine(0);  // 2004/01/05
    child<QPushButton>("editEntryButton")->click();
    JournalCorrectionWindow* correction = correctionWindow();
    ASSERT_NE(correction, nullptr);
    correction->findChild<QLineEdit*>("dateBox")->setText("2004/01/31");

    correction->findChild<QPushButton*>("changeButton")->click();

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().journal()[2].date, "2004/01/31");
    EXPECT_EQ(list()->selectionModel()->selectedRows().value(0).row(), 2);
}

}  // namespace
}  // namespace tallyleaf::testing
