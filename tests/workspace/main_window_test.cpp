/*
 * Tests the main window that MainWindowFixture builds together with ledgerModel, commands,
 * scripted message boxes, temporary files and test services. Each test finds widgets and actions
 * by object name through child(), then checks menus, captions, limits, focus order, and the
 * windows or questions that menu items, toolbar buttons and ledger changes lead to. Changes are
 * made through ledgerModel, its session or commands, and the widgets are then read to see that
 * they followed. Message boxes are answered from a script, so every question the window asks is
 * recorded and can be compared with the expected text, icon, buttons and default.
 */
#include "workspace/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "windows/files/ledger_file_dialog.h"
#include "windows/files/spreadsheet_file_dialog.h"
#include "windows/reports/journal_print_window.h"
#include "workspace/journal_table_model.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf::testing {
namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    template <typename Widget = QWidget>
    Widget* child(const char* objectName) const {
        auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    // Item texts in the chooser's own order, so a comparison also checks the order.
    QStringList pickList(const char* objectName) const {
        const auto* chooser = child<QComboBox>(objectName);
        QStringList items;
        for (int i = 0; i < chooser->count(); ++i) items << chooser->itemText(i);
        return items;
    }
};

TEST_F(MainWindowTest, MenusHoldTheirItemsInOrderWithShortcutsAndEnabledStates) {
    struct Item {
        const char* objectName;
        // A null caption marks a separator; the loop checks isSeparator against exactly this.
        const char* caption;  // nullptr for a separator
        const char* shortcut;
        bool enabled;
    };
    struct Menu {
        const char* objectName;
        const char* caption;
        std::vector<Item> items;
    };
    const Menu menus[] = {
        {"file",
         "ファイル(&F)",
         {{"new", "新規作成", "Ctrl+N", true},
          {"open", "ファイルを開く", "Ctrl+O", true},
          {"recentFiles", "最近使ったファイル", "", false},  // none yet
          {"kugiri0", nullptr, "", true},
          {"uwagaki", "上書き保存", "Ctrl+S", true},
          {"namehozon", "名前をつけて保存", "Ctrl+A", true},
          {"kugiriImport", nullptr, "", true},
          {"meisaitorikomi", "明細の取り込み(&I)...", "", true},
          {"kugiri1", nullptr, "", true},
          {"end", "終了", "Ctrl+X", true}}},
        // Nothing to undo in an empty ledger.
        {"edit",
         "編集(&E)",
         {{"undo", "元に戻す", "Ctrl+Z", false},
          {"redo", "やり直し", "Ctrl+Y", false},
          {"kugiriSearch", nullptr, "", true},
          {"siwakekensaku", "仕訳検索", "Ctrl+F", true}}},
        {"insatsu",
         "表示・印刷・Excel保存(&P)",
         {{"hyouji", "表示・印刷・Excel保存", "Ctrl+P", true},
          {"siwakeprint", "仕訳帳の印刷・保存", "Ctrl+M", true},
          {"sokanjouexcel", "総勘定元帳をExcel形式で保存", "Ctrl+E", true},
          {"sokanjoupdf", "総勘定元帳をPDF形式で保存", "", true},
          {"kugiri3", nullptr, "", true},
          {"allinsatsu", "全科目を全ページ印刷", "", true},
          {"kugiriRireki", nullptr, "", true},
          {"rireki", "修正履歴", "", true}}},
        {"option",
         "設定(&O)",
         {{"kiso", "基礎情報設定", "Ctrl+B", true}, {"kamoku", "勘定科目設定", "Ctrl+K", true}}},
        {"help", "ヘルプ(&H)", {{"varsion", "バージョン情報", "Ctrl+V", true}}},
    };

    const QList<QAction*> bar = window.menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(std::size(menus)));
    for (std::size_t m = 0; m < std::size(menus); ++m) {
        SCOPED_TRACE(menus[m].objectName);
        QMenu* menu = bar[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), menus[m].objectName);
        EXPECT_EQ(menu->title(), QString::fromUtf8(menus[m].caption));

        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].items.size()));
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            const Item& expected = menus[m].items[i];
            SCOPED_TRACE(expected.objectName);
            const QAction* action = actions[i];
            EXPECT_EQ(action->objectName(), expected.objectName);
            EXPECT_EQ(action->isSeparator(), expected.caption == nullptr);
            if (expected.caption) {
                EXPECT_EQ(action->text(), QString::fromUtf8(expected.caption));
            }
            // An empty shortcut string makes an empty QKeySequence, so items meant to have no
            // shortcut, separators included, are checked for having none.
            EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(expected.shortcut)));
            EXPECT_EQ(action->isEnabled(), expected.enabled);
        }
    }
}

