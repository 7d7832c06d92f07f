/*
 * Tests ChartOfAccountsWindow, Form2, which loads a working copy of the ledger's chart when it
 * opens. It adds rows, deletes rows and changes them through Form8, all in that copy. Only Close
 * in maintenance mode or Finish in wizard mode replaces the chart, through a single chartReplaced,
 * and emits committed. Cancel, Escape and the close box discard the copy and emit cancelled. Back
 * hides the window but keeps the copy for the next opening. The fixture chart has eight accounts,
 * and the journal has two rows, one of which uses 受取利息.
 */
#include "windows/accounts/chart_of_accounts_window.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>

#include <functional>
#include <utility>

#include "accounts/account_checks.h"
#include "accounts/account_messages.h"
#include "tests/windows/accounts/chart_window_fixture.h"

namespace tallyleaf::testing {
namespace {

// Codes in the list's text order.
const Words kChartWindowCodes = {"0012", "1000", "101", "201", "301", "401", "402", "501"};

TEST_F(ChartWindowTest, ShowsTheWorkingCopyWithEveryControlByItsName) {
    open();
    EXPECT_EQ(window.objectName(), "Form2");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("勘定科目追加"));
    EXPECT_FALSE(window.isModal());
    // A fixed-size window, with no minimize or maximize button.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const QAbstractItemModel* model = list()->model();
    Words headings;
    for (int c = 0; c < model->columnCount(); ++c) {
        headings.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    EXPECT_EQ(headings, words("コード 勘定科目名 所属1 所属2 所属３ 残高 税区分 事業区分"));
    EXPECT_EQ(listed(), kChartWindowCodes);
    // Balances are shown with thousands separators.
    EXPECT_EQ(listed(5), words("0 100,000 50,000 0 150,000 0 0 0"));
    const auto alignment = [&](int column) {
        return model->index(0, column).data(Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(5), Qt::AlignRight);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());

    const std::pair<const char*, const char*> labels[] = {
        {"Text3", "コード（4桁まで、英字不可）"},
        {"Text4", "勘定科目"},
        {"Combo1", "所属1"},
        {"Combo2", "所属2"},
        {"Combo3", "所属3"},
        {"Text1", "期首残高"},
        {"taxCodeChooser", "税区分(&Z)"},
        {"businessTypeChooser", "簡易課税の事業区分(&G)"}};
    const auto* frame = child<QGroupBox>(window, "Frame1");
    EXPECT_EQ(frame->title(), QString::fromUtf8("勘定科目追加・変更"));
    for (const auto& [name, label] : labels) {
        auto* control = child(window, name);
        EXPECT_TRUE(frame->isAncestorOf(control)) << name;
        // Each caption is found by its control's name plus "Label" and must be that control's
        // buddy, so its mnemonic moves the focus to the control.
        const auto* caption = child<QLabel>(window, (std::string(name) + "Label").c_str());
        EXPECT_EQ(caption->text(), QString::fromUtf8(label)) << name;
        EXPECT_EQ(caption->buddy(), control) << name;
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"Command4", "追加(&A)"},      {"Command3", "変更(&H)"}, {"Command6", "削除(&D)"},
        {"Command1", "閉じる(&S)"},    {"Command5", "完了(&E)"}, {"Command7", "戻る(&B)"},
        {"Command2", "キャンセル(&C)"}};
    for (const auto& [name, caption] : buttons) {
        EXPECT_EQ(child<QPushButton>(window, name)->text(), QString::fromUtf8(caption)) << name;
    }
    for (const char* inFrame : {"Command4", "Command3", "Command6"}) {
        EXPECT_TRUE(frame->isAncestorOf(child(window, inFrame))) << inFrame;
    }
    // Add is the default button, the one that Return in a field presses.
    EXPECT_TRUE(child<QPushButton>(window, "Command4")->isDefault());

