/*
 * Tests Form8, the change dialog that the chart window opens on its selected row with Command3.
 * The dialog is modeless and edits that row in the window's working copy, so a change only reaches
 * the ledger when the chart window commits. The fixture provides the window, the ledger model,
 * scripted message boxes and helpers for focus, typing and picking. These tests cover the dialog's
 * layout, how its choosers fill as the focus enters them, the messages it refuses with, duplicate
 * codes and names, and the tax and business attributes.
 */
#include "windows/accounts/account_change_dialog.h"

#include <QGroupBox>
#include <QLabel>

#include <functional>
#include <utility>

#include "accounts/account_checks.h"
#include "accounts/account_messages.h"
#include "tests/windows/accounts/chart_window_fixture.h"

namespace tallyleaf::testing {
namespace {

// Form8 opened from the chart window, on the working copy they share.
class AccountChangeDialogTest : public ChartWindowTest {
protected:
    // Opens the window fresh, selects the row and presses Change. An ASSERT inside this helper
    // only returns from the helper, so a test must not rely on dialog being set after a failure.
    void openOn(const char* code) {
        open();
        select(code);
        press("Command3");
        dialog = window.findChild<QDialog*>("Form8");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(becameActive(dialog));
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(*dialog, name); }
    QComboBox* choice(const char* name) const { return child<QComboBox>(*dialog, name); }
    void pressInDialog(const char* name) const { child<QPushButton>(*dialog, name)->click(); }
    // The working copy's row as the list shows it.
    Words row(const char* code) const {
        Words fields;
        // Columns 0 to 5 are the code, the name, classes 1 to 3 and the balance, in the list's
        // text form.
        for (int c = 0; c < 6; ++c) fields.push_back(listed(c).at(rowOf(code)));
        return fields;
    }

    QDialog* dialog = nullptr;
};

// The list sorts codes as text, so "0012" comes before "1000", which comes before "101".
const Words kChartCodes = {"0012", "1000", "101", "201", "301", "401", "402", "501"};

TEST_F(AccountChangeDialogTest, ShowsTheRowWithOneEntryInEachChooser) {
    openOn("1000");
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("勘定科目変更"));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    const auto* frame = child<QGroupBox>(*dialog, "Frame1");
    EXPECT_EQ(frame->title(), QString::fromUtf8("勘定科目追加・変更"));
    for (const char* name :
         {"Text3", "Text4", "Combo1", "Combo2", "Combo3", "Text1", "Command1", "Command2"}) {
        EXPECT_TRUE(frame->isAncestorOf(child(*dialog, name))) << name;
    }
    EXPECT_EQ(child<QLabel>(*dialog, "Text3Label")->buddy(), field("Text3"));
    EXPECT_EQ(child<QPushButton>(*dialog, "Command1")->text(), QString::fromUtf8("変更(&H)"));
    EXPECT_EQ(child<QPushButton>(*dialog, "Command2")->text(), QString::fromUtf8("キャンセル(&C)"));
    EXPECT_TRUE(child<QPushButton>(*dialog, "Command1")->isDefault());

    EXPECT_EQ(field("Text3")->text(), "1000");
    EXPECT_EQ(field("Text4")->text(), QString::fromUtf8("普通預金"));
    EXPECT_EQ(field("Text1")->text(), "100,000");
    EXPECT_TRUE(field("Text1")->isEnabled());
    // When the dialog opens, each chooser holds only the row's own value. Combo3's single blank
    // entry is 1000's empty class3.
    EXPECT_EQ(items(choice("Combo1")), Words{"資産"});
    EXPECT_EQ(items(choice("Combo2")), Words{"流動資産"});
    EXPECT_EQ(items(choice("Combo3")), Words{""});
    EXPECT_EQ(choice("Combo3")->currentIndex(), 0);

    EXPECT_EQ(focusedControl(), "Text3");
    // Tab runs through the frame, the two attribute choosers and the buttons, then wraps to Text3.
    const Words order = {"Text4",
                         "Combo1",
                         "Combo2",
                         "Combo3",
                         "Text1",
                         "taxCodeChooser",
                         "businessTypeChooser",
                         "Command1",
                         "Command2",
                         "Text3"};
    Words visited;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(focusedControl().toStdString());
    }
    EXPECT_EQ(visited, order);
}

