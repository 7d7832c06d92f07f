// 仕訳検索 as the user meets it: opened from the main window, narrowed by typing, following the
// journal, opening rows in 仕訳訂正, and printing and saving what it found through a recording
// spreadsheet and scripted dialogs.
#include "workspace/journal_search_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

#include "ledger/attributes.h"
#include "ledger/csv_writer.h"
#include "ledger/ledger_messages.h"
#include "tests/support/entry_test_support.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/qt_text.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_save_file_chooser.h"
#include "ui/cp932_inputs.h"
#include "workspace/journal_correction_window.h"

namespace tallyleaf::testing {
namespace {

// 取引先 on three rows: one named in another row's 適用, one spelt full-width.
LedgerDocument searchWindowBook() {
    // Five balanced rows over five accounts. The parties are added afterwards by rewriting the
    // rows, which suggests the builder's entry takes no party.
    LedgerDocument document =
        LedgerBuilder()
            .account("101", "現金", "資産")
            .account("102", "普通預金", "資産")
            .account("401", "売上", "収益")
            .account("520", "仕入", "費用")
            .account("610", "旅費交通費", "費用")
            .entry("2004/04/01", "現金", "売上", "10,000", "ABC商事 売上")
            .entry("2004/04/15", "仕入", "現金", "3,000", "事務用品")
            .entry("2004/05/10", "普通預金", "売上", "50,000", "ａｂｃ商事 入金")
            .entry("2004/06/01", "旅費交通費", "現金", "1,200", "交通費")
            .entry("2004/06/30", "現金", "普通預金", "20,000", "引出")
            .build();
    std::vector<JournalRow> rows = document.journal().toRows();
    // Half-width, while row 2 spells the same party in full-width letters. The width-insensitive
    // party search relies on this pair.
    rows[0].attributes.party = "株式会社ABC";
    // Its description, 事務用品, does not contain this party, so only a party search can find it by
    // this name.
    rows[1].attributes.party = "文具のマルイ";
    rows[2].attributes.party = "株式会社ＡＢＣ";
    document.replaceJournal(std::move(rows));
    return document;
}

// Records a failure that names any missing widget but still returns null.
template <typename Widget>
Widget* partOf(const QWidget& window, const char* objectName) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << objectName;
    return found;
}

// The 適用 column of the result list, top to bottom.
std::vector<std::string> shownDescriptions(const JournalSearchWindow& search) {
    // Column 5 is the description column. Column 6 holds the party.
    const QAbstractItemModel* model = partOf<QTableView>(search, "resultList")->model();
    std::vector<std::string> shown;
    for (int line = 0; line < model->rowCount(); ++line) {
        shown.push_back(model->index(line, 5).data().toString().toStdString());
    }
    return shown;
}

// Uses the main window, the ledger model and the message boxes from MainWindowFixture, with this
// book loaded.
class JournalSearchWindowTest : public MainWindowFixture {
protected:
    JournalSearchWindowTest() { load(ledgerModel, searchWindowBook()); }

