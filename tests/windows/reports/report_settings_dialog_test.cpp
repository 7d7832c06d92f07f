/*
 * Drives the report settings dialog through its widgets as a user would, and checks its own state
 * (the item list, period options, date boxes and carry-forward box) as well as the report windows
 * it fills. The fixture loads a seven-account chart with rows from April to June 2004, fixes the
 * clock at 2005/03/31 and builds the dialog over its own five report windows, with message boxes
 * recorded. The dialog reacts when the focus leaves a control: the list switches and date boxes
 * are checked only then, so the helpers move the focus with a Tab reason instead of only setting
 * values. Expected rows come from calling the statement computations directly on the same
 * document.
 */
#include "windows/reports/report_settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "generalledger/account_ledger.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "statements/trial_balance.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_text.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/window_test_support.h"
#include "ui/ledger_model.h"
#include "windows/reports/balance_sheet_window.h"
#include "windows/reports/consumption_tax_window.h"
#include "windows/reports/income_statement_window.h"
#include "windows/reports/ledger_window.h"
#include "windows/reports/trial_balance_window.h"

namespace tallyleaf::testing {
namespace {

// Seven accounts, each with an opening balance and category. 現金 opens at 300,000, which the trial
// balance check below builds on.
LedgerBuilder chart() {
    return LedgerBuilder()
        .account("101", "現金", "資産", "300,000", "流動資産")
        .account("102", "普通預金", "資産", "1,200,000", "流動資産")
        .account("201", "買掛金", "負債", "0", "流動負債")
        .account("301", "資本金", "資本", "1,500,000", "資本金")
        .account("401", "売上", "収益", "0", "売上高")
        .account("501", "仕入", "費用", "0", "売上原価")
        .account("601", "給料", "費用", "0", "販売費および一般管理費");
}

// Rows in April, May and June 2004.
LedgerDocument book() {
    // 売上 gets 120,000 in April and 200,000 in May, which gives the 320,000 checked up to the end
    // of May.
    return chart()
        .entry("2004/04/05", "現金", "売上", "120,000", "店頭売上")
        .entry("2004/04/20", "仕入", "買掛金", "80,000", "商品仕入")
        .entry("2004/05/10", "普通預金", "売上", "200,000", "掛売上の入金")
        .entry("2004/05/25", "給料", "普通預金", "150,000", "5月分給料")
        .entry("2004/06/30", "買掛金", "現金", "80,000", "買掛金支払")
        .build();
}

class ReportSettingsDialogTest : public ::testing::Test {
protected:
    // Every test starts with the book loaded and the dialog shown.
    ReportSettingsDialogTest() { open(book()); }

    void open(const LedgerDocument& document) {
        load(ledgerModel, document);
        dialog.showSettings();
        // Lets pending events run so that the shown dialog can take focus before the helpers move
        // it.
        QApplication::processEvents();
    }

