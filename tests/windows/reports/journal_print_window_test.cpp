// Form17 with a recording spreadsheet: when the run starts, what it is given, and what the user
// sees when it is cancelled or fails. The same window against LibreOffice and CUPS is in
// journal_printing_office_test.cpp.
#include "windows/reports/journal_print_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/scripted_printer_chooser.h"
#include "tests/support/scripted_save_file_chooser.h"
#include "ui/ledger_model.h"

namespace tallyleaf {
namespace {

// Fixture for each test: a fresh scratch directory holding siwake.xls, a ledger model with its
// company set, and scripted dialogs that return whatever the test queued. The recording
// spreadsheet writes each call it receives into log_, and the tests read that log after the run.
class JournalPrintWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTemplateStandIn(directory_ / "siwake.xls");
        ledgerModel_.setCompany({"テスト商会", "3月期末", "2004年度"});
    }

    // The directory lambda captures a copy of the string, so the folder it reports does not rely
    // on the fixture member staying alive.
    SheetOutputServices services() {
        const std::string directory = directory_.string();
        return {&printers_, RecordingSpreadsheet::starter(log_), [directory] { return directory; },
                &saveFiles_};
    }

    // Each call builds a new window, and assigning to window_ destroys the previous one. The
    // failure loop relies on this to give every case a fresh window.
    JournalPrintWindow& window() {
        window_ = std::make_unique<JournalPrintWindow>(ledgerModel_, messages_, services());
        window_->present();
        return *window_;
    }

    testing::ScratchDirectory scratch_;
    // This reference is bound to scratch_.path(), so scratch_ must stay declared above it. Members
    // are built in declaration order, and reversing the two would bind the reference to an object
    // that does not exist yet.
    const std::filesystem::path& directory_ = scratch_.path();
    LedgerModel ledgerModel_;
    testing::ScriptedMessageBoxes messages_;
    testing::ScriptedPrinterChooser printers_;
    testing::ScriptedSaveFileChooser saveFiles_;
    // The same log is passed to the starter in services(), so what the spreadsheet records during
    // a run can be read here afterwards.
    std::shared_ptr<RecordingSpreadsheet::Log> log_ = std::make_shared<RecordingSpreadsheet::Log>();
    // Declared last, so it is destroyed first, while the message boxes and choosers it was given
    // pointers to still exist.
    std::unique_ptr<JournalPrintWindow> window_;
};

TEST_F(JournalPrintWindowTest, ShowsItsNoticeAndButtons) {
    JournalPrintWindow& form = window();
    EXPECT_EQ(form.objectName(), "Form17");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("仕訳帳印刷・保存"));
    EXPECT_FALSE(form.isModal());
    EXPECT_FALSE(form.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(),
              QStringLiteral("注意：仕訳帳すべてを印刷します。ただいま、期間の設定ができるように、"
                             "バージョンアップを検討しております。"));
    auto* print = form.findChild<QPushButton*>("Command1");
    auto* cancel = form.findChild<QPushButton*>("Command2");
    EXPECT_EQ(print->text(), QStringLiteral("すべて印刷(&P)"));
    EXPECT_TRUE(print->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル(&C)"));
    EXPECT_EQ(form.findChild<QPushButton*>("pdfSaveButton")->text(),
              QStringLiteral("PDFで保存(&F)"));

    // Escape is not bound to cancel; the button is.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    cancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(printers_.timesAsked(), 0);
}

TEST_F(JournalPrintWindowTest, PdfSaveExportsTheJournalsPagesAndKeepsTheWindow) {
    JournalPrintWindow& form = window();
    auto* pdf = form.findChild<QPushButton*>("pdfSaveButton");
    // A dismissed save dialog starts no spreadsheet and shows no message.
    saveFiles_.answer(std::nullopt);
    pdf->click();
    EXPECT_EQ(log_->started, 0);
    EXPECT_TRUE(messages_.shown().empty());

    // The answer has no extension, yet the export goes to 仕訳帳.pdf, so ".pdf" is added to the
    // chosen name.
    saveFiles_.answer(QString::fromStdString((directory_ / "仕訳帳").string()));
    pdf->click();
    EXPECT_EQ(saveFiles_.suggested().back().section(QLatin1Char('/'), -1),
              QStringLiteral("仕訳帳.pdf"));
    EXPECT_EQ(saveFiles_.captions().back(), QStringLiteral("PDFで保存"));
    EXPECT_EQ(log_->calls.front(), "open " + (directory_ / "siwake.xls").string());
    // The export is the call just before the final quit.
    EXPECT_EQ(log_->calls[log_->calls.size() - 2],
              "pdf 1-1 " + (directory_ / "仕訳帳.pdf").string());
    EXPECT_EQ(log_->calls.back(), "quit");
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, QStringLiteral("ファイルの保存に成功しました。"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(printers_.timesAsked(), 0);
}

TEST_F(JournalPrintWindowTest, CancelledPrinterDialogClosesWithoutStartingTheSpreadsheet) {
    // A dismissed printer dialog hides the window before any spreadsheet is started.
    printers_.answer(std::nullopt);
    window().findChild<QPushButton*>("Command1")->click();

    EXPECT_EQ(log_->started, 0);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(JournalPrintWindowTest, PrintsOnTheChosenPrinterAndCloses) {
    printers_.answer(QStringLiteral("事務所のプリンタ"));
    window().printAll();

    EXPECT_EQ(log_->started, 1);
    EXPECT_EQ(log_->calls.front(), "open " + (directory_ / "siwake.xls").string());
    // The print call, with the chosen printer name, comes just before the final quit.
    EXPECT_EQ(log_->calls[log_->calls.size() - 2], "print 1 事務所のプリンタ");
    EXPECT_TRUE(log_->quitCalled);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(JournalPrintWindowTest, FailureIsToldOnceAndTheWindowStaysForAnotherTry) {
    // failAt names the spreadsheet call that should fail. The first case gets its failure from the
    // removed template instead.
    struct Case {
        std::string failAt;
        bool removeTemplate;
        const char* message;
    };
    const std::vector<Case> cases{
        {"", true, "ひな形ファイル「siwake.xls」が作業フォルダ「"},
        {"print", false, "表計算ソフトが応答しなくなったため、処理を中止しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // log_ outlives each iteration, so the failure point and the destroyed flag are reset for
        // every case.
        log_->failAt = c.failAt;
        log_->destroyed = false;
        if (c.removeTemplate) {
            std::filesystem::remove(directory_ / "siwake.xls");
        }
        printers_.answer(QStringLiteral("PDF"));
        window().printAll();

        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_TRUE(messages_.shown()[0].text.startsWith(QString::fromUtf8(c.message)))
            << messages_.shown()[0].text.toStdString();
        EXPECT_EQ(messages_.shown()[0].icon, MessageIcon::error);
        EXPECT_TRUE(window_->isVisible());
        // destroyed must be true exactly when a spreadsheet was started. With no start there is
        // nothing to tear down.
        EXPECT_EQ(log_->destroyed, log_->started > 0);  // a started application never lingers
        // Clearing the messages and rewriting the template returns the fixture to its SetUp state
        // for the next case.
        messages_.forget();
        writeTemplateStandIn(directory_ / "siwake.xls");
    }
}

}  // namespace
}  // namespace tallyleaf