TEST_F(AccountChangeDialogTest, ChangeAtOnceWritesTheRowBackUnchangedInItsPlace) {
    for (const char* code : {"1000", "401"}) {
        SCOPED_TRACE(code);
        openOn(code);
        const Words before = row(code);
        if (std::string(code) == "401") {
            // Revenue carries no opening balance.
            EXPECT_EQ(field("Text1")->text(), "0");
            EXPECT_FALSE(field("Text1")->isEnabled());
        }
        pressInDialog("Command1");
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(listed(), kChartCodes);
        // Committing without any edits leaves the row equal to before and in the same place among
        // the codes.
        EXPECT_EQ(row(code), before);
    }
}

TEST_F(AccountChangeDialogTest, Class1IsPickedAfreshOnEnteringItsChooser) {
    openOn("501");
    // Entering class1 refills it with all five classes and nothing picked. Leaving it with nothing
    // picked then leaves class2 empty.
    enter(choice("Combo1"));
    EXPECT_EQ(items(choice("Combo1")), words("資産 負債 資本 収益 費用"));
    EXPECT_EQ(choice("Combo1")->currentIndex(), -1);
    QTest::keyClick(choice("Combo1"), Qt::Key_Tab);
    EXPECT_EQ(choice("Combo2")->count(), 0);

    // An empty class2 is refused with the fill-every-input message. The dialog stays open and the
    // row is unchanged, where the double space stands for the blank class3.
    pressInDialog("Command1");
    EXPECT_EQ(boxes.shown(),
              std::vector{okMessage(messages::kFillEveryAccountInput, MessageIcon::none)});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(row("501"), words("501 仕入 費用 売上原価  0"));
}

TEST_F(AccountChangeDialogTest, EnteringClass2RefillsItFromTheClass1Shown) {
    openOn("501");
    // Entering class2 lists the class2 values of the class1 shown, 費用, and keeps the row's current
    // value selected.
    enter(choice("Combo2"));
    EXPECT_EQ(items(choice("Combo2")),
              words("売上原価 販売費および一般管理費 営業外費用 特別損失"));
    EXPECT_EQ(choice("Combo2")->currentText(), QString::fromUtf8("売上原価"));
}

TEST_F(AccountChangeDialogTest, OffersTheChangeDialogsOwnLists) {
    openOn("301");
    pick(choice("Combo1"), "資本");
    // Leaving class1 fills class2 and Tab enters it, which fills it again.
    EXPECT_EQ(items(choice("Combo2")), words("資本金 資本剰余金 利益剰余金"));
    pick(choice("Combo2"), "利益剰余金");
    EXPECT_EQ(items(choice("Combo3")), words("利益準備金 任意積立金 未処分利益"));
    // Picking in class2 tabbed the focus on into class3, and that entry filled it with its first
    // item selected.
    EXPECT_EQ(focusedControl(), "Combo3");
    EXPECT_EQ(choice("Combo3")->currentText(), QString::fromUtf8("利益準備金"));
    choice("Combo3")->setCurrentIndex(2);
    pressInDialog("Command1");
    // The 150,000 balance is kept, because 資本 does not lock it.
    EXPECT_EQ(row("301"), words("301 資本金 資本 利益剰余金 未処分利益 150,000"));
}

TEST_F(AccountChangeDialogTest, TheOpeningBalanceRuleWaitsForEnteringClass2) {
    openOn("1000");
    pick(choice("Combo1"), "収益");  // Tab takes the focus into class2
    EXPECT_EQ(field("Text1")->text(), "0");
    EXPECT_FALSE(field("Text1")->isEnabled());
    pressInDialog("Command1");
    EXPECT_EQ(row("1000"), words("1000 普通預金 収益 売上高  0"));

    // Here the focus leaves class1 for Text4 and never enters class2. Class2 is still refilled
    // from 収益, but the 50,000 balance stays unlocked and is saved.
    openOn("101");
    enter(choice("Combo1"));
    choice("Combo1")->setCurrentIndex(choice("Combo1")->findText(QString::fromUtf8("収益")));
    enter(field("Text4"));  // leaves class1 without entering class2
    pressInDialog("Command1");
    EXPECT_EQ(row("101"), words("101 現金 収益 売上高  50,000"));
}

