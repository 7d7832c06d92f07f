// The report windows' spreadsheet outputs with a recording spreadsheet: what starts the office,
// what the user is asked and told, which windows close and which stay for another try. The
// same outputs against LibreOffice and CUPS are in report_outputs_office_test.cpp.
#include "windows/reports/report_outputs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QFileInfo>

#include <filesystem>
#include <memory>

#include "tests/support/entry_test_support.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/scripted_printer_chooser.h"
#include "tests/support/scripted_save_file_chooser.h"
#include "tests/support/window_test_support.h"
#include "ui/ledger_model.h"
#include "windows/files/spreadsheet_file_dialog.h"
#include "windows/reports/balance_sheet_window.h"
#include "windows/reports/consumption_tax_window.h"
#include "windows/reports/income_statement_window.h"
#include "windows/reports/ledger_window.h"
#include "windows/reports/ledger_workbook_dialog.h"
#include "windows/reports/progress_window.h"
#include "windows/reports/report_settings_dialog.h"
#include "windows/reports/trial_balance_window.h"

namespace tallyleaf::testing {
namespace {

// Text the tests expect after every successful save in these tests, Excel or PDF alike, shown with
// the information icon.
constexpr const char* kSaved = "ファイルの保存に成功しました。";
// Question expected before a PDF is written over an existing file; the tests queue its answer
// through messages.answer.
constexpr const char* kReplace = "同じファイル名が存在しますが上書きしますか？";

// One ReportOutputs over real report windows, the settings dialog and the file dialog, with every
// outside service scripted: the choosers return queued answers, message boxes are recorded, and
// each spreadsheet the starter makes writes its calls into log.
class ReportOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The five template files the outputs open from the template folder; a test deletes one of
        // them to make opening fail.
        for (const char* name :
             {"plfile.xls", "bsfile.xls", "shisanhyo.xls", "tlybprintfile.xls", "taxfile.xls"}) {
            writeTemplateStandIn(folder() / name);
        }
        // 未使用 has no rows and an opening balance of 0, so whole-ledger printing skips it while the
        // workbook and PDF exports still give it a sheet.
        load(ledgerModel, LedgerBuilder()
                              .account("100", "現金", "資産", "50000")
                              .account("200", "売上高", "収益")
                              .account("300", "未使用", "資産")
                              .entry("2004/04/10", "現金", "売上高", "12000", "売上")
                              .build());
        ledgerModel.setCompany({"テスト商会", "3月期末", "2004年度"});
    }

    std::filesystem::path folder() const { return scratch.path(); }
    std::string path(const char* name) const { return (folder() / name).string(); }

    // Built on first use from the fixture's members. The bare outputs() calls at the top of tests
    // only build it, before any button or run that it has to answer.
    ReportOutputs& outputs() {
        if (!outputs_) {
            // Copied into the lambda by value, so the template folder does not depend on this
            // function's locals.
            const std::string templates = folder().string();
            outputs_ = std::make_unique<ReportOutputs>(
                ledgerModel, messages, clock,
                SheetOutputServices{&printers, RecordingSpreadsheet::starter(log),
                                    [templates] { return templates; }, &saveFiles},
                ReportOutputs::Windows{{ledger, income, balance, trial, tax}, settings, fileDialog},
                nullptr);
        }
        return *outputs_;
    }

    // 保存 in the file dialog with `name` typed.
    void saveAs(const char* name) {
        // The file name is typed without an extension; the expected saves add .xls.
        child<QLineEdit>(fileDialog, "Text1")->setText(QString::fromUtf8(name));
        press(fileDialog, "Command1");
    }
    // The settings dialog's run of the statement that `window` shows.
    void run(const ReportWindow* window) {
        // Each statement window maps to its own report kind; the ledger window maps to none, so
        // run(&ledger) does nothing.
        if (window == &income) settings.runReport(ReportKind::incomeStatement);
        if (window == &balance) settings.runReport(ReportKind::balanceSheet);
        if (window == &trial) settings.runReport(ReportKind::trialBalance);
        if (window == &tax) settings.runReport(ReportKind::consumptionTax);
    }
    // Matches a whole recorded call string, not a prefix.
    bool called(const std::string& call) const {
        return std::find(log->calls.begin(), log->calls.end(), call) != log->calls.end();
    }

