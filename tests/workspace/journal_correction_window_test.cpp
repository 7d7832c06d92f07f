/*
 * Tests the correction window, which is opened for one journal row by that row's id. It shows the
 * row's texts; Change checks them and either puts the row back in key order or refuses with one
 * message while keeping everything; Delete asks first; Cancel, Escape and the close box store
 * nothing. The window follows its row while other rows move, and refuses once that row is gone,
 * even when equal rows come back. ScriptedMessageBoxes records the messages shown and gives
 * scripted answers, and forget() clears that record between steps.
 */
#include "workspace/journal_correction_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_text.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf::testing {
namespace {

// Rows A to D in this journal order; C's debit account has the highest code of its day.
LedgerDocument correctionLedger() {
    // The two rows of 2004/01/10 share a day, so their order depends on the part of the key after
    // the date. The later tests use this to move C ahead of B.
    return LedgerBuilder()
        .account("101", "現金", "資産")
        .account("520", "仕入", "費用")
        .account("401", "売上", "収益")
        .account("1000", "普通預金", "資産")
        .entry("2004/01/06", "現金", "売上", "1,000", "A")
        .entry("2004/01/10", "現金", "売上", "2,000", "B")
        .entry("2004/01/10", "仕入", "現金", "3,000", "C")
        .entry("2004/01/20", "現金", "売上", "4,000", "D")
        .build();
}

class JournalCorrectionWindowTest : public ::testing::Test {
protected:
    JournalCorrectionWindowTest() { load(ledgerModel, correctionLedger()); }

    // A window for the row now at this position.
    std::unique_ptr<JournalCorrectionWindow> openFor(std::size_t position) {
        return std::make_unique<JournalCorrectionWindow>(
            ledgerModel, boxes, ledgerModel.document().journal().idAt(position));
    }
    template <typename Widget = QWidget>
    static Widget* child(const QWidget& window, const char* objectName) {
        auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    // Texts are set directly, without keystrokes or focus changes, so no amount is formatted on
    // the way and the check sees them exactly as given.
    static void type(const QWidget& window, const JournalEntryTexts& texts) {
        child<QLineEdit>(window, "dateBox")->setText(q(texts.date));
        child<QComboBox>(window, "debitAccountChooser")->setEditText(q(texts.debitAccount));
        child<QLineEdit>(window, "debitAmountBox")->setText(q(texts.debitAmount));
        child<QComboBox>(window, "creditAccountChooser")->setEditText(q(texts.creditAccount));
        child<QLineEdit>(window, "creditAmountBox")->setText(q(texts.creditAmount));
        child<QLineEdit>(window, "descriptionBox")->setText(q(texts.description));
        // After the accounts, which may propose their codes: the entry as given.
        child<QComboBox>(window, "partyChooser")->setEditText(q(texts.party));
        child<QLineEdit>(window, "registrationNumberBox")->setText(q(texts.registrationNumber));
        child<QComboBox>(window, "taxCodeChooser")->setCurrentText(q(texts.taxCode));
    }
    // Reads back only the first six fields; party, registration number and tax code stay at their
    // defaults, so comparisons of shown texts ignore them.
    static JournalEntryTexts shown(const QWidget& window) {
        return {child<QLineEdit>(window, "dateBox")->text().toStdString(),
                child<QComboBox>(window, "debitAccountChooser")->currentText().toStdString(),
                child<QLineEdit>(window, "debitAmountBox")->text().toStdString(),
                child<QComboBox>(window, "creditAccountChooser")->currentText().toStdString(),
                child<QLineEdit>(window, "creditAmountBox")->text().toStdString(),
                child<QLineEdit>(window, "descriptionBox")->text().toStdString()};
    }
    static void press(const QWidget& window, const char* button) {
        child<QPushButton>(window, button)->click();
    }
    static QStringList items(const QComboBox* chooser) {
        QStringList result;
        for (int i = 0; i < chooser->count(); ++i) result << chooser->itemText(i);
        return result;
    }
    // Descriptions joined in journal order, for example "ABCD", so one string shows both which
    // rows exist and their order.
    std::string descriptions() const {
        std::string result;
        for (const auto row : ledgerModel.document().journal()) result += row.description;
        return result;
    }

    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
};

TEST_F(JournalCorrectionWindowTest, ShowsTheRowWithItsOwnAccountsFirstInTheLists) {
    // A row whose debit name is no longer in the chart, as a correction may leave it.
    ledgerModel.addJournalRow(
        {"2004/01/08", "旧科目", "500", "普通預金", "500", "移行", "20040108"});
    const auto window = openFor(1);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(window->objectName(), "journalCorrectionWindow");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("仕訳訂正"));
    // Neither minimize nor maximize is offered, and equal minimum and maximum sizes fix the
    // window's size. It is modeless, and Change is the default button, so Return presses it.
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(child<QPushButton>(*window, "changeButton")->isDefault());
    EXPECT_EQ(shown(*window),
              (JournalEntryTexts{"2004/01/08", "旧科目", "500", "普通預金", "500", "移行"}));

