// Japanese input in the amount and date boxes: what an input method gives in its full-width mode
// is turned into half-width as it arrives, so that entries typed that way are booked, and texts
// that are still no number or date after that are refused as before.
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/qt_text.h"
#include "windows/accounts/chart_of_accounts_window.h"
#include "windows/reports/ledger_workbook_dialog.h"
#include "windows/reports/report_settings_dialog.h"
#include "workspace/journal_correction_window.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf::testing {
namespace {

// Key presses that carry the text, one character each, as a keyboard in full-width mode sends
// them (QTest::keyClicks sends only Latin-1).
void typeKeys(QWidget* box, const QString& text) {
    // Each click is a press and a release that carry one character as their text. The box
    // therefore sees full-width characters one at a time and converts each on arrival.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The first event carries the text as preedit only, still being composed and with no attributes.
// commitText then delivers the same text as committed, as an input method does when a candidate is
// confirmed.
void composeThenCommit(QWidget* box, const QString& text) {
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(box, &composing);
    commitText(box, text);
}

// The journal starts with one entry, so tests that book expect two rows afterwards and tests that
// refuse still expect one.
LedgerDocument inputLedger() {
    return LedgerBuilder()
        .account("101", "現金", "資産")
        .account("401", "売上", "収益")
        .entry("2004/01/06", "現金", "売上", "1,000", "A")
        .build();
}

class JapaneseInputTest : public MainWindowFixture {
protected:
    JapaneseInputTest() { load(ledgerModel, inputLedger()); }

    template <typename Widget = QWidget>
    static Widget* child(const QWidget& window, const char* objectName) {
        auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(window, name); }

    // Needed where focus or a Return key must reach a box; in tests that only set texts and send
    // events, the window stays hidden.
    void showWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // In the entry and correction windows a Return in an amount box books the entry, as the
    // booking tests below rely on.
    static void pressEnterIn(QWidget* control) { QTest::keyClick(control, Qt::Key_Return); }
};

TEST_F(JapaneseInputTest, EveryAmountAndDateBoxTurnsFullWidthInputIntoHalfWidth) {
    // The report dialogs and the chart window are looked up as children of the main window, so
    // they already exist before they are ever shown.
    const std::vector<std::pair<const QWidget*, const char*>> dateBoxes = {
        {&window, "entryDateBox"},
        {&window, "inquiryDateBox"},
        {window.findChild<ReportSettingsDialog*>(), "Text1"},
        {window.findChild<ReportSettingsDialog*>(), "Text2"},
        {window.findChild<LedgerWorkbookDialog*>(), "Text1"},
        {window.findChild<LedgerWorkbookDialog*>(), "Text2"},
    };
    const std::vector<std::pair<const QWidget*, const char*>> amountBoxes = {
        {&window, "debitAmountBox"},
        {&window, "creditAmountBox"},
        {window.findChild<ChartOfAccountsWindow*>(), "Text1"},  // 期首残高
    };
    const std::pair<std::function<void(QWidget*, const QString&)>, const char*> ways[] = {
        {typeKeys, "keys"}, {composeThenCommit, "input method"}};

    for (const auto& [enter, way] : ways) {
        for (const auto& [owner, name] : dateBoxes) {
            SCOPED_TRACE(std::string(way) + " " + name);
            ASSERT_NE(owner, nullptr);
            auto* date = child<QLineEdit>(*owner, name);
            // Disabled boxes drop key and input-method events, so each box is enabled before text
            // is entered.
            date->setEnabled(true);  // the report dialogs' boxes start disabled
            date->clear();
            // Only the characters change width; the date's form is kept, so "1/5" stays unpadded.
            enter(date, q("２００４／１／５"));
            EXPECT_EQ(date->text(), "2004/1/5");
            date->clear();
            enter(date, q("２００４－０１－０５"));
            EXPECT_EQ(date->text(), "2004-01-05");
        }
        for (const auto& [owner, name] : amountBoxes) {
            SCOPED_TRACE(std::string(way) + " " + name);
            ASSERT_NE(owner, nullptr);
            auto* amount = child<QLineEdit>(*owner, name);
            amount->setEnabled(true);
            amount->clear();
            // U+3000 becomes a plain space and is kept at the front: conversion maps each
            // character and trims nothing. The full-width minus and comma become '-' and ','.
            enter(amount, q("\u3000－１２，０００"));
            EXPECT_EQ(amount->text(), " -12,000");
            amount->clear();
            // U+2212 MINUS SIGN also becomes '-'.
            enter(amount, q("\u2212５"));
            EXPECT_EQ(amount->text(), "-5");
        }
    }
}

TEST_F(JapaneseInputTest, TextStillBeingComposedIsLeftToTheInputMethod) {
    QLineEdit* amount = box("debitAmountBox");
    // Text that is still being composed belongs to the input method; the box's own text stays
    // empty until it is committed.
    QInputMethodEvent composing(q("１２"), {});
    QApplication::sendEvent(amount, &composing);
    EXPECT_EQ(amount->text(), "");

    commitText(amount, q("１２"));
    EXPECT_EQ(amount->text(), "12");
}

// "12000" with the cursor at 2: the converted '5' is inserted at 2 and the cursor ends at 3. The
// comma committed at 3 gives "125,000" with the cursor at 4, so replacing a character does not
// move the cursor to the end.
TEST_F(JapaneseInputTest, TheCursorStaysAfterTheCharacterJustTyped) {
    QLineEdit* amount = box("debitAmountBox");
    amount->setText(QStringLiteral("12000"));
    amount->setCursorPosition(2);
    typeKeys(amount, q("５"));
    EXPECT_EQ(amount->text(), "125000");
    EXPECT_EQ(amount->cursorPosition(), 3);

    commitText(amount, q("，"));
    EXPECT_EQ(amount->text(), "125,000");
    EXPECT_EQ(amount->cursorPosition(), 4);
}

TEST_F(JapaneseInputTest, AnEntryTypedInFullWidthIsBookedAndTheDateBoxShowsTheListsForm) {
    // Shown so that the focus changes and the Return key below reach the boxes.
    showWindow();
    QLineEdit* date = box("entryDateBox");
    date->setFocus(Qt::MouseFocusReason);
    date->clear();
    // Typed unpadded, the date is booked below as "2004/01/07" and then shown in that form.
    typeKeys(date, q("２００４／１／７"));
    child<QComboBox>(window, "debitAccountChooser")->setEditText(q("現金"));
    child<QComboBox>(window, "creditAccountChooser")->setEditText(q("売上"));
    QLineEdit* debit = box("debitAmountBox");
    debit->setFocus(Qt::MouseFocusReason);
    // Leaving the debit box formats its converted text; the check just after shows the separator
    // was inserted.
    composeThenCommit(debit, q("１２０００"));
    box("descriptionBox")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(debit->text(), "12,000");  // formatted when the focus left, from the converted text
    box("descriptionBox")->setText(q("売上"));
    // Enter without leaving the box: the text that the check sees is converted already.
    QLineEdit* credit = box("creditAmountBox");
    credit->setFocus(Qt::MouseFocusReason);
    typeKeys(credit, q("１２，０００"));
    pressEnterIn(credit);

    EXPECT_EQ(boxes.shown(), std::vector<ShownMessage>{});
    const std::vector<JournalRow> rows = journalRows(ledgerModel);
    ASSERT_EQ(rows.size(), 2u);
    const JournalRow& booked = rows[1];
    EXPECT_EQ(booked.date, "2004/01/07");
    EXPECT_EQ(booked.debitAmount, "12,000");
    EXPECT_EQ(booked.creditAmount, "12,000");
    // The key is the booked date's digits 20040107 followed by 101, the code of the debit account
    // 現金.
    EXPECT_EQ(booked.codeDateKey, "20040107101");
    EXPECT_EQ(date->text(), "2004/01/07");
}

// "１万" converts to "1万" and "２００４／１３／０１" to "2004/13/01": the first is still no number and the
// second names a month 13, so both are refused.
TEST_F(JapaneseInputTest, WhatIsNoNumberOrDateAfterConversionIsRefusedAsBefore) {
    struct Case {
        const char* date;
        const char* amount;
        const char* message;
    };
    const Case cases[] = {
        {"２００４／１／７", "１万", messages::kAmountNotNumeric},
        {"２００４／１３／０１", "１，０００", messages::kNotADate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Messages from the previous case are cleared so that each case sees only its own.
        boxes.forget();
        box("entryDateBox")->clear();
        commitText(box("entryDateBox"), q(c.date));
        child<QComboBox>(window, "debitAccountChooser")->setEditText(q("現金"));
        child<QComboBox>(window, "creditAccountChooser")->setEditText(q("売上"));
        for (const char* name : {"debitAmountBox", "creditAmountBox"}) {
            box(name)->clear();
            commitText(box(name), q(c.amount));
        }
        box("descriptionBox")->setText(q("売上"));

        // The add button is clicked instead of pressing Return, so the window need not be shown.
        child<QPushButton>(window, "addEntryButton")->click();

        // Exactly one message, with no icon, and the journal keeps only the entry it was loaded
        // with.
        EXPECT_EQ(boxes.shown(), std::vector{okMessage(c.message, MessageIcon::none)});
        EXPECT_EQ(journalRows(ledgerModel).size(), 1u);
    }
}

TEST_F(JapaneseInputTest, ACorrectionTypedInFullWidthIsBooked) {
    showWindow();
    // The first row is selected before the edit button is clicked; the correction window that
    // opens is found as a child of the main window.
    child<QTableView>(window, "journalList")->selectRow(0);
    child<QPushButton>(window, "editEntryButton")->click();
    auto* correction = window.findChild<JournalCorrectionWindow*>();
    ASSERT_NE(correction, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(correction));

    auto* date = child<QLineEdit>(*correction, "dateBox");
    date->clear();
    commitText(date, q("２００４／０２／０１"));
    for (const char* name : {"debitAmountBox", "creditAmountBox"}) {
        auto* amount = child<QLineEdit>(*correction, name);
        amount->clear();
        // Typed as keys without leaving the box, so "３，５００" reaches the check only through the
        // conversion, already holding its separator.
        typeKeys(amount, q("３，５００"));
    }
    // Return in the correction window's amount box books the change.
    pressEnterIn(child<QLineEdit>(*correction, "creditAmountBox"));

    EXPECT_EQ(boxes.shown(), std::vector<ShownMessage>{});
    const std::vector<JournalRow> rows = journalRows(ledgerModel);
    // Still one row: the correction replaced the loaded row instead of adding a new one.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, "2004/02/01");
    EXPECT_EQ(rows[0].debitAmount, "3,500");
    EXPECT_EQ(rows[0].creditAmount, "3,500");
}

}  // namespace
}  // namespace tallyleaf::testing