    ScratchDirectory scratch;
    LedgerModel ledgerModel;
    ScriptedMessageBoxes messages;
    ScriptedPrinterChooser printers;
    ScriptedSaveFileChooser saveFiles;
    // The date that the dialogs put into their date boxes, as in the expected 2005/03/31.
    FixedClock clock{{2005, 3, 31}};
    // Shared with every spreadsheet the starter makes, so calls, started, quitCalled, destroyed
    // and failAt can still be read or set after that spreadsheet is gone.
    std::shared_ptr<RecordingSpreadsheet::Log> log = std::make_shared<RecordingSpreadsheet::Log>();
    LedgerWindow ledger;
    IncomeStatementWindow income;
    BalanceSheetWindow balance;
    TrialBalanceWindow trial;
    ConsumptionTaxWindow tax;
    // Built over the same five windows, in the same order, as the Windows list handed to
    // ReportOutputs.
    ReportSettingsDialog settings{
        ledgerModel, messages, clock, {ledger, income, balance, trial, tax}};
    // The lambda captures this, so the dialog's folder always follows the scratch directory.
    SpreadsheetFileDialog fileDialog{ledgerModel, messages,
                                     [this] { return QString::fromStdString(folder().string()); }};
    // Declared last, so it is destroyed first, before the windows and dialogs it holds references
    // to.
    std::unique_ptr<ReportOutputs> outputs_;
};

TEST_F(ReportOutputsTest, PrintingFromTheSettingsDialogFillsThePrintsAndClosesTheWindow) {
    outputs();
    settings.showSettings();
    // Option4 chooses printing, so the run goes straight to the office with no file dialog, and
    // the window closes once printing is done.
    child<QRadioButton>(settings, "Option4")->setChecked(true);
    printers.answer(QStringLiteral("PDF"));
    settings.runReport(ReportKind::generalLedger, QStringLiteral("現金"));

    EXPECT_EQ(log->calls.front(), "open " + path("tlybprintfile.xls"));
    EXPECT_TRUE(called("print 2 PDF"));
    EXPECT_TRUE(log->quitCalled);
    EXPECT_FALSE(ledger.isVisible());
    EXPECT_EQ(ledger.accountName(), "");  // closed, so unloaded
    EXPECT_TRUE(messages.shown().empty());
}

// Each case runs a statement with Option5, which saves. The printer is asked once by the run and
// again when 保存 is pressed in the file dialog.
TEST_F(ReportOutputsTest, SavingAsksForThePrinterTwiceAndSavesTheChosenFile) {
    struct Case {
        const char* report;
        const char* templateName;
        ReportWindow* window;
    };
    for (const Case& c :
         {Case{"損益計算書", "plfile.xls", &income}, Case{"貸借対照表", "bsfile.xls", &balance},
          Case{"合計残高試算表", "shisanhyo.xls", &trial},
          Case{"消費税集計表", "taxfile.xls", &tax}}) {
        SCOPED_TRACE(c.report);
        // Calls are cleared at the start of each case, while started and the messages are reset at
        // its end, so every case begins from nothing recorded.
        log->calls.clear();
        outputs();
        settings.showSettings();
        child<QRadioButton>(settings, "Option5")->setChecked(true);
        printers.answer(QStringLiteral("PDF"));
        run(c.window);

        // The window hides, keeping its rows, while the user picks the file.
        EXPECT_TRUE(fileDialog.isVisible());
        EXPECT_FALSE(c.window->isVisible());
        EXPECT_EQ(log->started, 0);

        // A cancelled printer dialog the second time saves nothing and keeps the file dialog.
        printers.answer(std::nullopt);
        saveAs("決算");
        EXPECT_TRUE(fileDialog.isVisible());
        EXPECT_EQ(log->started, 0);

        // The second round runs the report again from the settings dialog and answers PDF to both
        // printer questions.
        settings.showSettings();
        printers.answer(QStringLiteral("PDF"));
        run(c.window);
        printers.answer(QStringLiteral("PDF"));
        saveAs("決算");
        // The first round started no office, so the first recorded call belongs to this round.
        EXPECT_EQ(log->calls.front(), "open " + path(c.templateName));
        EXPECT_TRUE(called("save " + path("決算.xls")));
        EXPECT_EQ(messages.shown().back(), okMessage(kSaved, MessageIcon::information));
        // After a successful save the file dialog is unloaded and the report window stays hidden.
        EXPECT_FALSE(fileDialog.isLoaded());
        EXPECT_FALSE(c.window->isVisible());
        messages.forget();
        log->started = 0;
    }
}

