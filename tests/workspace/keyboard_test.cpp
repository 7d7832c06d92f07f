// The menus own Ctrl+A (名前をつけて保存), Ctrl+X (終了) and Ctrl+V (バージョン情報), which in a
// text box are select all, cut and paste. The keys go to the text box that has the focus, and to
// the menus everywhere else. Real key presses, through the same shortcut matching as a user's.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/temporary_ledgers.h"
#include "windows/files/ledger_file_dialog.h"
#include "workspace/about_box.h"
#include "workspace/application_lifecycle.h"

namespace tallyleaf::testing {
namespace {

class KeyboardTest : public MainWindowFixture {
protected:
    KeyboardTest() {
        // Opened from its file, the ledger has nothing unsaved: quitting asks only the one
        // question.
        commands.openLedger(files.save(sampleLedger(), "sample.tlyb"));
    }
    ~KeyboardTest() override { QApplication::clipboard()->clear(); }

    AboutBox* aboutBox() const { return window.findChild<AboutBox*>(); }
    bool anotherWindowOpened() {
        return aboutBox()->isVisible() || window.ledgerFileDialog().isVisible();
    }

    // The main window in front, the focus on the control.
    void focusOn(QWidget* control) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(control->hasFocus());
    }
    static void pressCtrl(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

    ApplicationLifecycle lifecycle{window, ledgerModel,      commands,
                                   boxes,  services.clock(), {files.directory(), {}, {}, {}}};
};

TEST_F(KeyboardTest, InATextBoxCtrlAXVSelectCutAndPaste) {
    const std::vector<QLineEdit*> textBoxes = {
        window.findChild<QLineEdit*>("entryDateBox"),
        window.findChild<QLineEdit*>("descriptionBox"),
        window.findChild<QLineEdit*>("debitAmountBox"),
        window.findChild<QComboBox*>("debitAccountChooser")->lineEdit(),
        window.findChild<QLineEdit*>("inquiryDateBox"),
    };
    for (QLineEdit* box : textBoxes) {
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(box->objectName().toStdString() + "/" +
                     box->parentWidget()->objectName().toStdString());
        box->setText(QStringLiteral("2004/01/07"));
        focusOn(box);
        box->deselect();

        pressCtrl(Qt::Key_A);
        EXPECT_EQ(box->selectedText(), "2004/01/07");

        pressCtrl(Qt::Key_X);
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(QApplication::clipboard()->text(), "2004/01/07");

        pressCtrl(Qt::Key_V);
        EXPECT_EQ(box->text(), "2004/01/07");

        EXPECT_FALSE(anotherWindowOpened());
        EXPECT_EQ(boxes.shown(), std::vector<ShownMessage>{});
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(KeyboardTest, OutsideTextBoxesCtrlAXVRunTheirMenuItems) {
    const std::vector<QWidget*> controls = {window.findChild<QTableView*>("journalList"),
                                            window.findChild<QPushButton*>("addEntryButton")};
    for (QWidget* control : controls) {
        ASSERT_NE(control, nullptr);
        SCOPED_TRACE(control->objectName().toStdString());

        focusOn(control);
        pressCtrl(Qt::Key_V);
        EXPECT_TRUE(aboutBox()->isVisible());
        aboutBox()->close();

        focusOn(control);
        pressCtrl(Qt::Key_A);
        EXPECT_TRUE(window.ledgerFileDialog().isVisible());
        window.ledgerFileDialog().close();

        focusOn(control);
        boxes.forget();
        boxes.answer(MessageAnswer::no);
        pressCtrl(Qt::Key_X);
        EXPECT_EQ(boxes.shown(), std::vector{question(messages::kConfirmQuit, MessageAnswer::yes)});
        EXPECT_TRUE(window.isVisible());
    }
}

}  // namespace
}  // namespace tallyleaf::testing
