/*
 * Drives the new-ledger wizard end to end through its real Qt windows: the discard question, the
 * first step with its two creation choices and its opening-balance frame, the company step and the
 * chart step. The fixture builds one ledger model shared by the file commands, the company window,
 * the chart window and the wizard. It hands the wizard actions that count ledger clears and dialog
 * openings, the second running whatever userInDialog holds so a test can script what the user does
 * in the file dialog. Tests start with startWithYes, may load an earlier file, then press buttons
 * and check the document, window visibility and the recorded message boxes.
 */
#include "workspace/new_ledger_wizard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/support/large_ledger_generator.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_text.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/window_test_support.h"
#include "ui/ledger_model.h"
#include "windows/accounts/chart_of_accounts_window.h"
#include "workspace/company_info_window.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/new_ledger_window.h"

namespace tallyleaf::testing {
namespace {

// Sorting both sides lets button captions be compared without depending on the order in which the
// window lays them out.
QStringList sortedCaptions(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

constexpr const char* kNewLedgerQuestion = "編集中のデータが破棄されますが新規作成しますか？";

class NewLedgerWizardTest : public ::testing::Test {
protected:
    // Every test gets an earlier file of 20 accounts and 300 journal rows on disk; later checks
    // for 300 rows kept, or 0, rely on this count.
    NewLedgerWizardTest() {
        earlier = generateLargeLedger({.accounts = 20, .journalRows = 300});
        earlierPath = files.save(earlier, "earlier.tlyb");
    }

    NewLedgerWindow& step1() { return wizard.firstStep(); }
    QRadioButton* choice(const char* name) { return child<QRadioButton>(step1(), name); }
    // On the choice's indicator: the button may be wider than its caption.
    void click(const char* name) {
        QRadioButton* button = choice(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // The scripted answer must be set before start, since the discard question is asked there;
    // answering no stops the wizard before the first step opens.
    void startWithYes() {
        boxes.answer(MessageAnswer::yes);
        wizard.start();
    }
    // The user clicks 以前のファイルから情報を取得 and opens the earlier file in the dialog.
    void takeEarlierFile() {
        // The dialog action runs this lambda, so the earlier file is opened during the click;
        // resetting it afterwards keeps later clicks from loading the file again.
        userInDialog = [this] { commands.openLedger(earlierPath); };
        click("fromEarlierFileChoice");
        userInDialog = [] {};
    }
    void typeCompany(const char* name, const char* period, const char* year) {
        child<QLineEdit>(companyWindow, "companyNameBox")->setText(q(name));
        child<QLineEdit>(companyWindow, "closingPeriodBox")->setText(q(period));
        child<QLineEdit>(companyWindow, "fiscalYearBox")->setText(q(year));
    }
    QStringList companyTexts() {
        return {child<QLineEdit>(companyWindow, "companyNameBox")->text(),
                child<QLineEdit>(companyWindow, "closingPeriodBox")->text(),
                child<QLineEdit>(companyWindow, "fiscalYearBox")->text()};
    }
    // In wizard mode the company window shows 戻る, 次へ and キャンセル, with 次へ as the default button.
    void expectCompanyStepInWizardMode() {
        EXPECT_TRUE(companyWindow.isVisible());
        EXPECT_EQ(sortedCaptions(shownButtons(companyWindow)),
                  sortedCaptions({q("戻る(&B)"), q("次へ(&N)"), q("キャンセル(&C)")}));
        EXPECT_EQ(defaultButton(companyWindow), q("次へ(&N)"));
    }
    const LedgerDocument& document() const { return ledgerModel.document(); }

    TemporaryLedgers files;
    LedgerDocument earlier;
    std::string earlierPath;

    // Members are built in declaration order, so the model and boxes exist before the commands and
    // windows that take them, and the counters and userInDialog exist before the wizard whose
    // actions use them.
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    LedgerFileCommands commands{ledgerModel, boxes};
    CompanyInfoWindow companyWindow{ledgerModel};
    ChartOfAccountsWindow chartWindow{ledgerModel, boxes};

    int ledgerClears = 0;
    int dialogOpenings = 0;
    std::function<void()> userInDialog = [] {};
    // The first action counts and then clears the model, the second counts and then runs
    // userInDialog; the third is left default-constructed.
    NewLedgerWizard wizard{ledgerModel, boxes, companyWindow, chartWindow,
                           NewLedgerWizard::Actions{[this] {
                                                        ++ledgerClears;
                                                        ledgerModel.clear();
                                                    },
                                                    [this] {
                                                        ++dialogOpenings;
                                                        userInDialog();
                                                    },
                                                    {}}};
};

TEST_F(NewLedgerWizardTest, NoToTheQuestionKeepsTheLedgerAndItsPath) {
    ledgerModel.session().openFile(earlierPath);
    const LedgerDocument before = document();

    boxes.answer(MessageAnswer::no);
    wizard.start();

    // Only the question is shown; with no, nothing is cleared and the file opened beforehand stays
    // as it was.
    EXPECT_EQ(boxes.shown(), (std::vector{question(kNewLedgerQuestion, MessageAnswer::no)}));
    EXPECT_EQ(ledgerClears, 0);
    EXPECT_EQ(document(), before);
    EXPECT_FALSE(step1().isVisible());
}

TEST_F(NewLedgerWizardTest, YesClearsTheLedgerAndOpensTheFirstStepFromNothing) {
    ledgerModel.session().openFile(earlierPath);
    startWithYes();

    EXPECT_EQ(ledgerClears, 1);
    EXPECT_EQ(document(), LedgerDocument());
    ASSERT_TRUE(step1().isVisible());
    EXPECT_EQ(step1().objectName(), "newLedgerWindow");
    EXPECT_EQ(step1().windowTitle(), q("新規作成"));
    expectFixedFrame(step1());
    EXPECT_EQ(child<QGroupBox>(step1(), "creationMethodFrame")->title(), q("作成方法選択"));
    EXPECT_EQ(choice("fromNothingChoice")->text(), q("新規作成(&N)"));
    EXPECT_EQ(choice("fromEarlierFileChoice")->text(), q("以前のファイルから情報を取得(&O)"));
    EXPECT_TRUE(choice("fromNothingChoice")->isChecked());
    EXPECT_EQ(sortedCaptions(shownButtons(step1())),
              sortedCaptions({q("次へ(&N)"), q("キャンセル(&C)")}));
    EXPECT_EQ(defaultButton(step1()), q("次へ(&N)"));
}

TEST_F(NewLedgerWizardTest,
       EveryMouseClickOnTheEarlierFileChoiceOpensTheDialogTheKeyboardOnlyChooses) {
    // Selecting by keyboard checks a choice without opening the dialog; only mouse clicks on the
    // earlier-file choice open it.
    startWithYes();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&step1()));

    choice("fromNothingChoice")->setFocus();
    QTest::keyClick(choice("fromNothingChoice"), Qt::Key_Down);
    EXPECT_TRUE(choice("fromEarlierFileChoice")->isChecked());
    // Space on the already checked choice does not open the dialog either.
    QTest::keyClick(choice("fromEarlierFileChoice"), Qt::Key_Space);
    EXPECT_EQ(dialogOpenings, 0);

    click("fromNothingChoice");
    EXPECT_TRUE(choice("fromNothingChoice")->isChecked());
    EXPECT_EQ(dialogOpenings, 0);

    click("fromEarlierFileChoice");
    EXPECT_TRUE(choice("fromEarlierFileChoice")->isChecked());
    // A second click on the already checked choice still opens the dialog, bringing the count to
    // 2.
    click("fromEarlierFileChoice");
    EXPECT_EQ(dialogOpenings, 2);

    // Pressed on the choice, released beside it: no click.
    QRadioButton* earlierChoice = choice("fromEarlierFileChoice");
    QTest::mousePress(earlierChoice, Qt::LeftButton, {}, QPoint(6, earlierChoice->height() / 2));
    QTest::mouseRelease(earlierChoice, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(dialogOpenings, 2);
}

TEST_F(NewLedgerWizardTest,
       NextKeepsCompanyAndChartEmptiesThePathAndTheJournalOnlyFromAnEarlierFile) {
    // rowsLeft is 0 when the earlier file drives the step, and 300, the whole generated journal,
    // when 新規作成 is checked again after the load; the path is emptied in both cases.
    struct Case {
        const char* name;
        bool reselectFromNothing;  // by keyboard, after the file was loaded
        std::size_t rowsLeft;
    };
    const Case cases[] = {
        {"from an earlier file", false, 0},
        {"file loaded, then 新規作成 chosen", true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithYes();
        takeEarlierFile();
        // setChecked, unlike a click, changes the choice without opening the dialog.
        if (c.reselectFromNothing) choice("fromNothingChoice")->setChecked(true);
        press(step1(), "nextButton");

        EXPECT_EQ(document().accounts(), earlier.accounts());
        EXPECT_EQ(document().journal().size(), c.rowsLeft);
        EXPECT_EQ(document().currentPath(), "");
        EXPECT_EQ(document().company, earlier.company);
        EXPECT_FALSE(step1().isVisible());
        expectCompanyStepInWizardMode();
        EXPECT_EQ(companyTexts(),
                  (QStringList{q("株式会社ベンチマーク商事"), q("3月期末"), q("2004年度")}));

        // Closing the company step and clearing the model lets the next case start afresh; each
        // startWithYes adds one question to the recorded messages.
        companyWindow.close();
        ledgerModel.clear();
    }
    // No question beyond the first: the company was empty whenever the file was opened.
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(NewLedgerWizardTest, CancelDropsAFileLoadedInTheFirstStepTheCloseBoxKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(NewLedgerWindow&)> leave;
        bool fileStaysLoaded;
    };
    // キャンセル and Escape both drop the loaded file and leave an empty document, while the close box
    // leaves the file, its path and its company loaded.
    const Case cases[] = {
        {"キャンセル", [](NewLedgerWindow& w) { press(w, "cancelButton"); }, false},
        {"Escape", [](NewLedgerWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"close box", [](NewLedgerWindow& w) { w.close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first means each case loads the earlier file into an empty model.
        ledgerModel.clear();
        startWithYes();
        takeEarlierFile();
        c.leave(step1());

        EXPECT_FALSE(step1().isVisible());
        EXPECT_FALSE(companyWindow.isVisible());
        if (c.fileStaysLoaded) {
            EXPECT_EQ(document().journal().size(), 300u);
            EXPECT_EQ(document().currentPath(), earlierPath);
            EXPECT_EQ(document().company, earlier.company);
        } else {
            EXPECT_EQ(document(), LedgerDocument());
        }
    }
}

TEST_F(NewLedgerWizardTest, BackFromTheCompanyStepReopensTheFirstStepAndKeepsTheTypedTexts) {
    startWithYes();
    takeEarlierFile();
    press(step1(), "nextButton");
    typeCompany("新会社", "12月期末", "2005年度");

    // Back hides the company step and shows the first step with 新規作成 checked again, while the
    // typed texts stay in the company window's boxes.
    press(companyWindow, "backButton");
    EXPECT_FALSE(companyWindow.isVisible());
    EXPECT_TRUE(step1().isVisible());
    EXPECT_TRUE(choice("fromNothingChoice")->isChecked());

    press(step1(), "nextButton");
    expectCompanyStepInWizardMode();
    EXPECT_EQ(companyTexts(), (QStringList{q("新会社"), q("12月期末"), q("2005年度")}));
    EXPECT_EQ(document().company, earlier.company);  // nothing copied yet
}

TEST_F(NewLedgerWizardTest,
       TheWholeRoadFromAnEarlierFileEndsWithItsChartTheNewCompanyAndNoJournal) {
    startWithYes();
    takeEarlierFile();
    press(step1(), "nextButton");
    typeCompany("新会社", "12月期末", "2005年度");
    // 次へ on the company step writes the typed texts into the document and unloads the company
    // window before the chart step opens with 完了 instead of 閉じる.
    press(companyWindow, "nextButton");

    EXPECT_FALSE(companyWindow.isVisible());
    EXPECT_FALSE(companyWindow.isLoaded());
    EXPECT_EQ(document().company, (CompanyInfo{"新会社", "12月期末", "2005年度"}));
    ASSERT_TRUE(chartWindow.isVisible());
    EXPECT_TRUE(shownButtons(chartWindow).contains(q("完了(&E)")));
    EXPECT_FALSE(shownButtons(chartWindow).contains(q("閉じる(&S)")));

    press(chartWindow, "Command5");  // 完了
    EXPECT_FALSE(chartWindow.isVisible());
    EXPECT_EQ(document().accounts(), earlier.accounts());
    EXPECT_EQ(document().company, (CompanyInfo{"新会社", "12月期末", "2005年度"}));
    // Finishing keeps the earlier chart and the new company, but no journal rows and no path.
    EXPECT_EQ(document().journal().size(), 0u);
    EXPECT_EQ(document().currentPath(), "");
}

TEST_F(NewLedgerWizardTest,
       BackFromTheChartShowsTheCompanyStepWithItsWizardButtonsAndTheTextsEntered) {
    startWithYes();
    press(step1(), "nextButton");
    typeCompany("新会社", "12月期末", "2005年度");
    press(companyWindow, "nextButton");

    // Back from the chart hides it but leaves it loaded, and the company step returns with the
    // texts typed before.
    press(chartWindow, "Command7");  // 戻る
    EXPECT_FALSE(chartWindow.isVisible());
    EXPECT_TRUE(chartWindow.isLoaded());
    expectCompanyStepInWizardMode();
    EXPECT_EQ(companyTexts(), (QStringList{q("新会社"), q("12月期末"), q("2005年度")}));
}

// A year that closes with a profit of 30,000: 60,000 of sales less 30,000 of purchases.
LedgerDocument yearWithProfit() {
    // Traced: 現金 100,000 + 60,000 − 25,000 = 135,000; 買掛金 20,000 + 5,000 = 25,000; 仕入 totals
    // 30,000 against 60,000 of 売上高, leaving the profit of 30,000 that a carry adds to the chosen
    // 資本 account.
    return LedgerBuilder()
        .company("有限会社つばめ", "3月期末", "2004年度")
        .account("101", "現金", "資産", "100,000", "流動資産")
        .account("201", "買掛金", "負債", "20,000", "流動負債")
        .account("301", "元入金", "資本", "50,000", "資本金")
        .account("302", "繰越利益剰余金", "資本", "30,000", "利益剰余金", "繰越利益")
        .account("401", "売上高", "収益", "0", "売上高")
        .account("501", "仕入", "費用", "0", "売上原価")
        .entry("2004/04/10", "現金", "売上高", "60,000")
        .entry("2004/05/10", "仕入", "現金", "25,000")
        .entry("2004/06/10", "仕入", "買掛金", "5,000")
        .build();
}

// Collects each account's opening balance text in the document's account order, so a whole row of
// balances can be compared at once.
std::vector<std::string> openingsIn(const LedgerDocument& document) {
    std::vector<std::string> openings;
    for (const AccountRow& account : document.accounts())
        openings.push_back(account.openingBalance);
    return openings;
}

class OpeningBalanceChoiceTest : public NewLedgerWizardTest {
protected:
    // Like takeEarlierFile, but for any book, which is saved first under closing.tlyb.
    void takeFile(const LedgerDocument& book) {
        const std::string path = files.save(book, "closing.tlyb");
        userInDialog = [this, path] { commands.openLedger(path); };
        click("fromEarlierFileChoice");
        userInDialog = [] {};
    }
    QGroupBox* frame() { return child<QGroupBox>(step1(), "openingBalanceFrame"); }
    QRadioButton* keep() { return choice("keepOpeningBalancesChoice"); }
    QRadioButton* carry() { return choice("carryClosingBalancesChoice"); }
    QComboBox* retainedBox() { return child<QComboBox>(step1(), "retainedAccountBox"); }
};

TEST_F(OpeningBalanceChoiceTest, OpensOnceAnEarlierFileIsLoadedWithTheRetainedAccountSuggested) {
    startWithYes();
    EXPECT_EQ(frame()->title(), q("期首残高"));
    EXPECT_EQ(keep()->text(), q("前年度ファイルの期首残高をそのまま使う(&S)"));
    EXPECT_EQ(carry()->text(),
              q("前年度の期末残高を期首残高にする（当期純利益は下の資本科目へ）(&Z)"));
    const auto* label = child<QLabel>(step1(), "retainedAccountBoxLabel");
    EXPECT_EQ(label->text(), q("当期純利益の振替先(&R)"));
    EXPECT_EQ(label->buddy(), retainedBox());
    // Before any file is loaded, the opening-balance frame is disabled.
    EXPECT_FALSE(frame()->isEnabled());

    takeFile(yearWithProfit());
    EXPECT_TRUE(frame()->isEnabled());
    EXPECT_TRUE(keep()->isChecked());
    // The box lists this book's two 資本 accounts, 元入金 first, and preselects 繰越利益剰余金.
    EXPECT_EQ(retainedBox()->count(), 2);
    EXPECT_EQ(retainedBox()->itemText(0), q("元入金"));
    EXPECT_EQ(retainedBox()->currentText(), q("繰越利益剰余金"));
    EXPECT_FALSE(retainedBox()->isEnabled());  // only for the closing balances
    carry()->setChecked(true);
    EXPECT_TRUE(retainedBox()->isEnabled());

    // The choice belongs to the earlier file: 新規作成 closes it.
    choice("fromNothingChoice")->setChecked(true);
    EXPECT_FALSE(frame()->isEnabled());
    choice("fromEarlierFileChoice")->setChecked(true);
    EXPECT_TRUE(frame()->isEnabled());
    expectFixedFrame(step1());
}

TEST_F(OpeningBalanceChoiceTest, NextOpensTheNewYearAtTheChosenBalances) {
    struct Case {
        const char* name;
        bool carryClosing;
        const char* retained;
        std::vector<std::string> openings;
    };
    // Stored balances pass through unchanged; carrying closing balances gives 現金 135,000 and 買掛金
    // 25,000, zeroes 売上高 and 仕入, and adds the 30,000 profit either to 繰越利益剰余金 (30,000 to 60,000)
    // or to 元入金 (50,000 to 80,000).
    const Case cases[] = {
        {"stored balances", false, "", {"100,000", "20,000", "50,000", "30,000", "0", "0"}},
        {"closing balances, the profit to the suggestion",
         true,
         "繰越利益剰余金",
         {"135,000", "25,000", "50,000", "60,000", "0", "0"}},
        {"closing balances, the profit to 元入金",
         true,
         "元入金",
         {"135,000", "25,000", "80,000", "30,000", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledgerModel.clear();
        startWithYes();
        takeFile(yearWithProfit());
        if (c.carryClosing) {
            carry()->setChecked(true);
            retainedBox()->setCurrentText(q(c.retained));
        }
        press(step1(), "nextButton");

        EXPECT_FALSE(step1().isVisible());
        EXPECT_EQ(openingsIn(document()), c.openings);
        EXPECT_EQ(document().journal().size(), 0u);
        EXPECT_EQ(document().currentPath(), "");
        // The company comes from the loaded book unchanged, whichever balances were chosen.
        EXPECT_EQ(document().company, yearWithProfit().company);

        // The chart step takes them, open to changes, and 完了 keeps them.
        press(companyWindow, "nextButton");
        ASSERT_TRUE(chartWindow.isVisible());
        press(chartWindow, "Command5");
        EXPECT_EQ(openingsIn(document()), c.openings);
    }
    // Every recorded message is a question, so no case raised a warning or an error along the way.
    EXPECT_TRUE(std::all_of(boxes.shown().begin(), boxes.shown().end(),
                            [](const ShownMessage& m) { return m.icon == MessageIcon::question; }));
}

TEST_F(OpeningBalanceChoiceTest, ARefusalLeavesTheEarlierFileLoadedAndTheStepOpen) {
    struct Case {
        const char* name;
        LedgerDocument book;
        ShownMessage message;
    };
    // The first book has no 資本 account, so nothing can take the profit and a warning is shown; in
    // the second, 現金 starts at 900,000,000,000,000 and gains 100,000,000,000,000, a sum reported
    // as beyond the range.
    const Case cases[] = {
        {"no 資本 account",
         LedgerBuilder()
             .account("101", "現金", "資産", "0", "流動資産")
             .account("401", "売上高", "収益", "0", "売上高")
             .entry("2004/04/10", "現金", "売上高", "1,000")
             .build(),
         okMessage("前年度の帳簿に資本の勘定科目がないため、当期純利益を振り替えられません。期首"
                   "残高をそのまま使ってください。",
                   MessageIcon::warning)},
        {"a balance beyond the range",
         LedgerBuilder()
             .account("101", "現金", "資産", "900,000,000,000,000", "流動資産")
             .account("301", "元入金", "資本", "900,000,000,000,000", "資本金")
             .account("401", "売上高", "収益", "0", "売上高")
             .entry("2004/04/10", "現金", "売上高", "100,000,000,000,000")
             .build(),
         okMessage("勘定科目「現金」の金額の合計が扱える範囲を超えました。", MessageIcon::error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledgerModel.clear();
        startWithYes();
        takeFile(c.book);
        const LedgerDocument loaded = document();
        // Forgetting the messages recorded while loading leaves only the refusal to compare.
        boxes.forget();

        carry()->setChecked(true);
        press(step1(), "nextButton");

        EXPECT_EQ(boxes.shown(), std::vector{c.message});
        EXPECT_EQ(document(), loaded);
        EXPECT_TRUE(step1().isVisible());
        EXPECT_FALSE(companyWindow.isVisible());
        // Closing the first step, which the refusal left open, readies the next case.
        step1().close();
    }
}

TEST_F(OpeningBalanceChoiceTest, BackFromTheCompanyStepClosesTheChoiceUntilAFileIsLoadedAgain) {
    startWithYes();
    takeFile(yearWithProfit());
    carry()->setChecked(true);
    press(step1(), "nextButton");
    press(companyWindow, "backButton");

    EXPECT_TRUE(step1().isVisible());
    // Back disables the frame, checks keep again and empties the retained box until a file is
    // loaded again.
    EXPECT_FALSE(frame()->isEnabled());
    EXPECT_TRUE(keep()->isChecked());
    EXPECT_EQ(retainedBox()->count(), 0);
    // Nothing is carried twice: the balances stay those carried once.
    choice("fromEarlierFileChoice")->setChecked(true);
    // setChecked opens no dialog, so nothing is loaded again and the document still holds the
    // balances carried once: 135,000, 25,000, 50,000, 60,000 and the two zeroes.
    press(step1(), "nextButton");
    EXPECT_EQ(openingsIn(document()),
              (std::vector<std::string>{"135,000", "25,000", "50,000", "60,000", "0", "0"}));
}

}  // namespace
}  // namespace tallyleaf::testing