TEST_F(ReportOutputsTest, AFailedSaveSaysWhyAndKeepsTheFileDialogForAnotherTry) {
    outputs();
    // With the template gone, opening fails before any office is started.
    std::filesystem::remove(folder() / "tlybprintfile.xls");
    ledger.showAccount(QStringLiteral("現金"));
    printers.answer(QStringLiteral("PDF"));
    // Command3 on the shown ledger window takes the saving path: the first printer answer serves
    // the press and the second serves 保存.
    press(ledger, "Command3");
    printers.answer(QStringLiteral("PDF"));
    saveAs("現金");

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(
        messages.shown()[0].text.startsWith(QStringLiteral("ひな形ファイル「tlybprintfile.xls」")));
    EXPECT_EQ(log->started, 0);
    EXPECT_TRUE(fileDialog.isVisible());
}

TEST_F(ReportOutputsTest, WholeLedgerPrintingPrintsEveryAccountWithLinesAndCountsThemAll) {
    // Only one printer answer is queued, because whole-ledger printing asks once for all accounts.
    printers.answer(QStringLiteral("PDF"));
    outputs().printWholeLedger();

    // 現金 and 売上高 have lines; 未使用 (no rows, opening balance 0) is skipped.
    EXPECT_EQ(std::count_if(log->calls.begin(), log->calls.end(),
                            [](const std::string& call) { return call == "print 2 PDF"; }),
              2);
    // One office serves every account.
    EXPECT_EQ(log->started, 1);
    // The total counts all three accounts, the skipped 未使用 included.
    EXPECT_EQ(outputs().progressWindow().total(), 3);
    EXPECT_FALSE(outputs().progressWindow().isVisible());
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{
                                    okMessage("すべて印刷しました。", MessageIcon::information)});
}

TEST_F(ReportOutputsTest, WholeLedgerPrintingEndsBeforeThePrinterDialogWhenThereIsNothing) {
    struct Case {
        const char* name;
        LedgerDocument document;
        ShownMessage told;
    };
    // An empty chart still ends with the all-printed message, while a chart without rows is
    // refused with the error icon; neither asks for a printer.
    const std::vector<Case> cases{
        {"empty chart", LedgerDocument{},
         okMessage("すべて印刷しました。", MessageIcon::information)},
        {"empty journal", LedgerBuilder().account("100", "現金", "資産").build(),
         okMessage("仕訳がないので集計できません", MessageIcon::error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each load, so each case sees only its own document.
        ledgerModel.clear();
        load(ledgerModel, c.document);
        messages.forget();
        outputs().printWholeLedger();
        EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{c.told});
        EXPECT_EQ(printers.timesAsked(), 0);
        EXPECT_EQ(log->started, 0);
    }
}

TEST_F(ReportOutputsTest, WorkbookExportGoesFromTheFileDialogThroughForm13ToTheSavedFile) {
    // The Excel workbook export starts at the file dialog; 保存 there hides it, still loaded, and
    // shows the workbook dialog.
    outputs().exportLedgerWorkbook();
    ASSERT_TRUE(fileDialog.isVisible());
    saveAs("元帳");
    LedgerWorkbookDialog& form = outputs().workbookDialog();
    EXPECT_FALSE(fileDialog.isVisible());
    EXPECT_TRUE(fileDialog.isLoaded());
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("総勘定元帳保存"));
    // The workbook dialog opens on Option8 with its date box holding the clock's date and
    // disabled, and Check1 off.
    EXPECT_TRUE(child<QRadioButton>(form, "Option8")->isChecked());
    EXPECT_EQ(child<QLineEdit>(form, "Text2")->text(), "2005/03/31");
    EXPECT_FALSE(child<QLineEdit>(form, "Text2")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(form, "Check1")->isChecked());

    // A range whose start box holds no date is refused before anything starts.
    child<QRadioButton>(form, "Option7")->setChecked(true);
    child<QLineEdit>(form, "Text2")->setText(QStringLiteral("2004/13/01"));
    press(form, "Command2");
    EXPECT_EQ(messages.shown().back(),
              okMessage("正しい日付を入力してください。", MessageIcon::none));
    // A range after the last row: nothing in it, told with the error icon, the dialog stays.
    child<QLineEdit>(form, "Text2")->setText(QStringLiteral("2004/05/01"));
    child<QLineEdit>(form, "Text1")->setText(QStringLiteral("2004/05/31"));
    press(form, "Command2");
    EXPECT_EQ(messages.shown().back(), okMessage("集計対象がありません。", MessageIcon::error));
    EXPECT_EQ(log->started, 0);
    EXPECT_TRUE(form.isVisible());

    // Option8 with Check1 on exports every account and succeeds.
    child<QRadioButton>(form, "Option8")->setChecked(true);
    child<QCheckBox>(form, "Check1")->setChecked(true);
    messages.forget();
    press(form, "Command2");
    // The recorded calls show an account sheet renamed for 現金 and a link reaching 未使用, so the
    // workbook keeps accounts without rows.
    EXPECT_TRUE(called("rename 2 現金"));
    EXPECT_TRUE(called("link 1 A6 未使用"));
    EXPECT_TRUE(called("save " + path("元帳.xls")));
    EXPECT_EQ(messages.shown(),
              std::vector<ShownMessage>{okMessage(kSaved, MessageIcon::information)});
    EXPECT_FALSE(fileDialog.isLoaded());
    EXPECT_FALSE(form.isVisible());
    // All three accounts are counted as done.
    EXPECT_EQ(outputs().progressWindow().done(), 3);

    // Shown again in the same run, the dialog keeps the last export's settings.
    outputs().exportLedgerWorkbook();
    saveAs("元帳");
    EXPECT_TRUE(child<QCheckBox>(form, "Check1")->isChecked());
    // キャンセル closes both dialogs and starts nothing.
    log->started = 0;
    press(form, "Command1");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(fileDialog.isLoaded());
    EXPECT_EQ(log->started, 0);
}