    // Opens the window through the menu action named siwakekensaku and returns the one the main
    // window owns. A missing action fails the test and then crashes on the null.
    JournalSearchWindow& openSearch() {
        auto* item = window.findChild<QAction*>(QStringLiteral("siwakekensaku"));
        EXPECT_NE(item, nullptr);
        item->trigger();
        return window.journalSearchWindow();
    }
    QString status() {
        return partOf<QLabel>(window.journalSearchWindow(), "searchStatus")->text();
    }
    JournalCorrectionWindow* correction() { return window.findChild<JournalCorrectionWindow*>(); }
};

// The opening status covers all five rows: 10,000 + 3,000 + 50,000 + 1,200 + 20,000 = 84,200 on
// each side.
TEST_F(JournalSearchWindowTest, OpensFromTheEditMenuWithCtrlF) {
    auto* item = window.findChild<QAction*>(QStringLiteral("siwakekensaku"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), q("仕訳検索"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    JournalSearchWindow& search = openSearch();
    EXPECT_TRUE(search.isVisible());
    EXPECT_FALSE(search.isModal());
    EXPECT_EQ(search.windowTitle(), q("仕訳検索"));
    EXPECT_EQ(search.objectName(), "JournalSearchWindow");
    // Every box is named by a label that is its buddy.
    for (const char* box : {"fromDateBox", "toDateBox", "minAmountBox", "maxAmountBox",
                            "accountChooser", "textBox", "partyBox"}) {
        auto* label = search.findChild<QLabel*>(QString::fromLatin1(box) + "Label");
        ASSERT_NE(label, nullptr) << box;
        EXPECT_EQ(label->buddy(), search.findChild<QWidget*>(QString::fromLatin1(box)));
        EXPECT_TRUE(label->text().contains('&')) << box;
    }
    EXPECT_EQ(status(), q("5 件　借方合計 84,200　貸方合計 84,200"));
}

// The steps add up: each step changes one box and keeps every earlier condition. For example,
// after 現金 and the credit side, 3,000 + 1,200 = 4,200. A minimum of 1,201 then leaves only 3,000.
// A maximum of 1,000 below that minimum gives an error status. Clearing the minimum leaves no 現金
// credit row at or under 1,000, which is 0 件.
TEST_F(JournalSearchWindowTest, TypingNarrowsTheResultsAndTheirSums) {
    JournalSearchWindow& search = openSearch();
    struct Step {
        const char* box;  // a line edit, "accountChooser", or a side's radio button
        const char* typed;
        std::vector<std::string> descriptions;
        const char* status;
    };
    const std::vector<Step> steps{
        // Full-width and half-width letters, either case, find each other.
        {"textBox",
         "Abc",
         {"ABC商事 売上", "ａｂｃ商事 入金"},
         "2 件　借方合計 60,000　貸方合計 60,000"},
        {"fromDateBox", "2004/4/16", {"ａｂｃ商事 入金"}, "1 件　借方合計 50,000　貸方合計 50,000"},
        {"textBox",
         "",
         {"ａｂｃ商事 入金", "交通費", "引出"},
         "3 件　借方合計 71,200　貸方合計 71,200"},
        // A date on its way to being typed finds nothing and says so quietly.
        {"toDateBox", "2004/0", {}, "正しい日付を入力してください。"},
        {"toDateBox",
         "2004/06/01",
         {"ａｂｃ商事 入金", "交通費"},
         "2 件　借方合計 51,200　貸方合計 51,200"},
        {"fromDateBox",
         "",
         {"ABC商事 売上", "事務用品", "ａｂｃ商事 入金", "交通費"},
         "4 件　借方合計 64,200　貸方合計 64,200"},
        {"accountChooser",
         "現金",
         {"ABC商事 売上", "事務用品", "交通費"},
         "3 件　借方合計 14,200　貸方合計 14,200"},
        {"creditSide", "", {"事務用品", "交通費"}, "2 件　借方合計 4,200　貸方合計 4,200"},
        {"minAmountBox", "1,201", {"事務用品"}, "1 件　借方合計 3,000　貸方合計 3,000"},
        {"maxAmountBox", "1,000", {}, "金額を正しく設定してください。"},
        {"minAmountBox", "", {}, "0 件　借方合計 0　貸方合計 0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.box) + " " + step.typed);
        const QString name = QString::fromLatin1(step.box);
        // Sends the step to the kind of widget it names: a line edit takes text, a chooser takes
        // edit text, and anything else is a radio button to click.
        if (auto* box = search.findChild<QLineEdit*>(name)) {
            box->setText(q(step.typed));
        } else if (auto* chooser = search.findChild<QComboBox*>(name)) {
            chooser->setEditText(q(step.typed));
        } else {
            partOf<QRadioButton>(search, step.box)->click();
        }
        EXPECT_EQ(shownDescriptions(search), step.descriptions);
        EXPECT_EQ(status(), q(step.status));
        // The CSV save is enabled only while something has been found.
        EXPECT_EQ(partOf<QPushButton>(search, "csvSaveButton")->isEnabled(),
                  !step.descriptions.empty());
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// 取引先 with the date and amount ranges, the conditions the electronic books must combine.
TEST_F(JournalSearchWindowTest, FindsByPartyWithDatesAndAmounts) {
    JournalSearchWindow& search = openSearch();
    auto* list = partOf<QTableView>(search, "resultList");
    EXPECT_EQ(list->model()->headerData(6, Qt::Horizontal).toString(), q("取引先"));
    auto* party = partOf<QLineEdit>(search, "partyBox");
    party->setText(q("abc"));
    EXPECT_EQ(shownDescriptions(search),
              (std::vector<std::string>{"ABC商事 売上", "ａｂｃ商事 入金"}));
    EXPECT_EQ(list->model()->index(1, 6).data().toString(), q("株式会社ＡＢＣ"));
    partOf<QLineEdit>(search, "fromDateBox")->setText(q("2004/5/1"));
    EXPECT_EQ(shownDescriptions(search), std::vector<std::string>{"ａｂｃ商事 入金"});
    partOf<QLineEdit>(search, "maxAmountBox")->setText(q("49,999"));
    EXPECT_EQ(shownDescriptions(search), std::vector<std::string>{});
    EXPECT_EQ(status(), q("0 件　借方合計 0　貸方合計 0"));
    partOf<QLineEdit>(search, "maxAmountBox")->clear();
    partOf<QLineEdit>(search, "fromDateBox")->clear();
    // Found by its 取引先, which its 適用 does not name.
    party->setText(q("マルイ"));
    EXPECT_EQ(shownDescriptions(search), std::vector<std::string>{"事務用品"});
    // The conditions hold the text exactly as typed.
    EXPECT_EQ(search.conditions().party, "マルイ");

    // As long as the file holds a 取引先 and no longer.
    const auto* limit = qobject_cast<const Cp932LengthValidator*>(party->validator());
    ASSERT_NE(limit, nullptr);
    // The party box accepts at most kPartyWidth bytes in CP932.
    EXPECT_EQ(limit->maxBytes(), kPartyWidth);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(JournalSearchWindowTest, DoubleClickAndEnterOpenTheFoundRowInCorrection) {
    JournalSearchWindow& search = openSearch();
    partOf<QLineEdit>(search, "textBox")->setText(q("商事"));
    auto* list = partOf<QTableView>(search, "resultList");
    const QRect line = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    ASSERT_NE(correction(), nullptr);
    EXPECT_TRUE(correction()->isVisible());
    EXPECT_EQ(correction()->rowId(), ledgerModel.document().journal().idAt(2));

    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window.findChildren<JournalCorrectionWindow*>().size(), 1);
    EXPECT_EQ(correction()->rowId(), ledgerModel.document().journal().idAt(0));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(JournalSearchWindowTest, ResultsFollowTheJournal) {
    JournalSearchWindow& search = openSearch();
    partOf<QLineEdit>(search, "textBox")->setText(q("商事"));
    // Booked before both found rows: every position after it moves.
    const AccountRow& cash = ledgerModel.document().accounts()[0];
    ledgerModel.addJournalRow(
        {"2004/03/31", "現金", "5", "売上", "5", "XYZ商事", *makeCodeDateKey("2004/03/31", &cash)});
    EXPECT_EQ(shownDescriptions(search),
              (std::vector<std::string>{"XYZ商事", "ABC商事 売上", "ａｂｃ商事 入金"}));
    EXPECT_EQ(status(), q("3 件　借方合計 60,005　貸方合計 60,005"));
    // The results keep journal positions. The row inserted at 2004/03/31 shifts the two found rows
    // from 0 and 2 to 1 and 3, and the sums become 60,005.
    EXPECT_EQ(search.result().positions, (std::vector<std::size_t>{0, 1, 3}));

    ledgerModel.removeJournalRow(1);
    EXPECT_EQ(shownDescriptions(search), (std::vector<std::string>{"XYZ商事", "ａｂｃ商事 入金"}));
    EXPECT_EQ(search.result().positions, (std::vector<std::size_t>{0, 2}));

    // Closed, it catches up when it is opened again.
    search.close();
    // This removal happens while the window is closed, yet on reopening the only row left is at
    // position 1.
    ledgerModel.removeJournalRow(0);
    openSearch();
    EXPECT_EQ(shownDescriptions(search), std::vector<std::string>{"ａｂｃ商事 入金"});
    EXPECT_EQ(search.result().positions, std::vector<std::size_t>{1});

    // A new chart offers its names.
    auto accounts = ledgerModel.document().accounts();
    accounts.push_back({"103", "小口現金", "資産", "", "", "0"});
    ledgerModel.replaceChart(accounts);
    EXPECT_GE(partOf<QComboBox>(search, "accountChooser")->findText(q("小口現金")), 0);
}

// The outputs, with a recording spreadsheet and scripted dialogs.
class JournalSearchOutputTest : public ::testing::Test {
protected:
    JournalSearchOutputTest() {
        writeTemplateStandIn(directory_ / "siwake.xls");
        load(ledgerModel_, searchWindowBook());
        ledgerModel_.setCompany({"テスト商会", "3月期末", "2004年度"});
        const std::string directory = directory_.string();
        window_ = std::make_unique<JournalSearchWindow>(
            ledgerModel_, messages_,
            SheetOutputServices{&printers_, RecordingSpreadsheet::starter(log_),
                                [directory] { return directory; }, &saveFiles_});
        window_->present();
        partOf<QLineEdit>(*window_, "textBox")->setText(q("商事"));
    }

    QPushButton* button(const char* name) { return partOf<QPushButton>(*window_, name); }
    QString path(const char* name) { return QString::fromStdString((directory_ / name).string()); }

    // The 摘要 cells of the sheet as it went to the printer or the PDF.
    std::vector<std::string> printedDescriptions() const {
        std::vector<std::string> shown;
        const auto& page = log_->printed.back();
        for (int row = 6; page.contains({row, 7}); ++row) {
            shown.push_back(std::get<std::string>(page.at({row, 7})));
        }
        return shown;
    }

    ScratchDirectory scratch_;
    // A reference into scratch_, so scratch_ must be declared above it.
    const std::filesystem::path& directory_ = scratch_.path();
    LedgerModel ledgerModel_;
    ScriptedMessageBoxes messages_;
    ScriptedPrinterChooser printers_;
    ScriptedSaveFileChooser saveFiles_;
    std::shared_ptr<RecordingSpreadsheet::Log> log_ = std::make_shared<RecordingSpreadsheet::Log>();
    std::unique_ptr<JournalSearchWindow> window_;
};

// Print, PDF and Excel each use only the two found rows. Compared here is the entry just before
// the last one in the call log. The answered path has no extension, and .pdf or .xls is added to
// it.
TEST_F(JournalSearchOutputTest, PrintsAndSavesOnlyTheFoundRows) {
    // Each 摘要 cell followed by the row's 取引先, as the journal prints it.
    const std::vector<std::string> found{"ABC商事 売上　／　株式会社ABC",
                                         "ａｂｃ商事 入金　／　株式会社ＡＢＣ"};

    printers_.answer(q("事務所のプリンタ"));
    button("printButton")->click();
    EXPECT_EQ(log_->calls[log_->calls.size() - 2], "print 1 事務所のプリンタ");
    EXPECT_EQ(printedDescriptions(), found);

    saveFiles_.answer(path("検索結果"));
    button("pdfSaveButton")->click();
    EXPECT_EQ(saveFiles_.suggested().back().section('/', -1), q("仕訳検索.pdf"));
    EXPECT_EQ(saveFiles_.captions().back(), q("PDFで保存"));
    EXPECT_EQ(log_->calls[log_->calls.size() - 2],
              "pdf 1-1 " + (directory_ / "検索結果.pdf").string());
    EXPECT_EQ(printedDescriptions(), found);

    saveFiles_.answer(path("検索結果"));
    button("xlsSaveButton")->click();
    EXPECT_EQ(saveFiles_.suggested().back().section('/', -1), q("仕訳検索.xls"));
    EXPECT_EQ(saveFiles_.captions().back(), q("Excelで保存"));
    EXPECT_EQ(log_->calls[log_->calls.size() - 2],
              "save " + (directory_ / "検索結果.xls").string());
    EXPECT_EQ(std::get<std::string>(log_->cells.at({1, 7, 7})), found[1]);
    // Row 7 of sheet 1 holds the second found row and row 8 is empty, so nothing past the results
    // is written.
    EXPECT_FALSE(log_->cells.contains({1, 8, 7}));

    // Printing shows no message.
    EXPECT_EQ(messages_.shown().size(), 2u);  // the two saves
    EXPECT_EQ(log_->destroyed, true);
    EXPECT_TRUE(window_->isVisible());
}

// Cancelling the save dialog, with a nullopt answer, writes nothing and says nothing. The saved
// file must equal the CSV rows of journal positions 0 and 2 and nothing else.
TEST_F(JournalSearchOutputTest, SavesTheJournalCommandsCsvOfTheFoundRows) {
    std::ostringstream expected;
    for (const std::size_t position : {0u, 2u}) {
        writeJournalCsvRow(expected, ledgerModel_.document().journal()[position]);
    }

    saveFiles_.answer(std::nullopt);
    button("csvSaveButton")->click();
    EXPECT_TRUE(messages_.shown().empty());

    saveFiles_.answer(path("結果"));
    button("csvSaveButton")->click();
    EXPECT_EQ(saveFiles_.captions().back(), q("CSVで保存"));
    EXPECT_EQ(saveFiles_.suggested().back().section('/', -1), q("仕訳検索.csv"));
    EXPECT_EQ(readWholeFile(directory_ / "結果.csv"), expected.str());
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, q("ファイルの保存に成功しました。"));

    // Declining to replace leaves the file as it was.
    partOf<QLineEdit>(*window_, "textBox")->setText(q("入金"));
    messages_.forget();
    // Answers no to the question about replacing the existing 結果.csv.
    messages_.answer(MessageAnswer::no);
    saveFiles_.answer(path("結果.csv"));
    button("csvSaveButton")->click();
    EXPECT_EQ(readWholeFile(directory_ / "結果.csv"), expected.str());

    // Replacing writes the new results whole.
    messages_.answer(MessageAnswer::yes);
    saveFiles_.answer(path("結果"));
    button("csvSaveButton")->click();
    std::ostringstream narrowed;
    writeJournalCsvRow(narrowed, ledgerModel_.document().journal()[2]);
    // With 入金 only journal position 2 is found, and the file now holds that row alone.
    EXPECT_EQ(readWholeFile(directory_ / "結果.csv"), narrowed.str());
    // The CSV save never starts the spreadsheet.
    EXPECT_EQ(log_->started, 0);
}

// A non-numeric maximum disables printing quietly while typing. Only asking for an output shows
// kAmountNotNumeric, moves the focus to the bad box and opens no save dialog.
TEST_F(JournalSearchOutputTest, ABadConditionIsToldWhenAnOutputIsAskedFor) {
    auto* maxBox = partOf<QLineEdit>(*window_, "maxAmountBox");
    maxBox->setText(q("千円"));
    EXPECT_FALSE(button("printButton")->isEnabled());
    EXPECT_TRUE(messages_.shown().empty());

    window_->saveCsv();
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, q(messages::kAmountNotNumeric));
    EXPECT_EQ(window_->focusWidget(), maxBox);
    EXPECT_TRUE(saveFiles_.suggested().empty());
}

}  // namespace
}  // namespace tallyleaf::testing
