// A chart window over a small ledger, with the moves a user makes in it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/entry_test_support.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scripted_message_boxes.h"
#include "ui/ledger_model.h"
#include "windows/accounts/chart_of_accounts_window.h"

namespace tallyleaf::testing {

using Words = std::vector<std::string>;

// The words of a text with blanks between them; two blanks give an empty word.
inline Words words(const std::string& spaced) {
    Words result{""};
    for (const char c : spaced) {
        if (c == ' ') {
            result.emplace_back();
        } else {
            result.back() += c;
        }
    }
    return result;
}

// 受取利息 is named by the journal only as a credit account; 仕入 by no row.
inline LedgerDocument chartLedger() {
    return LedgerBuilder()
        .account("101", "現金", "資産", "50,000", "流動資産")
        .account("1000", "普通預金", "資産", "100,000", "流動資産")
        .account("0012", "小口現金", "資産", "0", "流動資産")
        .account("201", "買掛金", "負債", "0", "流動負債")
        .account("301", "資本金", "資本", "150,000", "資本金")
        .account("401", "売上", "収益", "0", "売上高")
        .account("402", "受取利息", "収益", "0", "営業外収益")
        .account("501", "仕入", "費用", "0", "売上原価")
        .entry("2004/01/10", "現金", "売上", "1,000")
        .entry("2004/01/15", "普通預金", "受取利息", "10")
        .build();
}

class ChartWindowTest : public ::testing::Test {
protected:
    using Mode = ChartOfAccountsWindow::Mode;

    ChartWindowTest() { load(ledgerModel, chartLedger()); }

    void open(Mode mode = Mode::maintenance) {
        focusElsewhere();
        window.showFor(mode);
        ASSERT_TRUE(becameActive(&window));
    }
    // The user coming back to the chart window from another one.
    void activate() {
        window.activateWindow();
        ASSERT_TRUE(becameActive(&window));
    }
    // qWaitForWindowActive counts a window whose dialog is active as active too.
    static bool becameActive(QWidget* w) {
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    // The offscreen platform leaves the focus with a window that hid and then ignores its
    // activation when it shows again; on a desktop another window takes the focus meanwhile.
    static void focusElsewhere() {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(becameActive(&elsewhere));
    }

    template <typename Widget = QWidget>
    static Widget* child(const QWidget& parent, const char* objectName) {
        auto* found = parent.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    // The chart window's own control, not the change dialog's of the same name.
    template <typename Widget>
    Widget* own(const char* objectName) const {
        for (Widget* found : window.findChildren<Widget*>(QString::fromLatin1(objectName))) {
            if (found->window() == &window) return found;
        }
        ADD_FAILURE() << objectName;
        return nullptr;
    }
    QLineEdit* box(const char* name) const { return own<QLineEdit>(name); }
    QComboBox* chooser(const char* name) const { return own<QComboBox>(name); }
    QTableView* list() const { return child<QTableView>(window, "ListView1"); }
    void press(const char* name) const { own<QPushButton>(name)->click(); }

    static Words items(const QComboBox* combo) {
        Words result;
        for (int i = 0; i < combo->count(); ++i) result.push_back(combo->itemText(i).toStdString());
        return result;
    }
    // One column of the list, top to bottom.
    Words listed(int column = 0) const {
        const QAbstractItemModel* model = list()->model();
        Words result;
        for (int row = 0; row < model->rowCount(); ++row) {
            result.push_back(model->index(row, column).data().toString().toStdString());
        }
        return result;
    }
    int rowOf(const std::string& code) const {
        const Words codes = listed();
        const auto found = std::find(codes.begin(), codes.end(), code);
        return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
    }
    void select(const char* code) const { list()->selectRow(rowOf(code)); }

    // The user moving the focus into a control (by mouse or Tab; both count).
    static void enter(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
    }
    // Enters a chooser, picks the choice and leaves for the next control, as Tab does.
    static void pick(QComboBox* combo, const char* choice) {
        enter(combo);
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(choice)));
        ASSERT_EQ(combo->currentText(), QString::fromUtf8(choice));
        QTest::keyClick(combo, Qt::Key_Tab);
    }
    void type(const char* code, const char* name, const char* openingBalance = nullptr) const {
        box("Text3")->setText(QString::fromUtf8(code));
        box("Text4")->setText(QString::fromUtf8(name));
        if (openingBalance) box("Text1")->setText(QString::fromUtf8(openingBalance));
    }
    // Fills every input of a new account through the choosers, leaving each as the user does.
    void fillAccount(const char* code, const char* name, const char* class1, const char* class2,
                     const char* openingBalance = "0") const {
        type(code, name, openingBalance);
        pick(chooser("Combo1"), class1);
        pick(chooser("Combo2"), class2);
    }

    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    ChartOfAccountsWindow window{ledgerModel, boxes};
};

}  // namespace tallyleaf::testing
