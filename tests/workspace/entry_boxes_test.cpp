// The behaviour that the entry area and the correction window share: byte limits and amount
// formatting. Both windows are checked, since each must have been given it.
#include "workspace/entry_boxes.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ledger/cp932_codec.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "workspace/journal_correction_window.h"
#include "workspace/main_window.h"

namespace tallyleaf::testing {
namespace {

// One text box of a window, found by its object name, with the number of bytes it must accept;
// both tests below take their box lists from these.
struct Box {
    const char* name;
    int bytes;
};

class EntryBoxesTest : public ::testing::Test {
protected:
    // The ledger is loaded before the correction window is built, because the window is given the
    // id of the journal's first row (idAt(0)) and so needs a journal that has one.
    EntryBoxesTest() {
        load(ledgerModel, sampleLedger());
        correction = std::make_unique<JournalCorrectionWindow>(
            ledgerModel, messageBoxes, ledgerModel.document().journal().idAt(0));
    }

    // Each window with its text boxes, in the order of the entry.
    std::vector<std::pair<QWidget*, std::vector<Box>>> windows() {
        // The boxes after the date are the same in both windows: the account, description and
        // party boxes take 30 bytes and the amounts 20.
        const std::vector<Box> shared = {{"debitAccountChooser", 30},  {"debitAmountBox", 20},
                                         {"creditAccountChooser", 30}, {"creditAmountBox", 20},
                                         {"descriptionBox", 30},       {"partyChooser", 30}};
        // Only the date box differs between the windows, by name (entryDateBox against dateBox).
        // It takes 10 bytes in each and comes first, as in the entry order.
        std::vector<Box> entry = {{"entryDateBox", 10}};
        std::vector<Box> corrected = {{"dateBox", 10}};
        entry.insert(entry.end(), shared.begin(), shared.end());
        corrected.insert(corrected.end(), shared.begin(), shared.end());
        // The correction window stays owned by the fixture's unique_ptr; the list holds only a
        // plain pointer to it.
        return {{&mainWindow, entry}, {correction.get(), corrected}};
    }
    // The line edit where a box's text lives.
    static QLineEdit* lineOf(QWidget* window, const char* name) {
        // findChild gives null for an unknown name. Both casts then give null as well, which the
        // byte test stops on with ASSERT_NE.
        QWidget* box = window->findChild<QWidget*>(QString::fromLatin1(name));
        // Choosers are combo boxes whose text lives in their line edit; Qt gives no line edit for
        // a combo box that is not editable, so such a chooser would come back null.
        if (auto* chooser = qobject_cast<QComboBox*>(box)) return chooser->lineEdit();
        return qobject_cast<QLineEdit*>(box);
    }
    // Focus only lands in an active window, so the formatting test shows and activates each window
    // before moving the focus. An ASSERT failing here leaves only this helper, not the calling
    // test.
    static void activate(QWidget* window) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Members are built in declaration order, and each later one takes earlier ones: services and
    // commands take messageBoxes, and mainWindow takes the model, commands and services. Moving a
    // line up would hand over members not built yet.
    LedgerModel ledgerModel;
    ScriptedMessageBoxes messageBoxes;
    TestServices services{messageBoxes};
    LedgerFileCommands commands{ledgerModel, messageBoxes};
    MainWindow mainWindow{ledgerModel, commands, services};
    // The window is made in the constructor body, after the model is loaded. As the last member it
    // is destroyed first, before the main window and the model.
    std::unique_ptr<JournalCorrectionWindow> correction;
};

// For a 30-byte box, typing 31 half-width '1's keeps 30. For a 10-byte date box, 11 are typed and
// 10 kept: the box refuses each character that would pass the limit.
TEST_F(EntryBoxesTest, EveryBoxTakesAsManyBytesAsItsFileFieldAndNoMore) {
    for (auto& [window, boxes] : windows()) {
        for (const Box& b : boxes) {
            SCOPED_TRACE((window->objectName() + " " + b.name).toStdString());
            QLineEdit* line = lineOf(window, b.name);
            ASSERT_NE(line, nullptr);

            line->clear();
            QTest::keyClicks(line, QString(b.bytes + 1, QLatin1Char('1')));
            EXPECT_EQ(line->text(), QString(b.bytes, QLatin1Char('1')));

            // Full-width characters take two bytes: 15 fit in 30 bytes, the 16th is refused.
            line->clear();
            // b.bytes / 2 + 1 full-width characters are committed, one more than fits: 16 for 30
            // bytes, 11 for 20, 6 for 10.
            for (int i = 0; i < b.bytes / 2 + 1; ++i) commitText(line, QString::fromUtf8("あ"));
            // QChar(0x3042) is the same character that was committed just above.
            EXPECT_EQ(line->text(), QString(b.bytes / 2, QChar(0x3042)));

            // One byte left: a half-width character still fits, a full-width one does not.
            line->clear();
            // For 30 bytes: 14 full-width characters take 28, '1' makes 29, 'い' would make 31 and
            // is refused, and half-width 'ｱ' makes exactly 30. For 10 bytes the same steps give 8,
            // 9, refused, 10.
            for (int i = 0; i < b.bytes / 2 - 1; ++i) commitText(line, QString::fromUtf8("あ"));
            commitText(line, QStringLiteral("1"));
            commitText(line, QString::fromUtf8("い"));
            commitText(line, QString::fromUtf8("ｱ"));
            // The text goes in as UTF-8, where 'ｱ' alone is three bytes. The expected count holds
            // only when the bytes are counted in CP932.
            EXPECT_EQ(cp932::byteLength(line->text().toStdString()), std::size_t(b.bytes));

            line->clear();
            // The test expects each of these three characters to be refused, leaving nothing in
            // the box.
            for (const char* unencodable : {"€", "😀", "한"}) {
                commitText(line, QString::fromUtf8(unencodable));
            }
            EXPECT_EQ(line->text(), "");
        }
    }
}

TEST_F(EntryBoxesTest, AmountBoxesAreWrittenWithGroupSeparatorsWhenTheFocusMovesOn) {
    // Typed separators are dropped and the digits regrouped ("1,2,3,4" gives "1,234"). A fraction
    // is rounded ("1234.5" gives "1,235"). Text that is not a number, empty text, and a 20-digit
    // number are left as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"12000", "12,000"},
        {"-500", "-500"},
        {"-1234567", "-1,234,567"},
        {"1,2,3,4", "1,234"},
        {"1234.5", "1,235"},
        {"", ""},
        {"abc", "abc"},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (auto& [window, boxes] : windows()) {
        activate(window);
        for (const char* name : {"debitAmountBox", "creditAmountBox"}) {
            QLineEdit* amount = lineOf(window, name);
            QLineEdit* description = lineOf(window, "descriptionBox");
            for (const auto& [typed, formatted] : cases) {
                SCOPED_TRACE((window->objectName() + " " + name + " " + typed).toStdString());
                // The amount box must really hold the focus, so that giving the description box
                // the focus next is a real focus change inside the window.
                amount->setFocus(Qt::MouseFocusReason);
                ASSERT_TRUE(amount->hasFocus());
                amount->setText(QString::fromUtf8(typed));

                // The tab reason counts as the user moving on inside the window, which is when
                // formatting is expected.
                description->setFocus(Qt::TabFocusReason);

                EXPECT_EQ(amount->text(), QString::fromUtf8(formatted));
            }
        }
    }
}

// The focus-out event is sent straight to the box, without moving the real focus, so the windows
// need not be shown. Only the reason on the event decides whether formatting happens.
TEST_F(EntryBoxesTest, AnotherWindowTakingTheFocusDoesNotFormatTheAmount) {
    for (auto& [window, boxes] : windows()) {
        for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            SCOPED_TRACE((window->objectName() + " " + QString::number(reason)).toStdString());
            QLineEdit* amount = lineOf(window, "creditAmountBox");
            amount->setText(QStringLiteral("12000"));

            QFocusEvent leaving(QEvent::FocusOut, reason);
            QApplication::sendEvent(amount, &leaving);

            EXPECT_EQ(amount->text(), "12000");
        }
    }
}

}  // namespace
}  // namespace tallyleaf::testing