    EXPECT_EQ(items(chooser("Combo1")), words("資産 負債 資本 収益 費用"));
    // Class1 starts with nothing picked and accepts no typing. Classes 2 and 3 stay empty until
    // the chooser before each is left.
    EXPECT_EQ(chooser("Combo1")->currentIndex(), -1);
    EXPECT_FALSE(chooser("Combo1")->isEditable());
    EXPECT_EQ(chooser("Combo2")->count(), 0);
    EXPECT_EQ(chooser("Combo3")->count(), 0);
    EXPECT_EQ(box("Text1")->text(), "0");
    for (const char* right : {"Text3", "Text1"}) {
        EXPECT_EQ(box(right)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << right;
    }
}

TEST_F(ChartWindowTest, EachModeShowsItsButtonsAndTabSkipsTheHiddenOnes) {
    // In each mode, Tab skips the hidden buttons: Close appears only in maintenance, Finish and
    // Back only in the wizard. The list view is in the order too, and the order wraps to Text3.
    const struct {
        Mode mode;
        Words shown;
        Words hidden;
        Words order;
    } modes[] = {
        {Mode::maintenance,
         {"Command1"},
         {"Command5", "Command7"},
         {"Text4", "Combo1", "Combo2", "Combo3", "Text1", "taxCodeChooser", "businessTypeChooser",
          "Command4", "Command1", "Command2", "Command6", "ListView1", "Command3", "Text3"}},
        {Mode::wizard,
         {"Command5", "Command7"},
         {"Command1"},
         {"Text4", "Combo1", "Combo2", "Combo3", "Text1", "taxCodeChooser", "businessTypeChooser",
          "Command4", "Command2", "Command6", "ListView1", "Command3", "Command5", "Command7",
          "Text3"}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.shown.front());
        open(m.mode);
        for (const std::string& name : m.shown) {
            EXPECT_TRUE(child(window, name.c_str())->isVisible()) << name;
        }
        for (const std::string& name : m.hidden) {
            EXPECT_FALSE(child(window, name.c_str())->isVisible()) << name;
        }
        EXPECT_EQ(focusedControl(), "Text3");
        Words visited;
        for (std::size_t i = 0; i < m.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(focusedControl().toStdString());
        }
        EXPECT_EQ(visited, m.order);
        // Cancels, so the next mode opens on a freshly loaded copy.
        press("Command2");
    }
}

TEST_F(ChartWindowTest, ChoosersRefillWhenTheFocusLeavesThemNotOnAPick) {
    open();
    QComboBox* class1 = chooser("Combo1");
    QComboBox* class2 = chooser("Combo2");
    QComboBox* class3 = chooser("Combo3");

    enter(class1);
    // Choosing without leaving fills nothing. Class2 is filled only when the focus leaves class1.
    class1->setCurrentIndex(class1->findText(QString::fromUtf8("資本")));
    EXPECT_EQ(class2->count(), 0);
    QTest::keyClick(class1, Qt::Key_Tab);
    EXPECT_EQ(items(class2),
              words("資本金 資本剰余金 利益剰余金 その他有価証券評価差額金 自己株式"));
    // The refill selects the first item.
    EXPECT_EQ(class2->currentText(), QString::fromUtf8("資本金"));
    EXPECT_EQ(class3->count(), 0);

    class2->setCurrentIndex(2);  // 利益剰余金
    EXPECT_EQ(class3->count(), 0);
    QTest::keyClick(class2, Qt::Key_Tab);
    EXPECT_EQ(items(class3), words("利益準備金 任意積立金 繰越利益"));
    EXPECT_EQ(class3->currentText(), QString::fromUtf8("利益準備金"));

    // Another class1 refills class2 only; class3 waits until class2 is left.
    pick(class1, "資産");
    EXPECT_EQ(class2->currentText(), QString::fromUtf8("流動資産"));
    EXPECT_EQ(items(class3), words("利益準備金 任意積立金 繰越利益"));
    QTest::keyClick(class2, Qt::Key_Tab);
    EXPECT_EQ(class3->count(), 0);
    EXPECT_EQ(class3->currentText(), "");

    // Leaving class1 with nothing picked only empties class2.
    enter(class1);
    class1->setCurrentIndex(-1);
    QTest::keyClick(class1, Qt::Key_Tab);
    EXPECT_EQ(class2->count(), 0);
}

TEST_F(ChartWindowTest, RevenueAndExpenseZeroAndLockTheOpeningBalanceOnLeavingClass1) {
    open();
    QLineEdit* balance = box("Text1");
    // Typed before class1 is picked, so the 収益 pick has a balance to reset.
    balance->setText("5,000");

    pick(chooser("Combo1"), "収益");
    EXPECT_EQ(balance->text(), "0");
    EXPECT_FALSE(balance->isEnabled());

    // Switching back to 資産 unlocks the box. 負債 also keeps whatever is typed there.
    pick(chooser("Combo1"), "資産");
    EXPECT_TRUE(balance->isEnabled());
    balance->setText("7,000");
    pick(chooser("Combo1"), "負債");
    EXPECT_EQ(balance->text(), "7,000");

    pick(chooser("Combo1"), "費用");
    type("502", "給料");
    press("Command4");
    ASSERT_TRUE(boxes.shown().empty());
    press("Command1");
    const AccountRow* added = ledgerModel.document().findAccountByName("給料");
    ASSERT_NE(added, nullptr);
    // The stored class2 is 売上原価, the first of 費用's values, and the locked balance is "0".
    EXPECT_EQ(*added, (AccountRow{"502", "給料", "費用", "売上原価", "", "0"}));
}

TEST_F(ChartWindowTest, TheOpeningBalanceIsWrittenWithSeparatorsWhenLeft) {
    open();
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"}, {"-1234", "-1,234"}, {"", ""}, {"12a", "12a"}};
    for (const auto& [typed, shown] : cases) {
        enter(box("Text1"));
        box("Text1")->setText(typed);
        QTest::keyClick(box("Text1"), Qt::Key_Tab);
        EXPECT_EQ(box("Text1")->text(), shown) << typed;
    }
}

TEST_F(ChartWindowTest, AddPutsTheAccountInCodeOrderAndClearsCodeNameAndBalance) {
    open();
    fillAccount("300", "建物", "資産", "固定資産", "2,000");
    press("Command4");
    ASSERT_TRUE(boxes.shown().empty());

    // After an Add, the code, name and balance are cleared and the focus goes back to Text3, while
    // all three classes stay for the next entry.
    EXPECT_EQ(box("Text3")->text(), "");
    EXPECT_EQ(box("Text4")->text(), "");
    EXPECT_EQ(box("Text1")->text(), "0");
    EXPECT_EQ(focusedControl(), "Text3");
    EXPECT_EQ(chooser("Combo1")->currentText(), QString::fromUtf8("資産"));
    EXPECT_EQ(chooser("Combo2")->currentText(), QString::fromUtf8("固定資産"));
    EXPECT_EQ(chooser("Combo3")->currentText(), QString::fromUtf8("有形固定資産"));

    type("1001", "当座預金");
    press("Command4");
    type("20", "受取手形");
    press("Command4");
    type("12", "預け金");  // beside 0012: codes are texts
    press("Command4");
    EXPECT_TRUE(boxes.shown().empty());

    // Text order: 1000 < 1001 < 101 < 12 < 20 < 201 < 300, each decided at the first character
    // that differs.
    EXPECT_EQ(listed(), Words({"0012", "1000", "1001", "101", "12", "20", "201", "300", "301",
                               "401", "402", "501"}));
    const int row = rowOf("300");
    Words fields;
    for (int c = 0; c < 6; ++c) fields.push_back(listed(c).at(row));
    EXPECT_EQ(fields, words("300 建物 資産 固定資産 有形固定資産 2,000"));
    // Nothing reaches the chart before a commit.
    EXPECT_EQ(ledgerModel.document().accounts().size(), 8u);
}

TEST_F(ChartWindowTest, AddedCodes300_1000_20StandAs1000_20_300) {
    // An empty chart, so only the three added codes are listed.
    ledgerModel.replaceChart({});
    open();
    pick(chooser("Combo1"), "資産");
    for (const char* code : {"300", "1000", "20"}) {
        // The name repeats the code so that no two names clash.
        type(code, code);
        press("Command4");
    }
    EXPECT_EQ(listed(), Words({"1000", "20", "300"}));
}

TEST_F(ChartWindowTest, AddRefusesWithTheFirstFailedCheckAndKeepsTheInputs) {
    using namespace messages;
    // Checks run in order: every input filled, then code and balance numeric, then code and name
    // unused. 9 with 現金 fails only on the name.
    struct Case {
        const char* code;
        const char* name;
        const char* balance;
        const char* message;
    } cases[] = {
        {"", "預け金", "0", kFillEveryAccountInput},
        {"12a", "預け金", "0", kCodeAndAmountNotNumeric},
        {"12", "預け金", "1,2x", kCodeAndAmountNotNumeric},
        {"101", "預け金", "0", kCodeOrNameTaken},
        {"9", "現金", "0", kCodeOrNameTaken},
    };
    open();
    pick(chooser("Combo1"), "資産");
    for (const Case& c : cases) {
        boxes.forget();
        type(c.code, c.name, c.balance);
        press("Command4");
        EXPECT_EQ(boxes.shown(), std::vector{okMessage(c.message, MessageIcon::none)}) << c.code;
        EXPECT_EQ(box("Text3")->text(), QString::fromUtf8(c.code));
        EXPECT_EQ(box("Text4")->text(), QString::fromUtf8(c.name));
        // A refused Add keeps the typed inputs and leaves the list alone.
        EXPECT_EQ(listed(), kChartWindowCodes);
    }
    // class3 may stay empty; 1.5 and -1 read as numbers.
    boxes.forget();
    for (const char* code : {"1.5", "-1"}) {
        type(code, code);
        press("Command4");
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(listed().size(), kChartWindowCodes.size() + 2);
}

TEST_F(ChartWindowTest, EnterAddsWhatTheControlsShowWithoutLeavingTheField) {
    open();
    fillAccount("601", "雑費", "資産", "流動資産");

    // Picked but not left: class2 still belongs to 資産 and the balance is not locked.
    enter(chooser("Combo1"));
    // Choosing 費用 without leaving class1 keeps class2 on 資産's 流動資産 and leaves the balance
    // unlocked. Return adds exactly what is shown, including the unformatted 1234.
    chooser("Combo1")->setCurrentIndex(chooser("Combo1")->findText(QString::fromUtf8("費用")));
    box("Text1")->setText("1234");
    QTest::keyClick(chooser("Combo1"), Qt::Key_Return);

    ASSERT_TRUE(boxes.shown().empty());
    press("Command1");
    const AccountRow* added = ledgerModel.document().findAccountByName("雑費");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(*added, (AccountRow{"601", "雑費", "費用", "流動資産", "", "1234"}));
}

TEST_F(ChartWindowTest, EnterInTheBalanceBoxAddsItUnformatted) {
    open();
    fillAccount("601", "雑費", "資産", "流動資産");
    enter(box("Text1"));
    QTest::keyClicks(box("Text1"), "1234");

    // The keypad Enter adds too. The balance is stored as typed because formatting only happens on
    // leaving the box.
    QTest::keyClick(box("Text1"), Qt::Key_Enter);

    ASSERT_TRUE(boxes.shown().empty());
    EXPECT_EQ(listed(5).at(rowOf("601")), "1234");
    EXPECT_EQ(focusedControl(), "Text3");
}

// Limits: 4 characters for the code, 15 for the name whether the characters are ASCII or あ, and 20
// for the balance.
TEST_F(ChartWindowTest, EntryLimitsKeepEveryNameWithinTheJournalsAccountField) {
    open();
    const struct {
        const char* box;
        QString typed;
        QString kept;
    } cases[] = {
        {"Text3", "12345", "1234"},
        {"Text4", QString(16, 'a'), QString(15, 'a')},
        {"Text4", QString(16, QChar(0x3042)), QString(15, QChar(0x3042))},
        // A character that code page 932 lacks would not survive the ledger file.
        {"Text4", QString::fromUtf8("現金😀"), QString::fromUtf8("現金")},
        {"Text1", QString(21, '1'), QString(20, '1')},
    };
    for (const auto& c : cases) {
        QLineEdit* line = box(c.box);
        line->clear();
        enter(line);
        // One character at a time, as keys and the input method deliver them.
        for (const char32_t ch : c.typed.toUcs4()) commitText(line, QString::fromUcs4(&ch, 1));
        EXPECT_EQ(line->text(), c.kept) << c.box;
    }
}

TEST_F(ChartWindowTest, DeleteAsksFirstAndRefusesAnAccountTheJournalNames) {
    open();
    // Without a selected row, Delete only tells the user to select one.
    press("Command6");
    EXPECT_EQ(boxes.shown(),
              std::vector{okMessage(messages::kSelectAccountToDelete, MessageIcon::none)});

    const ShownMessage askCredit = {QString::fromUtf8("受取利息を削除してもよろしいでしょうか"),
                                    MessageIcon::none, MessageButtons::yesNo, MessageAnswer::yes};
    select("402");
    boxes.forget();
    boxes.answer(MessageAnswer::no);
    // Answering No leaves the list as it was.
    press("Command6");
    EXPECT_EQ(boxes.shown(), std::vector{askCredit});
    EXPECT_EQ(listed(), kChartWindowCodes);

    boxes.forget();
    boxes.answer(MessageAnswer::yes);
    press("Command6");
    // After Yes, the delete is still refused because a journal row uses 受取利息 as its credit
    // account.
    EXPECT_EQ(boxes.shown(),
              (std::vector{askCredit, okMessage("受取利息は仕訳で使用されているので削除できません",
                                                MessageIcon::error)}));
    EXPECT_EQ(listed(), kChartWindowCodes);

    select("501");
    boxes.forget();
    boxes.answer(MessageAnswer::yes);
    // 仕入 is not used in the journal. One question is asked and the row goes.
    press("Command6");
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(listed(), Words(kChartWindowCodes.begin(), kChartWindowCodes.end() - 1));
}

TEST_F(ChartWindowTest, CancelEscapeAndTheCloseBoxLeaveTheChartAsItWas) {
    const std::pair<const char*, std::function<void(ChartOfAccountsWindow&)>> ways[] = {
        {"cancel", [](auto& w) { child<QPushButton>(w, "Command2")->click(); }},
        {"escape", [](auto& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"closeBox", [](auto& w) { w.close(); }},
    };
    // Snapshot of the ledger before anything happens. Every way of leaving must restore exactly
    // this.
    const LedgerDocument before = ledgerModel.document();
    QSignalSpy replaced(&ledgerModel, &LedgerModel::chartReplaced);
    QSignalSpy cancelled(&window, &ChartOfAccountsWindow::cancelled);
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        open();
        fillAccount("9", "預け金", "資産", "流動資産");
        press("Command4");
        select("501");
        boxes.answer(MessageAnswer::yes);
        press("Command6");
        ASSERT_EQ(listed().size(), kChartWindowCodes.size());
        // The copy has gained 9 and lost 501, so the count is the same but the codes differ.
        ASSERT_NE(listed(), kChartWindowCodes);

        leave(window);

        EXPECT_FALSE(window.isVisible());
        // The working copy is dropped, so showFor below loads the chart again and clears the
        // inputs.
        EXPECT_FALSE(window.isLoaded());
        EXPECT_EQ(ledgerModel.document(), before);
        EXPECT_EQ(replaced.count(), 0);
        // The next opening loads the chart afresh.
        window.showFor(Mode::maintenance);
        EXPECT_EQ(listed(), kChartWindowCodes);
        EXPECT_EQ(box("Text3")->text(), "");
        EXPECT_EQ(chooser("Combo1")->currentIndex(), -1);
        window.hide();
    }
    // One cancelled per way of leaving.
    EXPECT_EQ(cancelled.count(), 3);
}

TEST_F(ChartWindowTest, CloseAndFinishReplaceTheChartOnce) {
    for (const auto& [mode, commitButton] :
         {std::pair{Mode::maintenance, "Command1"}, std::pair{Mode::wizard, "Command5"}}) {
        SCOPED_TRACE(commitButton);
        // Resets the chart, because the previous iteration committed a changed one.
        ledgerModel.replaceChart(chartLedger().accounts());
        QSignalSpy replaced(&ledgerModel, &LedgerModel::chartReplaced);
        QSignalSpy committed(&window, &ChartOfAccountsWindow::committed);
        open(mode);
        fillAccount("9", "預け金", "資産", "流動資産", "300");
        press("Command4");
        select("501");
        boxes.answer(MessageAnswer::yes);
        press("Command6");

        press(commitButton);

        EXPECT_EQ(replaced.count(), 1);
        EXPECT_EQ(committed.count(), 1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.isLoaded());
        // 預け金 comes last because "9" sorts after every other code as text, and 501 is gone.
        EXPECT_EQ(ledgerModel.document().accountNames(),
                  (std::vector<std::string>{"小口現金", "普通預金", "現金", "買掛金", "資本金",
                                            "売上", "受取利息", "預け金"}));
        EXPECT_EQ(*ledgerModel.document().findAccountByName("預け金"),
                  (AccountRow{"9", "預け金", "資産", "流動資産", "", "300"}));
        // Committing the chart leaves the journal's two rows alone.
        EXPECT_EQ(ledgerModel.document().journal().size(), 2u);
    }
}

TEST_F(ChartWindowTest, BackHidesTheWindowAndKeepsItsWorkingCopy) {
    QSignalSpy back(&window, &ChartOfAccountsWindow::backRequested);
    open(Mode::wizard);
    fillAccount("9", "預け金", "資産", "固定資産");

    press("Command7");

    EXPECT_EQ(back.count(), 1);
    EXPECT_FALSE(window.isVisible());
    // The copy stays loaded, so reopening shows it instead of reading the ledger.
    EXPECT_TRUE(window.isLoaded());
    ledgerModel.replaceChart({});  // what the chart holds now plays no part
    open(Mode::wizard);
    EXPECT_EQ(listed(), kChartWindowCodes);
    // The typed inputs and the chosen classes survive the hide as well.
    EXPECT_EQ(box("Text3")->text(), "9");
    EXPECT_EQ(chooser("Combo2")->currentText(), QString::fromUtf8("固定資産"));
    EXPECT_EQ(chooser("Combo3")->currentText(), QString::fromUtf8("有形固定資産"));
}

TEST_F(ChartWindowTest, ChangeNeedsASelectedRowAndOpensTheChangeDialogOnIt) {
    open();
    press("Command3");
    EXPECT_EQ(boxes.shown(),
              std::vector{okMessage(messages::kSelectAccountToChange, MessageIcon::none)});
    // Without a selection, no dialog is created.
    EXPECT_EQ(window.findChild<QDialog*>("Form8"), nullptr);

    select("201");
    press("Command3");
    auto* dialog = window.findChild<QDialog*>("Form8");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(child<QLineEdit>(*dialog, "Text4")->text(), QString::fromUtf8("買掛金"));

    // A double-click opens the same dialog on the row clicked.
    activate();
    const QRect cell = list()->visualRect(list()->model()->index(rowOf("501"), 1));
    // A single click before the double-click gives the list focus and selects the row.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    // The double-click reuses the open dialog and does not make a second one. The dialog now shows
    // 501's 仕入.
    EXPECT_EQ(window.findChildren<QDialog*>("Form8").size(), 1);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Text4")->text(), QString::fromUtf8("仕入"));
}

TEST_F(ChartWindowTest, A990AccountChartFillsTheList) {
    std::vector<AccountRow> many;
    // Codes 1000 to 1989. As text, they sort the same way as the numbers.
    for (int i = 0; i < 990; ++i) {
        const std::string code = std::to_string(1000 + i);
        many.push_back({code, "科目" + code, "資産", "流動資産", "", "0"});
    }
    ledgerModel.replaceChart(many);
    open();
    EXPECT_EQ(list()->model()->rowCount(), 990);
    list()->scrollToBottom();
    // Scrolling to the end shows that every one of the 990 rows was loaded.
    EXPECT_EQ(listed().back(), "1989");
}

}  // namespace
}  // namespace tallyleaf::testing