TEST_F(AccountChangeDialogTest, AnotherAccountsCodeAndNameAreAccepted) {
    openOn("0012");
    field("Text3")->setText("101");
    field("Text4")->setText(QString::fromUtf8("現金"));
    pressInDialog("Command1");
    EXPECT_TRUE(boxes.shown().empty());
    // Unlike Add, the dialog does not check that codes and names are unique, so two rows now share
    // code 101 and the name 現金.
    EXPECT_EQ(listed(), Words({"1000", "101", "101", "201", "301", "401", "402", "501"}));
    const Words names = listed(1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "現金"), 2);
}

TEST_F(AccountChangeDialogTest, ANonNumericCodeOrBalanceNamesTheCode) {
    // A bad code and a bad balance both end in the same message, kCodeNotNumeric.
    for (const auto& [code, balance] : {std::pair{"1x", "0"}, std::pair{"1000", "abc"}}) {
        openOn("1000");
        // Clears the messages recorded in the previous iteration.
        boxes.forget();
        field("Text3")->setText(code);
        field("Text1")->setText(balance);
        pressInDialog("Command1");
        EXPECT_EQ(boxes.shown(),
                  std::vector{okMessage(messages::kCodeNotNumeric, MessageIcon::none)});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(listed(), kChartCodes);
    }
}

TEST_F(AccountChangeDialogTest, ARenamedAccountLeavesItsJournalRowsBehind) {
    openOn("402");  // 受取利息, the credit account of one row
    field("Text4")->setText(QString::fromUtf8("雑収入"));
    pressInDialog("Command1");
    // Command1 on the chart window commits the working copy to the ledger.
    press("Command1");
    EXPECT_EQ(ledgerModel.document().findAccountByName("受取利息"), nullptr);
    // Renaming does not touch the journal, so journal row 1 still names the old account.
    EXPECT_EQ(ledgerModel.document().journal()[1].creditAccount, "受取利息");

    // Nothing names the new name, so the account may go now.
    open();
    select("402");
    boxes.answer(MessageAnswer::yes);
    press("Command6");
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(listed().size(), kChartCodes.size() - 1);
}

TEST_F(AccountChangeDialogTest, ItEditsItsOwnRowWhileOthersComeAndGo) {
    openOn("301");
    // Returns the focus to the chart window while the modeless dialog stays open.
    activate();
    pick(chooser("Combo1"), "資産");
    type("050", "仮払金");
    press("Command4");  // before 301 in code order
    select("0012");
    boxes.answer(MessageAnswer::yes);
    press("Command6");
    boxes.forget();

    field("Text4")->setText(QString::fromUtf8("元入金"));
    pressInDialog("Command1");

    EXPECT_TRUE(boxes.shown().empty());
    // After 050 was added and 0012 removed, the dialog still wrote to 301's row. 資本金 has become
    // 元入金 in the fifth place.
    EXPECT_EQ(listed(1), words("仮払金 普通預金 現金 買掛金 元入金 売上 受取利息 仕入"));
}

TEST_F(AccountChangeDialogTest, ItRefusesOnceItsRowHasLeftTheWorkingCopy) {
    const std::pair<const char*, std::function<void()>> departures[] = {
        {"deleted",
         [this] {
             select("201");
             boxes.answer(MessageAnswer::yes);
             press("Command6");
         }},
        {"chart window cancelled", [this] { press("Command2"); }},
        {"chart window committed", [this] { press("Command1"); }},
    };
    for (const auto& [how, depart] : departures) {
        SCOPED_TRACE(how);
        // Each departure starts from the fixture chart, so the three cases do not affect each
        // other.
        ledgerModel.replaceChart(chartLedger().accounts());
        openOn("201");
        depart();
        // Snapshots taken after the departure. A refused change must leave both the ledger and the
        // list exactly as they are.
        const std::vector<AccountRow> chartBefore = ledgerModel.document().accounts();
        const Words listBefore = listed();
        boxes.forget();

        field("Text4")->setText(QString::fromUtf8("未払金"));
        pressInDialog("Command1");

        EXPECT_EQ(boxes.shown(),
                  std::vector{okMessage(messages::kAccountLeftWorkingCopy, MessageIcon::error)});
        EXPECT_EQ(listed(), listBefore);
        EXPECT_EQ(ledgerModel.document().accounts(), chartBefore);
        dialog->hide();
        // Only a deletion leaves the window open. It is cancelled here so the next case opens
        // fresh.
        if (window.isVisible()) press("Command2");
    }
}