TEST_F(ReportOutputsTest, AFailedExportPutsForm13BackAndLeavesNoOfficeRunning) {
    // The recording spreadsheet fails at its save call.
    log->failAt = "save";
    outputs().exportLedgerWorkbook();
    saveAs("元帳");
    press(outputs().workbookDialog(), "Command2");

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::error);
    // The failed office is destroyed. The workbook dialog comes back and the file dialog stays
    // loaded, so the user can press Command2 again.
    EXPECT_TRUE(log->destroyed);
    EXPECT_TRUE(outputs().workbookDialog().isVisible());
    EXPECT_TRUE(fileDialog.isLoaded());
    EXPECT_FALSE(outputs().progressWindow().isVisible());
}

TEST_F(ReportOutputsTest, PdfButtonSavesTheWindowsPagesWithNoPrinterAndKeepsTheWindow) {
    struct Case {
        ReportWindow* window;
        const char* suggested;  // the file name the save dialog offers
        const char* answer;     // what the user types
        std::string exported;   // the recorded export
    };
    // A typed name without an extension gets .pdf, and a name ending in .PDF keeps its case. The
    // ledger's recorded export differs from the statements' as listed.
    const std::vector<Case> cases{
        {&income, "損益計算書.pdf", "決算", "pdf 1-1 " + path("決算.pdf")},
        {&balance, "貸借対照表.pdf", "決算.PDF", "pdf 1-1 " + path("決算.PDF")},
        {&trial, "合計残高試算表.pdf", "試算表", "pdf 1-1 " + path("試算表.pdf")},
        {&tax, "消費税集計表.pdf", "消費税", "pdf 1-1 " + path("消費税.pdf")},
        {&ledger, "総勘定元帳_現金.pdf", "元帳.pdf", "pdf 2-2 " + path("元帳.pdf")},
    };
    outputs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggested);
        *log = {};
        messages.forget();
        // The ledger window needs an account to show; the statement windows are shown empty.
        if (c.window == &ledger) {
            ledger.showAccount(QStringLiteral("現金"));
        } else {
            c.window->showEmptied();
        }
        saveFiles.answer(QString::fromStdString(path(c.answer)));
        press(*c.window, "pdfSaveButton");

        EXPECT_EQ(QFileInfo(saveFiles.suggested().back()).fileName(),
                  QString::fromUtf8(c.suggested));
        EXPECT_EQ(saveFiles.captions().back(), QStringLiteral("PDFで保存"));
        EXPECT_TRUE(called(c.exported));
        // The office is quit after each PDF export.
        EXPECT_EQ(log->calls.back(), "quit");
        EXPECT_EQ(messages.shown(),
                  std::vector<ShownMessage>{okMessage(kSaved, MessageIcon::information)});
        EXPECT_TRUE(c.window->isVisible());
    }
    // No case asks for a printer.
    EXPECT_EQ(printers.timesAsked(), 0);
}