    // Finds a control of the dialog by its object name.
    template <typename Widget = QWidget>
    Widget* own(const char* name) const {
        return child<Widget>(dialog, name);
    }
    QRadioButton* option(const char* name) const { return own<QRadioButton>(name); }
    QLineEdit* box(const char* name) const { return own<QLineEdit>(name); }
    QComboBox* itemBox() const { return own<QComboBox>("Combo4"); }
    QStringList items() const {
        QStringList result;
        for (int i = 0; i < itemBox()->count(); ++i) result << itemBox()->itemText(i);
        return result;
    }
    // Returns the object name of the nearest named widget that holds or contains the focus; the
    // focus can sit in an unnamed inner widget, such as an editable combo box's line edit.
    QString focused() const {
        QWidget* w = dialog.focusWidget();
        while (w && w->objectName().isEmpty()) w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    // The user moving the focus into a control, by mouse or Tab.
    static void enter(QWidget* control) {
        // A Tab reason makes the move look like the user's. The assert fails at once if the
        // control cannot take the focus.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
    }
    // Switches the list to the statements as the user does: into 財務諸表 and out again.
    void offerStatements() const {
        // Option2 is checked while it holds the focus, and the list switches when the focus then
        // goes to the item box.
        enter(option("Option2"));
        option("Option2")->setChecked(true);
        enter(itemBox());
    }
    void choosePeriod(const char* optionName, const char* from = "", const char* to = "") const {
        // click() sends the option's toggles before the texts are set; only enabled boxes are read
        // by a run.
        option(optionName)->click();
        box("Text2")->setText(q(from));
        box("Text1")->setText(q(to));
    }
    // Types the item and presses the run button without leaving the item box first.
    void runFor(const char* item) const {
        // Command2 is pressed without the item box losing focus, so the run itself has to check
        // the typed text against the list.
        itemBox()->setEditText(q(item));
        press(dialog, "Command2");
    }

    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    FixedClock clock{{2005, 3, 31}};
    LedgerWindow ledger;
    IncomeStatementWindow incomeStatement;
    BalanceSheetWindow balanceSheet;
    TrialBalanceWindow trialBalance;
    ConsumptionTaxWindow consumptionTax;
    ReportSettingsDialog dialog{
        ledgerModel,
        boxes,
        clock,
        {ledger, incomeStatement, balanceSheet, trialBalance, consumptionTax}};
};

TEST_F(ReportSettingsDialogTest, OpensWithTheDefaults) {
    EXPECT_EQ(dialog.objectName(), "Form12");
    EXPECT_EQ(dialog.windowTitle(), q("表示・印刷設定"));
    expectFixedFrame(dialog);
    EXPECT_EQ(defaultButton(dialog), q("表示・印刷・Eｘｃｅｌ保存(&E)"));

    EXPECT_EQ(items(), QStringList({q("現金"), q("普通預金"), q("買掛金"), q("資本金"), q("売上"),
                                    q("仕入"), q("給料")}));
    EXPECT_EQ(itemBox()->currentText(), q("現金"));
    // Option1, Option8 and Option3 start checked. Both date boxes hold the clock's date and are
    // disabled because all dates are chosen.
    for (const char* name : {"Option1", "Option8", "Option3"}) {
        EXPECT_TRUE(option(name)->isChecked()) << name;
    }
    for (const char* name : {"Text2", "Text1"}) {
        EXPECT_EQ(box(name)->text(), "2005/03/31") << name;
        EXPECT_FALSE(box(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(own<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(own<QCheckBox>("Check1")->text(), q("次期繰越をする（勘定科目のみ）"));
    for (const char* name : {"Option4", "Option5"}) EXPECT_TRUE(option(name)->isEnabled()) << name;

    const ReportPeriod period = dialog.reportPeriod();
    EXPECT_EQ(period.periodKind, PeriodKind::all);
    EXPECT_EQ(dialog.outputMode(), OutputMode::display);
    EXPECT_FALSE(dialog.carryForward());
}

TEST_F(ReportSettingsDialogTest, WithoutAccountsTheBoxesStayEmptyAndOpen) {
    // Closed before the chart is cleared, so that showing it again rebuilds the boxes from an
    // empty chart.
    dialog.reject();
    ledgerModel.clear();
    dialog.showSettings();

    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(itemBox()->currentText(), "");
    for (const char* name : {"Text2", "Text1"}) {
        EXPECT_EQ(box(name)->text(), "") << name;
        EXPECT_TRUE(box(name)->isEnabled()) << name;
    }
    press(dialog, "Command2");
    // With no item the message is just its suffix, since the typed text in front of it is empty.
    EXPECT_EQ(boxes.shown(), std::vector{okMessage("はリストにありません。", MessageIcon::error)});
}

TEST_F(ReportSettingsDialogTest, PeriodOptionsOpenTheirDateBoxesAndKeepTheTexts) {
    struct Case {
        const char* option;
        PeriodKind kind;
        bool fromEnabled;
        bool toEnabled;
    };
    // The cases end on Option7 again, so they show the boxes reopening after Option8 has closed
    // both. The texts set once stay through every switch.
    const Case cases[] = {{"Option7", PeriodKind::range, true, true},
                          {"Option9", PeriodKind::toDate, false, true},
                          {"Option8", PeriodKind::all, false, false},
                          {"Option7", PeriodKind::range, true, true}};
    box("Text2")->setText("2004/4/1");
    box("Text1")->setText("2004/6/30");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        option(c.option)->click();
        EXPECT_EQ(box("Text2")->isEnabled(), c.fromEnabled);
        EXPECT_EQ(box("Text1")->isEnabled(), c.toEnabled);
        // reportPeriod hands on the raw texts whether or not the chosen period reads them.
        const ReportPeriod period = dialog.reportPeriod();
        EXPECT_EQ(period.periodKind, c.kind);
        EXPECT_EQ(period.fromText, "2004/4/1");
        EXPECT_EQ(period.toText, "2004/6/30");
    }
}

TEST_F(ReportSettingsDialogTest, TheListFollowsTheTargetOptionThatTheFocusLeft) {
    // Selecting alone changes nothing.
    option("Option2")->setChecked(true);
    EXPECT_EQ(items().size(), 7);

    offerStatements();
    EXPECT_EQ(items(), QStringList({q("損益計算書"), q("貸借対照表"), q("合計残高試算表"),
                                    q("消費税集計表")}));
    EXPECT_EQ(itemBox()->currentText(), q("損益計算書"));

    // The chart changed meanwhile: the list shows it once the focus leaves 勘定科目.
    std::vector<AccountRow> accounts = ledgerModel.document().accounts();
    accounts.insert(accounts.begin(), AccountRow{"100", "小口現金", "資産", "流動資産", "", "0"});
    ledgerModel.replaceChart(accounts);
    enter(option("Option1"));
    option("Option1")->setChecked(true);
    EXPECT_EQ(items().size(), 4);
    enter(itemBox());
    EXPECT_EQ(items().front(), q("小口現金"));
    EXPECT_EQ(itemBox()->currentText(), q("小口現金"));
    EXPECT_EQ(items().size(), 8);
}

TEST_F(ReportSettingsDialogTest, BalanceSheetInTheItemBoxClosesTheRangePeriod) {
    struct Case {
        const char* name;
        const char* periodBefore;
        const char* item;
        bool rangeEnabled;
        const char* periodAfter;
        bool fromEnabled;
        bool toEnabled;
    };
    // Leaving the item box with 貸借対照表 disables Option7. A chosen range falls back to Option8,
    // while a to-date period keeps only its end box open.
    const Case cases[] = {
        {"range falls back to all", "Option7", "貸借対照表", false, "Option8", false, false},
        {"to-date stays", "Option9", "貸借対照表", false, "Option9", false, true},
        {"income statement keeps the range", "Option7", "損益計算書", true, "Option7", true, true},
    };
    offerStatements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        option(c.periodBefore)->click();
        enter(itemBox());
        itemBox()->setEditText(q(c.item));
        // Moving the focus to Command2 is what makes the dialog read the item text.
        enter(own("Command2"));
        EXPECT_EQ(option("Option7")->isEnabled(), c.rangeEnabled);
        EXPECT_TRUE(option(c.periodAfter)->isChecked());
        EXPECT_EQ(box("Text2")->isEnabled(), c.fromEnabled);
        EXPECT_EQ(box("Text1")->isEnabled(), c.toEnabled);
        // Any other text opens the range again.
        enter(itemBox());
        itemBox()->setEditText(q("損益計算書"));
        enter(own("Command2"));
        EXPECT_TRUE(option("Option7")->isEnabled());
    }
}

TEST_F(ReportSettingsDialogTest, DateBoxesKeepTheFocusUntilTheyHoldADate) {
    struct Case {
        const char* box;
        const char* typed;
        bool refused;
    };
    // Month 13, February 30 and an empty box are refused. 2004/4/1 without leading zeros and
    // 2004-06-30 with hyphens are taken.
    const Case cases[] = {{"Text2", "2004/13/01", true},
                          {"Text1", "2004/02/30", true},
                          {"Text2", "", true},
                          {"Text1", "2004/4/1", false},
                          {"Text2", "2004-06-30", false}};
    option("Option7")->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        boxes.forget();
        enter(box(c.box));
        box(c.box)->setText(q(c.typed));
        // Tab out of the box: a refused box shows a message without an icon, keeps the focus and
        // keeps the typed text.
        own("Command2")->setFocus(Qt::TabFocusReason);
        if (c.refused) {
            EXPECT_EQ(boxes.shown(),
                      std::vector{okMessage("正しい日付を入力してください。", MessageIcon::none)});
            EXPECT_EQ(focused(), c.box);
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(focused(), "Command2");
        }
        EXPECT_EQ(box(c.box)->text(), q(c.typed));
        // Restores a valid date so that the next case's box is the only one being checked.
        box(c.box)->setText("2004/04/01");
    }
}

TEST_F(ReportSettingsDialogTest, RunRefusesATextThatIsNotInTheList) {
    // A trailing space, an inner space, a statement name while the accounts are listed, and an
    // empty text are each refused with the text in front of the message. The item box is then
    // cleared and no window opens.
    for (const char* typed : {"現金 ", "現 金", "損益計算書", ""}) {
        SCOPED_TRACE(typed);
        boxes.forget();
        runFor(typed);
        EXPECT_EQ(boxes.shown(),
                  std::vector{okMessage((std::string(typed) + "はリストにありません。").c_str(),
                                        MessageIcon::error)});
        EXPECT_EQ(itemBox()->currentText(), "");
        EXPECT_FALSE(ledger.isVisible());
        EXPECT_FALSE(incomeStatement.isVisible());
    }
}

TEST_F(ReportSettingsDialogTest, RunRefusesDateBoxesThatHoldNoDate) {
    struct Case {
        const char* period;
        const char* from;
        const char* to;
        const char* refusedBox;  // nullptr: the run goes ahead
    };
    // Option9 reads only Text1, so 2004/06/31 there is refused even though Text2 is empty. Option8
    // reads neither box, so text that is not a date passes.
    const Case cases[] = {{"Option7", "2004/13/01", "2004/06/30", "Text2"},
                          {"Option7", "2004/04/01", "6/30", "Text1"},
                          {"Option9", "", "2004/06/31", "Text1"},
                          // The boxes that the period does not read do not matter.
                          {"Option9", "never", "2004/06/30", nullptr},
                          {"Option8", "never", "never", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.from + " " + c.to);
        boxes.forget();
        // The ledger is closed and both boxes reset so that each case's outcome comes from its own
        // texts.
        ledger.reject();
        box("Text2")->setText("2004/04/01");
        box("Text1")->setText("2004/04/01");
        enter(itemBox());
        choosePeriod(c.period, c.from, c.to);
        // Return in the item box runs the report, which checks the boxes the period reads before
        // opening anything.
        QTest::keyClick(itemBox(), Qt::Key_Return);
        if (c.refusedBox) {
            EXPECT_EQ(boxes.shown(),
                      std::vector{okMessage("正しい日付を入力してください。", MessageIcon::none)});
            EXPECT_EQ(focused(), c.refusedBox);
            EXPECT_FALSE(ledger.isVisible());
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(ledger.isVisible());
        }
    }
}

TEST_F(ReportSettingsDialogTest, AnAccountRunsIntoTheLedgerWindow) {
    enter(itemBox());
    QTest::keyClick(itemBox(), Qt::Key_Return);  // Enter runs the report from the item box

    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(ledger.isVisible());
    EXPECT_EQ(ledger.accountName(), q("現金"));
    const auto* list = child<QTableView>(ledger, "ListView1");
    // The expected lines come from buildAccountLedger with an empty period and no carry-forward,
    // the same as the dialog's defaults.
    const auto cash = std::get<std::vector<LedgerLine>>(
        buildAccountLedger(ledgerModel.document(), "現金", {}, false));
    EXPECT_EQ(ledger.lines(), cash);
    ASSERT_EQ(list->model()->rowCount(), static_cast<int>(cash.size()));
    // Row 0 is the opening-balance line and row 1 the April sale against 売上.
    EXPECT_EQ(list->model()->index(0, 2).data().toString(), q("前期繰越"));
    EXPECT_EQ(list->model()->index(1, 2).data().toString(), q("店頭売上"));
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), q("売上"));