TEST_F(AccountChangeDialogTest, TaxCodeAndBusinessTypeGoThroughTheDialogIntoTheChart) {
    struct Case {
        const char* name;
        int taxCodeIndex;  // 0: the default; 1: blank; then the labels
        int businessTypeIndex;
        AccountAttributes stored;
        Words listedColumns;  // 税区分 and 事業区分 as the list shows them
        bool listedGreyed;
    };
    // Index 3 in both choosers stores taxableSales8Reduced and type 3. Index 1 stores the explicit
    // blank. Index 0 stores default attributes, and the list shows the derived defaults in a
    // foreground colour of their own.
    const Case cases[] = {
        {"chosen",
         3,
         3,
         {TaxCode::taxableSales8Reduced, 3},
         {"課税売上8%（軽減）", "第三種"},
         false},
        {"blank", 1, 0, {TaxCode::none, 0}, {"", ""}, false},
        {"default", 0, 0, {}, {"課税売上10%", "第五種"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn("401");
        EXPECT_EQ(choice("taxCodeChooser")->itemText(0),
                  QString::fromUtf8("（既定: 課税売上10%）"));
        EXPECT_EQ(choice("businessTypeChooser")->itemText(0), QString::fromUtf8("（既定）"));
        choice("taxCodeChooser")->setCurrentIndex(c.taxCodeIndex);
        choice("businessTypeChooser")->setCurrentIndex(c.businessTypeIndex);
        pressInDialog("Command1");

        // Columns 6 and 7 are 税区分 and 事業区分.
        EXPECT_EQ((Words{listed(6).at(rowOf("401")), listed(7).at(rowOf("401"))}), c.listedColumns);
        const QModelIndex cell = list()->model()->index(rowOf("401"), 6);
        EXPECT_EQ(cell.data(Qt::ForegroundRole).isValid(), c.listedGreyed);
        // Commits the window so the attributes reach the ledger before they are read back.
        press("Command1");
        EXPECT_EQ(ledgerModel.document().findAccountByName("売上")->attributes, c.stored);

        openOn("401");
        // Reopening the dialog maps the stored attributes back to the same chooser indexes.
        EXPECT_EQ(choice("taxCodeChooser")->currentIndex(), c.taxCodeIndex);
        EXPECT_EQ(choice("businessTypeChooser")->currentIndex(), c.businessTypeIndex);
        pressInDialog("Command2");
        // Cancels the dialog and then commits the unchanged window, so each case opens fresh.
        press("Command1");
    }
}

// The default label is worked out from the name and class1 as they are typed, before any commit.
// For 仕入 as 費用 it is 課税仕入10%. Typing 支払利息 makes it 非課税仕入, and class1 資産 makes it なし.
TEST_F(AccountChangeDialogTest, TheDefaultCodeFollowsTheNameAndClassAsTyped) {
    openOn("501");
    EXPECT_EQ(choice("taxCodeChooser")->itemText(0), QString::fromUtf8("（既定: 課税仕入10%）"));
    field("Text4")->setText(QString::fromUtf8("支払利息"));
    EXPECT_EQ(choice("taxCodeChooser")->itemText(0), QString::fromUtf8("（既定: 非課税仕入）"));
    fillChooser(choice("Combo1"), {"資産"});
    EXPECT_EQ(choice("taxCodeChooser")->itemText(0), QString::fromUtf8("（既定: なし）"));
}

}  // namespace
}  // namespace tallyleaf::testing