// Each settings and help item opens its one window; a second trigger brings up the same one.
TEST_F(MainWindowTest, SettingsAndHelpItemsOpenTheirWindows) {
    struct Case {
        const char* action;
        const char* window;
    };
    for (const Case c : {Case{"kiso", "companyInfoWindow"}, Case{"kamoku", "Form2"},
                         Case{"varsion", "frmAbout"}}) {
        // Each item is triggered twice, and the window count staying at 1 shows that the second
        // trigger reuses the window instead of making another.
        child<QAction>(c.action)->trigger();
        const auto windows = window.findChildren<QWidget*>(QString::fromLatin1(c.window));
        ASSERT_EQ(windows.size(), 1) << c.window;
        EXPECT_TRUE(windows.front()->isVisible()) << c.window;
        child<QAction>(c.action)->trigger();
        EXPECT_EQ(window.findChildren<QWidget*>(QString::fromLatin1(c.window)).size(), 1);
        // Closed so that the next case starts with nothing open.
        windows.front()->close();
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// 新規作成 asks first; Yes empties the ledger and the inquiry's results and opens the first step.
TEST_F(MainWindowTest, NewLedgerAsksThenClearsAndOpensTheFirstStep) {
    // Opened through the session directly, so commands asks nothing here and the only message is
    // the question from 新規作成.
    ASSERT_EQ(ledgerModel.session().openFile(files.save(sampleLedger(), "sample.tlyb")),
              OpenStatus::opened);
    // The labels are set by hand so that their clearing by 新規作成 can be seen.
    child<QLabel>("inquiryAccountResult")->setText(QStringLiteral("現金"));
    child<QLabel>("inquiryBalanceResult")->setText(QStringLiteral("1,000"));

    boxes.answer(MessageAnswer::yes);
    child<QAction>("new")->trigger();

    // Equal to a default-constructed document: no company, chart, journal or path.
    EXPECT_TRUE(ledgerModel.document() == LedgerDocument());
    EXPECT_TRUE(child<QLabel>("inquiryAccountResult")->text().isEmpty());
    EXPECT_TRUE(child<QLabel>("inquiryBalanceResult")->text().isEmpty());
    EXPECT_TRUE(child<QWidget>("newLedgerWindow")->isVisible());
}

TEST_F(MainWindowTest, NewLedgerOverUnsavedChangesAsksToSaveThemInstead) {
    ASSERT_TRUE(commands.openLedger(files.save(sampleLedger(), "sample.tlyb")));
    ledgerModel.removeJournalRow(0);
    const LedgerDocument before = ledgerModel.document();

    boxes.answer(MessageAnswer::cancel);
    // Cancel stops 新規作成 completely: the document is kept and the first-step window stays hidden.
    child<QAction>("new")->trigger();

    EXPECT_EQ(boxes.shown(),
              std::vector{choice(messages::kSaveBeforeStartingNew, MessageAnswer::yes)});
    EXPECT_EQ(ledgerModel.document(), before);
    EXPECT_FALSE(child<QWidget>("newLedgerWindow")->isVisible());

    // いいえ throws the changes away and goes on without the usual question.
    boxes.forget();
    boxes.answer(MessageAnswer::no);
    child<QAction>("new")->trigger();
    // One message only: after No to saving, no second question comes before the ledger is emptied.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(ledgerModel.document() == LedgerDocument());
    EXPECT_TRUE(child<QWidget>("newLedgerWindow")->isVisible());
}

TEST_F(MainWindowTest, TheTitleMarksUnsavedChangesAndAReadOnlyLedger) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    ASSERT_TRUE(commands.openLedger(path));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tallyleaf"));
    ledgerModel.removeJournalRow(0);
    // The leading asterisk appears as soon as a row is removed.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("*Tallyleaf"));

    // The session is put into read-only state directly, so the suffix is added after the unsaved
    // mark.
    ledgerModel.session().holdFile(std::nullopt, true);
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("*Tallyleaf") + QString::fromUtf8(messages::kReadOnlyTitleSuffix));
}