    // Another account with the closing lines replaces caption and lines.
    own<QCheckBox>("Check1")->setChecked(true);
    // With Check1 on and a period ending 2004/05/31, the ledger gets the closing 次期繰越 line.
    choosePeriod("Option9", "", "2004/05/31");
    runFor("普通預金");
    EXPECT_EQ(ledger.accountName(), q("普通預金"));
    const ReportPeriod toMay{PeriodKind::toDate, "", "2004/05/31"};
    EXPECT_EQ(ledger.lines(), std::get<std::vector<LedgerLine>>(buildAccountLedger(
                                  ledgerModel.document(), "普通預金", toMay, true)));
    EXPECT_TRUE(std::any_of(ledger.lines().begin(), ledger.lines().end(),
                            [](const LedgerLine& line) { return line.description == "次期繰越"; }));
}

TEST_F(ReportSettingsDialogTest, StatementsRunIntoTheirWindows) {
    offerStatements();
    choosePeriod("Option9", "", "2004/05/31");
    runFor("損益計算書");
    const auto statement = std::get<IncomeStatement>(
        computeIncomeStatement(ledgerModel.document(), dialog.reportPeriod()));
    ASSERT_TRUE(incomeStatement.isVisible());
    // The caption starts at 2004/04/05, the first row's date, because the to-date period leaves
    // the start open.
    EXPECT_EQ(incomeStatement.frameCaption(), q("自2004/04/05至2004/05/31（単位：円）"));
    EXPECT_EQ(incomeStatement.rows(), statement.rows);
    const auto* statementList = child<QTableView>(incomeStatement, "ListView1");
    EXPECT_EQ(statementList->model()->index(1, 1).data().toString(), q("売上"));
    // 120,000 in April plus 200,000 in May gives 320,000 of 売上 up to the end of May.
    EXPECT_EQ(statementList->model()->index(1, 3).data().toString(), "320,000");

    runFor("貸借対照表");
    const auto sheet =
        std::get<BalanceSheet>(computeBalanceSheet(ledgerModel.document(), dialog.reportPeriod()));
    ASSERT_TRUE(balanceSheet.isVisible());
    // The balance sheet is dated by the period's end alone.
    EXPECT_EQ(balanceSheet.frameCaption(), q("2004/05/31現在"));
    EXPECT_EQ(balanceSheet.rows(), sheet.rows);
    EXPECT_EQ(child<QTableView>(balanceSheet, "ListView1")->model()->index(0, 0).data().toString(),
              q("資産の部"));
    // Running a statement leaves the ledger window closed.
    EXPECT_FALSE(ledger.isVisible());

    // The trial balance takes a range as the income statement does.
    choosePeriod("Option7", "2004/05/01", "2004/05/31");
    runFor("合計残高試算表");
    const auto trial =
        std::get<TrialBalance>(computeTrialBalance(ledgerModel.document(), dialog.reportPeriod()));
    ASSERT_TRUE(trialBalance.isVisible());
    EXPECT_EQ(trialBalance.frameCaption(), q("自2004/05/01至2004/05/31（単位：円）"));
    EXPECT_EQ(trialBalance.rows(), trial.rows);
    const auto* trialList = child<QTableView>(trialBalance, "ListView1");
    EXPECT_EQ(trialList->model()->index(1, 1).data().toString(), q("現金"));
    // 現金's 300,000 opening plus the April 120,000 sale is 420,000; no 現金 row falls in May.
    EXPECT_EQ(trialList->model()->index(1, 4).data().toString(), "420,000");

    // So does the 消費税集計表, over the rows with a 税区分 only.
    runFor("消費税集計表");
    ASSERT_TRUE(consumptionTax.isVisible());
    EXPECT_EQ(consumptionTax.frameCaption(), q("自2004/05/01至2004/05/31（単位：円）"));
    // The tax summary stores the range's first day as a yyyymmdd integer.
    EXPECT_EQ(consumptionTax.consumptionTax().summary.returnInput.firstDay, 20040501);
    const auto* taxList = child<QTableView>(consumptionTax, "ListView1");
    EXPECT_EQ(taxList->model()->index(0, 0).data().toString(), q("課税売上10%"));
    EXPECT_EQ(taxList->model()->index(0, 1).data().toString(), "0");
}

TEST_F(ReportSettingsDialogTest, FailuresReportAndLeaveTheWindowsAsTheRunsSay) {
    enum class After { notOpened, hidden, openAndEmpty };
    struct Case {
        const char* name;
        const char* item;
        bool emptyJournal;
        const char* period;
        const char* from;
        const char* to;
        const char* message;
        MessageIcon icon;
        After after;
    };
    // No rows: error icon and the window never opens. Nothing in the range: no icon, the window
    // hidden and the settings dialog active. A start after the end: no icon, the window open but
    // emptied, and the focus back in Text2.
    const Case cases[] = {
        {"ledger, no journal", "現金", true, "Option8", "", "", "仕訳がないので集計できません",
         MessageIcon::error, After::notOpened},
        {"ledger, nothing in range", "現金", false, "Option7", "2004/07/01", "2004/12/31",
         "集計対象がありません。", MessageIcon::none, After::hidden},
        {"ledger, bad range", "現金", false, "Option7", "2004/06/01", "2004/05/01",
         "日付を正しく設定してください。", MessageIcon::none, After::openAndEmpty},
        {"income statement, no journal", "損益計算書", true, "Option8", "", "",
         "仕訳がないので集計できません", MessageIcon::error, After::notOpened},
        {"income statement, nothing in range", "損益計算書", false, "Option7", "2004/07/01",
         "2004/12/31", "集計対象がありません。", MessageIcon::none, After::hidden},
        {"income statement, bad range", "損益計算書", false, "Option7", "2004/06/01", "2004/05/01",
         "日付を正しく設定してください。", MessageIcon::none, After::openAndEmpty},
        {"balance sheet, no journal", "貸借対照表", true, "Option8", "", "",
         "仕訳がないので集計できません", MessageIcon::error, After::notOpened},
        {"trial balance, no journal", "合計残高試算表", true, "Option8", "", "",
         "仕訳がないので集計できません", MessageIcon::error, After::notOpened},
        {"trial balance, nothing in range", "合計残高試算表", false, "Option7", "2004/07/01",
         "2004/12/31", "集計対象がありません。", MessageIcon::none, After::hidden},
        {"trial balance, bad range", "合計残高試算表", false, "Option7", "2004/06/01", "2004/05/01",
         "日付を正しく設定してください。", MessageIcon::none, After::openAndEmpty},
        {"consumption tax, no journal", "消費税集計表", true, "Option8", "", "",
         "仕訳がないので集計できません", MessageIcon::error, After::notOpened},
        {"consumption tax, nothing in range", "消費税集計表", false, "Option7", "2004/07/01",
         "2004/12/31", "集計対象がありません。", MessageIcon::none, After::hidden},
        {"consumption tax, bad range", "消費税集計表", false, "Option7", "2004/06/01", "2004/05/01",
         "日付を正しく設定してください。", MessageIcon::none, After::openAndEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own model, windows and dialog, so an earlier case's shown windows
        // cannot carry over; only the message recorder is shared, and it is cleared.
        LedgerModel fresh;
        load(fresh, c.emptyJournal ? chart().build() : book());
        LedgerWindow ledgerWindow;
        IncomeStatementWindow incomeWindow;
        BalanceSheetWindow sheetWindow;
        TrialBalanceWindow trialWindow;
        ConsumptionTaxWindow taxWindow;
        ReportSettingsDialog settings{
            fresh, boxes, clock, {ledgerWindow, incomeWindow, sheetWindow, trialWindow, taxWindow}};
        settings.showSettings();
        boxes.forget();

        const QString item = q(c.item);
        ReportWindow* window = &ledgerWindow;
        if (item == q("損益計算書")) window = &incomeWindow;
        if (item == q("貸借対照表")) window = &sheetWindow;
        if (item == q("合計残高試算表")) window = &trialWindow;
        if (item == q("消費税集計表")) window = &taxWindow;
        const auto runReport = [&] {
            if (window == &incomeWindow) {
                settings.runReport(ReportKind::incomeStatement);
            } else if (window == &sheetWindow) {
                settings.runReport(ReportKind::balanceSheet);
            } else if (window == &trialWindow) {
                settings.runReport(ReportKind::trialBalance);
            } else if (window == &taxWindow) {
                settings.runReport(ReportKind::consumptionTax);
            } else {
                settings.runReport(ReportKind::generalLedger, item);
            }
        };
        if (!c.emptyJournal) {
            // Filled by an earlier run, so that the emptying shows.
            runReport();
            ASSERT_GT(window->list()->model()->rowCount(), 0);
        }
        // Read before the failing run so that an emptied statement window can be shown to keep its
        // caption.
        const QString captionBefore = window->frameCaption();

        settings.findChild<QRadioButton*>(c.period)->click();
        settings.findChild<QLineEdit*>("Text2")->setText(q(c.from));
        settings.findChild<QLineEdit*>("Text1")->setText(q(c.to));
        runReport();

        QApplication::processEvents();  // window activation arrives as an event
        EXPECT_EQ(boxes.shown(), std::vector{okMessage(c.message, c.icon)});
        EXPECT_TRUE(settings.isVisible());
        switch (c.after) {
            case After::notOpened:
                EXPECT_FALSE(window->isVisible());
                break;
            case After::hidden:
                EXPECT_FALSE(window->isVisible());
                EXPECT_EQ(QApplication::activeWindow(), &settings);
                break;
            case After::openAndEmpty:
                EXPECT_TRUE(window->isVisible());
                EXPECT_EQ(window->list()->model()->rowCount(), 0);
                // Only the statement windows' captions are compared.
                if (window != &ledgerWindow) {
                    EXPECT_EQ(window->frameCaption(), captionBefore);
                }
                EXPECT_EQ(settings.focusWidget()->objectName(), "Text2");
                break;
        }
    }
}

TEST_F(ReportSettingsDialogTest, DataThatDoesNotConvertIsReportedWithTheErrorIcon) {
    dialog.reject();
    LedgerModel damaged;
    // The opening balance 十万 is not a number, so building the ledger fails on conversion.
    load(damaged, LedgerBuilder()
                      .account("101", "現金", "資産", "十万", "流動資産")
                      .account("401", "売上", "収益", "0", "売上高")
                      .entry("2004/04/05", "現金", "売上", "1,000")
                      .build());
    ReportSettingsDialog settings{
        damaged,
        boxes,
        clock,
        {ledger, incomeStatement, balanceSheet, trialBalance, consumptionTax}};
    settings.showSettings();
    settings.runReport(ReportKind::generalLedger, q("現金"));

    // A single message with the error icon; the ledger stays closed and the settings dialog stays
    // open.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().icon, MessageIcon::error);
    EXPECT_FALSE(ledger.isVisible());
    EXPECT_TRUE(settings.isVisible());
}

TEST_F(ReportSettingsDialogTest, SettingsHoldWhileOpenAndCancelRestoresTheDefaults) {
    offerStatements();
    choosePeriod("Option9", "", "2004/05/31");
    own<QCheckBox>("Check1")->setChecked(true);

    // Shown again while open, the dialog keeps the statements list, the Option9 period and Check1.
    dialog.showSettings();  // opened again from the menu: brought forward as it is
    EXPECT_TRUE(option("Option9")->isChecked());
    EXPECT_EQ(items().size(), 4);

    // Command1 hides the dialog, and the next showing restores every default, Option7 enabled
    // again.
    press(dialog, "Command1");
    EXPECT_FALSE(dialog.isVisible());
    dialog.showSettings();
    EXPECT_TRUE(option("Option1")->isChecked());
    EXPECT_TRUE(option("Option8")->isChecked());
    EXPECT_TRUE(option("Option7")->isEnabled());
    EXPECT_FALSE(own<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(itemBox()->currentText(), q("現金"));
    EXPECT_EQ(box("Text1")->text(), "2005/03/31");
    EXPECT_FALSE(box("Text1")->isEnabled());
}

}  // namespace
}  // namespace tallyleaf::testing