TEST_F(ReportOutputsTest, PdfSaveAsksBeforeReplacingAndACancelOrAFailureSavesNothing) {
    outputs();
    income.showEmptied();
    const std::string existing = path("決算.pdf");
    // Puts a file at 決算.pdf so that the next save has something to replace.
    writeTemplateStandIn(existing);

    // A cancelled save dialog: nothing asked, nothing started.
    saveFiles.answer(std::nullopt);
    press(income, "pdfSaveButton");
    // No to the replace question: the file stays as it was.
    saveFiles.answer(QString::fromStdString(existing));
    // With no to the replace question, the only message is the question and no office starts.
    messages.answer(MessageAnswer::no);
    press(income, "pdfSaveButton");
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{question(kReplace, MessageAnswer::no)});
    EXPECT_EQ(log->started, 0);

    // An office that stops answering at the export: told, ended, the window kept for a retry.
    messages.forget();
    log->failAt = "pdf";
    // Typed without an extension, the name becomes 決算.pdf and meets the existing file, so the
    // question comes again before the failing export.
    saveFiles.answer(QString::fromStdString(path("決算")));
    messages.answer(MessageAnswer::yes);
    press(income, "pdfSaveButton");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0], question(kReplace, MessageAnswer::no));
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::error);
    // The failed office is destroyed and the income window stays shown for a retry.
    EXPECT_TRUE(log->destroyed);
    EXPECT_TRUE(income.isVisible());
}

TEST_F(ReportOutputsTest, WorkbookPdfGoesFromTheSaveDialogThroughForm13ToOnePdf) {
    // Taken before any export, so the same dialog can be checked as hidden after a cancelled save.
    LedgerWorkbookDialog& form = outputs().workbookDialog();
    // A cancelled save dialog shows no Form13.
    saveFiles.answer(std::nullopt);
    outputs().exportLedgerWorkbookPdf();
    EXPECT_FALSE(form.isVisible());

    saveFiles.answer(QString::fromStdString(path("元帳")));
    outputs().exportLedgerWorkbookPdf();
    // Unlike the Excel export, the PDF export asks for its file through the save-file chooser, not
    // the file dialog.
    EXPECT_EQ(QFileInfo(saveFiles.suggested().back()).fileName(), QStringLiteral("総勘定元帳.pdf"));
    EXPECT_EQ(saveFiles.captions().back(), QStringLiteral("PDFで保存"));
    ASSERT_TRUE(form.isVisible());
    // The dialog's run button is labelled for PDF on this path.
    EXPECT_EQ(child<QPushButton>(form, "Command2")->text(), QStringLiteral("PDF保存(&S)"));
    EXPECT_FALSE(fileDialog.isVisible());
    press(form, "Command2");
    // Every account's sheet (現金, 売上高, 未使用) behind the index, which stays out.
    EXPECT_TRUE(called("pdf 2-4 " + path("元帳.pdf")));
    EXPECT_FALSE(std::any_of(log->calls.begin(), log->calls.end(), [](const std::string& call) {
        return call.starts_with("save") || call.starts_with("link");
    }));
    EXPECT_EQ(messages.shown(),
              std::vector<ShownMessage>{okMessage(kSaved, MessageIcon::information)});
    EXPECT_FALSE(form.isVisible());

    // Cancelled in Form13, the PDF is forgotten: the next Excel export saves its .xls.
    saveFiles.answer(QString::fromStdString(path("元帳2")));
    outputs().exportLedgerWorkbookPdf();
    press(form, "Command1");
    *log = {};
    outputs().exportLedgerWorkbook();
    saveAs("元帳");
    EXPECT_EQ(child<QPushButton>(form, "Command2")->text(), QStringLiteral("Eｘｃｅｌ保存(&S)"));
    press(form, "Command2");
    EXPECT_TRUE(called("save " + path("元帳.xls")));
    EXPECT_FALSE(called("pdf 2-4 " + path("元帳2.pdf")));
}

}  // namespace
}  // namespace tallyleaf::testing