// Open, save-as and an overwrite-save without a path all lead to the ledger file dialog.
TEST_F(MainWindowTest, FileItemsOpenTheLedgerFileDialogInTheirModes) {
    struct Case {
        const char* action;
        const char* title;
    };
    for (const Case c : {Case{"open", "ファイルを開く"}, Case{"namehozon", "名前をつけて保存"},
                         Case{"uwagaki", "名前をつけて保存"}}) {
        // Hidden before each trigger, so a visible dialog proves that this action opened it.
        window.ledgerFileDialog().hide();
        child<QAction>(c.action)->trigger();
        EXPECT_TRUE(window.ledgerFileDialog().isVisible()) << c.action;
        // Overwrite-save with no current path uses the same dialog in save-as mode.
        EXPECT_EQ(window.ledgerFileDialog().windowTitle(), QString::fromUtf8(c.title)) << c.action;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The ledger workbook starts in the spreadsheet file dialog; printing every account first asks,
// with No the default, and No prints nothing.
TEST_F(MainWindowTest, LedgerOutputItemsOpenTheFileDialogOrAskFirst) {
    child<QAction>("sokanjouexcel")->trigger();
    EXPECT_TRUE(window.spreadsheetFileDialog().isVisible());
    EXPECT_EQ(window.spreadsheetFileDialog().target(), SpreadsheetTarget::ledgerWorkbook);

    boxes.answer(MessageAnswer::no);
    child<QAction>("allinsatsu")->trigger();
    // The full text, a warning icon, Yes and No buttons and No as the default are all compared.
    const ShownMessage expected{
        QString::fromUtf8(
            "本当に全科目全ページ印刷してもよろしいでしょうか？（勘定科目一覧にある科目を"
            "すべて印刷するので時間とインク、紙を大量消費します。）"),
        MessageIcon::warning, MessageButtons::yesNo, MessageAnswer::no};
    EXPECT_EQ(boxes.shown(), std::vector<ShownMessage>{expected});
    // After No the printers were never even asked for, so nothing was printed.
    EXPECT_EQ(services.printers().timesAsked(), 0);
}

TEST_F(MainWindowTest, ToolbarButtonsAreTheOverwriteSaveAndOpenItems) {
    const auto* toolBar = child<QToolBar>("mainToolBar");
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0], child<QAction>("uwagaki"));
    EXPECT_EQ(actions[1], child<QAction>("open"));
    for (const char* name : {"overwriteSaveButton", "openFileButton"}) {
        SCOPED_TRACE(name);
        const auto* button = child<QToolButton>(name);
        EXPECT_FALSE(button->icon().isNull());
        // Each toolbar button shows its action's text as its tooltip.
        EXPECT_EQ(button->toolTip(), button->text());
    }
    EXPECT_EQ(child<QToolButton>("overwriteSaveButton")->text(), QString::fromUtf8("上書き保存"));
    EXPECT_EQ(child<QToolButton>("openFileButton")->text(), QString::fromUtf8("ファイルを開く"));
}

TEST_F(MainWindowTest, FramesAndLabelsNameTheirBoxes) {
    EXPECT_EQ(window.objectName(), "Form1");
    EXPECT_EQ(window.windowTitle(), "Tallyleaf");

    const std::pair<const char*, const char*> frames[] = {
        {"companyFrame", "基礎情報"},
        {"entryFrame", "仕訳入力"},
        {"inquiryFrame", "総勘定元帳残高表示"},
        {"inquiryResultFrame", "表示結果"},
        {"journalFrame", "仕訳帳"},
    };
    for (const auto& [name, title] : frames) {
        EXPECT_EQ(child<QGroupBox>(name)->title(), QString::fromUtf8(title)) << name;
    }

    struct Caption {
        const char* label;
        const char* text;
        const char* buddy;
    };
    const Caption captions[] = {
        {"fiscalYearLabel", "年度", "fiscalYearValue"},
        {"companyNameLabel", "会社名", "companyNameValue"},
        {"closingPeriodLabel", "決算期", "closingPeriodValue"},
        {"entryDateLabel", "日付", "entryDateBox"},
        {"debitAccountLabel", "借方", "debitAccountChooser"},
        {"debitAmountLabel", "借方金額", "debitAmountBox"},
        {"creditAccountLabel", "貸方", "creditAccountChooser"},
        {"creditAmountLabel", "貸方金額", "creditAmountBox"},
        {"descriptionLabel", "適用", "descriptionBox"},
        {"partyLabel", "取引先(&T)", "partyChooser"},
        {"registrationNumberLabel", "登録番号(&R)", "registrationNumberBox"},
        {"taxCodeLabel", "税区分(&Z)", "taxCodeChooser"},
        {"inquiryAccountLabel", "勘定科目", "inquiryAccountChooser"},
        {"inquiryDateLabel", "日付", "inquiryDateBox"},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.label);
        const auto* label = child<QLabel>(c.label);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        // child with the default QWidget type checks only that the buddy is the widget with that
        // name, whatever its class.
        EXPECT_EQ(label->buddy(), child(c.buddy));
    }

    const std::pair<const char*, const char*> buttons[] = {
        {"addEntryButton", "追加(&A)"},
        {"editEntryButton", "選択項目編集(&C)"},
        {"showBalanceButton", "表示(&H)"},
    };
    for (const auto& [name, text] : buttons) {
        EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromUtf8(text)) << name;
    }
}