    // The chart comes in the order 1000, 101, 401, 520, which is the order of the codes compared
    // as text.
    const QStringList chart = QString::fromUtf8("普通預金 現金 売上 仕入").split(' ');
    const auto* debit = child<QComboBox>(*window, "debitAccountChooser");
    const auto* credit = child<QComboBox>(*window, "creditAccountChooser");
    // The row's own account comes first in the list even when the chart also has it, as 普通預金 shows
    // in the credit list; index 0 keeps it selected.
    EXPECT_EQ(items(debit), QStringList{QString::fromUtf8("旧科目")} + chart);
    EXPECT_EQ(items(credit), QStringList{QString::fromUtf8("普通預金")} + chart);
    EXPECT_EQ(debit->currentIndex(), 0);
    EXPECT_EQ(credit->currentIndex(), 0);

    const std::pair<const char*, const char*> buttons[] = {{"changeButton", "変更(&H)"},
                                                           {"deleteButton", "削除(&D)"},
                                                           {"cancelButton", "キャンセル(&C)"}};
    for (const auto& [name, caption] : buttons) {
        EXPECT_EQ(child<QPushButton>(*window, name)->text(), QString::fromUtf8(caption)) << name;
    }
    const std::pair<const char*, const char*> labels[] = {
        {"dateLabel", "dateBox"},
        {"debitAccountLabel", "debitAccountChooser"},
        {"debitAmountLabel", "debitAmountBox"},
        {"creditAccountLabel", "creditAccountChooser"},
        {"creditAmountLabel", "creditAmountBox"},
        {"descriptionLabel", "descriptionBox"},
        {"partyLabel", "partyChooser"},
        {"registrationNumberLabel", "registrationNumberBox"},
        {"taxCodeLabel", "taxCodeChooser"},
    };
    for (const auto& [label, buddy] : labels) {
        // Each label's buddy is its box, so the label's mnemonic moves the focus there.
        EXPECT_EQ(child<QLabel>(*window, label)->buddy(), child(*window, buddy)) << label;
    }
    EXPECT_EQ(child<QLabel>(*window, "dateHint")->text(), QString::fromUtf8("例：2004/01/10"));
}

struct CorrectionRefusalCase {
    const char* name;
    JournalEntryTexts typed;
    const char* message;
    MessageIcon icon;
};

TEST_F(JournalCorrectionWindowTest, ARefusedChangeShowsTheFirstFailureAndKeepsEverything) {
    // Amounts before the date; account names are never checked.
    const CorrectionRefusalCase cases[] = {
        {"empty",
         {"2004/01/10", "", "2,000", "売上", "2,000", "B"},
         messages::kFillEveryInput,
         MessageIcon::none},
        {"notNumericBeforeDate",
         {"2004/13/10", "外部", "2千", "売上", "2千", "B"},
         messages::kAmountNotNumeric,
         MessageIcon::none},
        {"tooLarge",
         {"2004/13/10", "現金", "99999999999999999999", "売上", "99999999999999999999", "B"},
         messages::kAmountTooLarge,
         MessageIcon::none},
        {"date",
         {"2004/02/30", "現金", "2,000", "売上", "2,001", "B"},
         messages::kNotADate,
         MessageIcon::none},
        {"differ",
         {"2004/01/10", "現金", "2,000", "売上", "2000", "B"},
         messages::kAmountsDiffer,
         MessageIcon::error},
    };
    const std::vector<JournalRow> before = journalRows(ledgerModel);
    const auto window = openFor(1);
    window->show();
    for (const CorrectionRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        type(*window, c.typed);
        // The record is cleared after typing, so only the message from pressing Change is
        // compared.
        boxes.forget();

        press(*window, "changeButton");

        EXPECT_EQ(boxes.shown(), std::vector{okMessage(c.message, c.icon)});
        EXPECT_EQ(journalRows(ledgerModel), before);
        // The refused texts stay in the boxes for the user to correct, and the window stays open.
        EXPECT_EQ(shown(*window), c.typed);
        EXPECT_TRUE(window->isVisible());
    }
}

struct ChangeCase {
    const char* name;
    std::size_t position;
    std::function<void(JournalEntryTexts&)> edit;
    JournalRow stored;
    std::size_t newPosition;
    const char* order;  // the descriptions in journal order afterwards
};

TEST_F(JournalCorrectionWindowTest, AChangedRowTakesThePlaceOfItsNewKey) {
    // Each case reloads the four rows and opens a new window for one of them, changes one field of
    // the shown texts, and expects the stored row at its new position.
    const ChangeCase cases[] = {
        {"descriptionOnly",
         3,
         [](auto& t) { t.description = "D2"; },
         {"2004/01/20", "現金", "4,000", "売上", "4,000", "D2", "20040120101"},
         3,
         "ABCD2"},
        {"earlierDate",
         3,
         [](auto& t) { t.date = "2004/1/5"; },
         {"2004/01/05", "現金", "4,000", "売上", "4,000", "D", "20040105101"},
         0,
         "DABC"},
        {"debitWithLowerCode",
         2,
         [](auto& t) { t.debitAccount = "普通預金"; },
         {"2004/01/10", "普通預金", "3,000", "現金", "3,000", "C", "20040110100"},
         1,
         "ACBD"},
        {"debitNotInChart",
         1,
         [](auto& t) { t.debitAccount = "交際費 "; },
         {"2004/01/10", "交際費 ", "2,000", "売上", "2,000", "B", "20040110"},
         1,
         "ABCD"},
        {"amountsAsTyped",
         0,
         [](auto& t) {
             // Amounts are stored exactly as typed, without separators, when typed without leaving
             // the boxes.
             t.debitAmount = "1500";
             t.creditAmount = "1500";
         },
         {"2004/01/06", "現金", "1500", "売上", "1500", "A", "20040106101"},
         0,
         "ABCD"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing and reloading makes every case start from rows A to D, whatever the previous
        // case changed.
        ledgerModel.clear();
        load(ledgerModel, correctionLedger());
        const auto window = openFor(c.position);
        window->show();
        JournalEntryTexts typed = shown(*window);
        c.edit(typed);
        type(*window, typed);

        press(*window, "changeButton");

        EXPECT_TRUE(boxes.shown().empty());
        // A change that is accepted closes the window without showing any message.
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(ledgerModel.document().journal().size(), 4u);
        EXPECT_EQ(ledgerModel.document().journal()[c.newPosition], c.stored);
        EXPECT_EQ(descriptions(), c.order);
    }
}

TEST_F(JournalCorrectionWindowTest, DeleteAsksFirstAndOnlyYesRemovesTheRow) {
    // The same question is expected to be recorded whichever answer is scripted.
    const auto ask = question(messages::kConfirmDeleteEntry, MessageAnswer::yes);
    const auto window = openFor(1);
    window->show();

    // With "no" scripted the row stays and the window stays open.
    boxes.answer(MessageAnswer::no);
    press(*window, "deleteButton");
    EXPECT_EQ(boxes.shown(), std::vector{ask});
    EXPECT_EQ(descriptions(), "ABCD");
    EXPECT_TRUE(window->isVisible());

    boxes.forget();
    // With "yes" scripted B is removed and the window closes.
    boxes.answer(MessageAnswer::yes);
    press(*window, "deleteButton");
    EXPECT_EQ(boxes.shown(), std::vector{ask});
    EXPECT_EQ(descriptions(), "ACD");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(JournalCorrectionWindowTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    // Each way opens a new window for C, types changed texts into it, and then leaves without
    // storing anything.
    const std::pair<const char*, std::function<void(JournalCorrectionWindow&)>> ways[] = {
        {"cancel", [](auto& w) { press(w, "cancelButton"); }},
        {"escape", [](auto& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"closeBox", [](auto& w) { w.close(); }},
    };
    const std::vector<JournalRow> before = journalRows(ledgerModel);
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        const auto window = openFor(2);
        window->show();
        // Escape only reaches an active window, so each window must be active before it is left.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        type(*window, {"2004/01/01", "売上", "9", "現金", "9", "changed"});

        leave(*window);

        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(journalRows(ledgerModel), before);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(JournalCorrectionWindowTest, TheWindowKeepsItsRowWhileOtherRowsMove) {
    // Both windows are opened while B is at position 1 and C at position 2. They are used only
    // after the rows have moved.
    const auto changing = openFor(1);  // B
    const auto deleting = openFor(2);  // C
    ledgerModel.addJournalRow({"2004/01/01", "現金", "1", "売上", "1", "E", "20040101101"});
    // With E now at the front, D has moved from 3 to 4.
    ledgerModel.removeJournalRow(4);  // D
    ASSERT_EQ(descriptions(), "EABC");

    JournalEntryTexts typed = shown(*changing);
    typed.description = "B2";
    type(*changing, typed);
    // B, now at position 2, is changed in place through its window.
    press(*changing, "changeButton");
    EXPECT_EQ(descriptions(), "EAB2C");

    boxes.answer(MessageAnswer::yes);
    // C is deleted through its window opened earlier, although C has moved.
    press(*deleting, "deleteButton");
    EXPECT_EQ(descriptions(), "EAB2");
}

TEST_F(JournalCorrectionWindowTest, ARowDeletedMeanwhileCanBeNeitherChangedNorDeleted) {
    TemporaryLedgers files;
    // The file is saved once from the same ledger that each case reloads, so reopening it gives
    // equal rows with new identities.
    const std::string path = files.save(correctionLedger(), "same.tlyb");
    const std::pair<const char*, std::function<void()>> meanwhile[] = {
        {"deletedByAnotherWindow", [&] { ledgerModel.removeJournalRow(1); }},
        // Undoing the additions of D, C and B.
        {"itsAdditionUndone",
         [&] {
             // Each undo takes back one addition, the last one first, so three undos remove D, C
             // and B and leave A.
             for (int i = 0; i < 3; ++i) ledgerModel.undoStack().undo();
         }},
        // Put back, it is another row to the window: it never acts on a row it did not load.
        {"itsAdditionUndoneAndRedone",
         [&] {
             for (int i = 0; i < 3; ++i) ledgerModel.undoStack().undo();
             for (int i = 0; i < 3; ++i) ledgerModel.undoStack().redo();
         }},
        {"newLedger", [&] { ledgerModel.clear(); }},
        // The same rows read again are other rows.
        {"fileReopened",
         [&] { ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened); }},
    };
    const auto gone = okMessage(messages::kEntryAlreadyDeleted, MessageIcon::error);
    for (const auto& [what, happen] : meanwhile) {
        SCOPED_TRACE(what);
        // Each case starts from a newly loaded journal with a new window for B, before the case's
        // event happens.
        ledgerModel.clear();
        load(ledgerModel, correctionLedger());
        const auto window = openFor(1);
        window->show();
        happen();
        // The snapshot is taken after the event, so it holds whatever the event left, which
        // neither button may change.
        const std::vector<JournalRow> before = journalRows(ledgerModel);

        for (const char* button : {"changeButton", "deleteButton"}) {
            SCOPED_TRACE(button);
            boxes.forget();
            press(*window, button);
            // Exactly the "already deleted" error is recorded, so Delete is refused before any
            // confirmation question is asked.
            EXPECT_EQ(boxes.shown(), std::vector{gone});
            EXPECT_EQ(journalRows(ledgerModel), before);
            EXPECT_TRUE(window->isVisible());
        }
    }
}

}  // namespace
}  // namespace tallyleaf::testing