TEST_F(MainWindowTest, BoxesHaveTheirLimitsAlignmentsAndHints) {
    struct Box {
        const char* name;
        int maxLength;
        Qt::Alignment alignment;
    };
    const Box lineBoxes[] = {
        {"entryDateBox", 10, Qt::AlignLeft},     {"debitAmountBox", 20, Qt::AlignRight},
        {"creditAmountBox", 20, Qt::AlignRight}, {"descriptionBox", 30, Qt::AlignLeft},
        {"inquiryDateBox", 10, Qt::AlignLeft},
    };
    for (const Box& b : lineBoxes) {
        SCOPED_TRACE(b.name);
        const auto* box = child<QLineEdit>(b.name);
        EXPECT_EQ(box->maxLength(), b.maxLength);
        // The mask leaves out vertical flags so only the horizontal alignment is compared.
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, b.alignment);
    }
    for (const char* hint : {"entryDateHint", "inquiryDateHint"}) {
        EXPECT_EQ(child<QLabel>(hint)->text(), QString::fromUtf8("例：2004/01/10")) << hint;
    }
    for (const char* name :
         {"debitAccountChooser", "creditAccountChooser", "inquiryAccountChooser"}) {
        SCOPED_TRACE(name);
        const auto* chooser = child<QComboBox>(name);
        EXPECT_TRUE(chooser->isEditable());
        // NoInsert keeps typed text out of the pick list, so the list only ever holds chart
        // accounts.
        EXPECT_EQ(chooser->insertPolicy(), QComboBox::NoInsert);
    }
    EXPECT_EQ(child<QLabel>("inquiryBalanceResult")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// The name of the control that owns the focus (an editable chooser's focus may sit in its
// line edit).
QString focusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        // Widgets without a name, or whose names start with qt_ as Qt's own inner widgets do, are
        // passed over, so focus inside an editable chooser's line edit reports the chooser.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) {
            return w->objectName();
        }
    }
    return {};
}

TEST_F(MainWindowTest, TheDateBoxHasTheFocusAndTabFollowsTheEntryOrder) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // On first showing, the focus starts in the entry date box.
    EXPECT_EQ(focusedControl(), "entryDateBox");

    const QStringList order = {"debitAccountChooser",   "debitAmountBox", "creditAccountChooser",
                               "creditAmountBox",       "descriptionBox", "partyChooser",
                               "registrationNumberBox", "taxCodeChooser", "addEntryButton"};
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        // One Tab per expected stop; each stop is recorded so that a wrong order shows as a
        // differing list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
    }
    EXPECT_EQ(visited, order);
}

TEST_F(MainWindowTest, JournalListSelectsOneWholeLineAndHidesTheKeyColumn) {
    const auto* list = child<QTableView>("journalList");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Every column before the key column must be wide enough to read, and the key column is at
    // most 2 pixels, which hides it.
    for (int column = 0; column < JournalTableModel::codeDateKeyColumn; ++column) {
        EXPECT_GT(list->columnWidth(column), 20) << column;
    }
    EXPECT_LE(list->columnWidth(JournalTableModel::codeDateKeyColumn), 2);
}

TEST_F(MainWindowTest, PickListsFollowTheChartAndStartWithNothingChosen) {
    const char* const choosers[] = {"debitAccountChooser", "creditAccountChooser",
                                    "inquiryAccountChooser"};
    // Typed text is put in first, so clearing it on a chart change can be seen.
    for (const char* name : choosers) child<QComboBox>(name)->setEditText("typed");

    ledgerModel.replaceChart(sampleLedger().accounts());

    // The chart's account names in the order the choosers are expected to list them.
    const QStringList chart = QString::fromUtf8("普通預金 現金 売上 仕入").split(' ');
    for (const char* name : choosers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pickList(name), chart);
        EXPECT_EQ(child<QComboBox>(name)->currentText(), "");
    }

    // Clearing the document empties all three pick lists.
    ledgerModel.clear();
    for (const char* name : choosers) EXPECT_EQ(pickList(name), QStringList()) << name;
}

TEST_F(MainWindowTest, CompanyAndPathFollowTheDocument) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    ASSERT_TRUE(commands.openLedger(path));
    EXPECT_EQ(child<QLineEdit>("currentPathLine")->text(), QString::fromStdString(path));

    ledgerModel.setCompany({"新会社", "2月20日", "平成16年度"});
    EXPECT_EQ(child<QLabel>("companyNameValue")->text(), QString::fromUtf8("新会社"));
    EXPECT_EQ(child<QLabel>("closingPeriodValue")->text(), QString::fromUtf8("2月20日"));
    EXPECT_EQ(child<QLabel>("fiscalYearValue")->text(), QString::fromUtf8("平成16年度"));

    ledgerModel.clear();
    EXPECT_EQ(child<QLabel>("companyNameValue")->text(), "");
    EXPECT_EQ(child<QLineEdit>("currentPathLine")->text(), "");
}

TEST_F(MainWindowTest, OverwriteSaveFromMenuAndToolbarAsksBeforeWriting) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    const std::string before = TemporaryLedgers::bytesOf(path);
    const auto ask = question(messages::kConfirmOverwriteSave, MessageAnswer::yes);

    // The same overwrite-save is run once from the menu and once by clicking the toolbar button.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu", [&] { child<QAction>("uwagaki")->trigger(); }},
        {"toolbar",
         [&] { QTest::mouseClick(child<QToolButton>("overwriteSaveButton"), Qt::LeftButton); }},
    };
    window.show();
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        // Each round restores the original bytes and reopens the file, so the second way starts
        // from the same saved ledger as the first.
        files.writeBytes("sample.tlyb", before);
        // Cleared first, so the open asks nothing and only the overwrite question is recorded.
        ledgerModel.clear();
        ASSERT_TRUE(commands.openLedger(path));
        ledgerModel.setCompany({"変更後の会社", "", ""});

        boxes.forget();
        boxes.answer(MessageAnswer::no);
        press();
        EXPECT_EQ(boxes.shown(), std::vector{ask});
        // After No, the file is byte for byte unchanged.
        EXPECT_EQ(TemporaryLedgers::bytesOf(path), before);

        boxes.forget();
        boxes.answer(MessageAnswer::yes);
        press();
        // Yes writes the file, and a success notice follows the question.
        EXPECT_EQ(
            boxes.shown(),
            (std::vector{ask, okMessage(messages::kSaveSucceeded, MessageIcon::information)}));
        LedgerDocument reread;
        ASSERT_EQ(openLedgerFile(reread, path), OpenStatus::opened);
        EXPECT_EQ(reread.company.companyName, "変更後の会社");
    }
}

TEST_F(MainWindowTest, JournalPrintItemOpensTheJournalPrintWindow) {
    child<QAction>("siwakeprint")->trigger();
    EXPECT_TRUE(window.journalPrintWindow().isVisible());
    EXPECT_EQ(window.journalPrintWindow().objectName(), "Form17");
}

TEST_F(MainWindowTest, ReportSettingsOpenOnceAndComeForward) {
    // Triggered twice; exactly one dialog with this name exists afterwards, and it is shown
    // without being modal.
    for (int opening = 0; opening < 2; ++opening) child<QAction>("hyouji")->trigger();
    const auto dialogs = window.findChildren<QDialog*>(QStringLiteral("Form12"));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.front()->isVisible());
    EXPECT_FALSE(dialogs.front()->isModal());
}

TEST_F(MainWindowTest, FitsOnASmallScreen) {
    // The smallest size the layout asks for must fit within 1024 by 700.
    const QSize least = window.minimumSizeHint();
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 700);
}

}  // namespace
}  // namespace tallyleaf::testing
