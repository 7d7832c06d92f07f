/*
 * Connects the report windows, the settings dialog, the spreadsheet file dialog and the ledger
 * workbook dialog to the routines that print a report sheet, save it as a spreadsheet file or
 * export it as a PDF. A single-sheet request goes through output(), which branches on the mode. A
 * file save takes two rounds: first chooseFile shows the file dialog, then its saveRequested
 * signal comes back through fileChosen in saveFile mode. The ledger workbook goes through the
 * workbook dialog instead, and workbookPdf_ holds a path between sokanjoupdf and
 * exportLedgerWorkbook: when set, the export is a PDF at that path; when empty, it is an .xls at
 * the file dialog's chosen path.
 */
#include "spreadsheet/report_outputs.h"

#include <variant>

#include "generalledger/ledger_sheet.h"
#include "generalledger/ledger_template_run.h"
#include "generalledger/ledger_window.h"
#include "generalledger/progress_window.h"
#include "generalledger/report_settings_dialog.h"
#include "generalledger/whole_ledger_print_run.h"
#include "spreadsheet/ledger_workbook.h"
#include "spreadsheet/ledger_workbook_dialog.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/spreadsheet_file_dialog.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "statements/balance_sheet_window.h"
#include "statements/income_statement_window.h"
#include "statements/statement_sheets.h"
#include "statements/trial_balance_sheet.h"
#include "statements/trial_balance_window.h"
#include "ui/message_boxes.h"
#include "ui/save_file_chooser.h"
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"
#include "ui/workspace.h"

namespace tallyleaf {

// Members are built in their declaration order, not this list's order. wholeLedger_ takes the
// member services_ (the parameter has been moved from) and *progress_, so both must be declared
// before it.
ReportOutputs::ReportOutputs(const Workspace& workspace, MessageBoxes& messageBoxes,
                             const Clock& clock, SheetOutputServices services, Windows windows,
                             QWidget* owner)
    : QObject(owner),
      workspace_(workspace),
      messageBoxes_(messageBoxes),
      services_(std::move(services)),
      windows_(windows),
      owner_(owner),
      workbookDialog_(std::make_unique<LedgerWorkbookDialog>(messageBoxes, clock, owner)),
      progress_(std::make_unique<ProgressWindow>(owner)),
      wholeLedger_(std::make_unique<WholeLedgerPrintRun>(workspace, messageBoxes, services_,
                                                         *progress_, owner)) {
    // output is a pointer to one of the output member functions, and each window's three requests
    // call it with a mode; for instance, the income statement's pdfSaveRequested runs
    // outputIncomeStatement(savePdf).
    const auto forward = [this](ReportWindow& window, auto output) {
        connect(&window, &ReportWindow::excelPrintRequested, this,
                [this, output] { (this->*output)(SheetOutputMode::printSheet); });
        connect(&window, &ReportWindow::excelSaveRequested, this,
                [this, output] { (this->*output)(SheetOutputMode::chooseFile); });
        connect(&window, &ReportWindow::pdfSaveRequested, this,
                [this, output] { (this->*output)(SheetOutputMode::savePdf); });
    };
    forward(windows_.incomeStatement, &ReportOutputs::outputIncomeStatement);
    forward(windows_.balanceSheet, &ReportOutputs::outputBalanceSheet);
    forward(windows_.trialBalance, &ReportOutputs::outputTrialBalance);
    forward(windows_.ledger, &ReportOutputs::outputLedgerSheet);

    // A target other than the four reports, such as ledgerWorkbook, matches none of the tests
    // here, so nothing is done for it.
    connect(&windows_.settings, &ReportSettingsDialog::sheetOutputRequested, this,
            [this](SpreadsheetTarget target, SheetOutputMode mode) {
                if (target == SpreadsheetTarget::incomeStatement) outputIncomeStatement(mode);
                if (target == SpreadsheetTarget::balanceSheet) outputBalanceSheet(mode);
                if (target == SpreadsheetTarget::trialBalance) outputTrialBalance(mode);
                if (target == SpreadsheetTarget::accountLedger) outputLedgerSheet(mode);
            });
    connect(&windows_.fileDialog, &SpreadsheetFileDialog::saveRequested, this,
            &ReportOutputs::fileChosen);
    connect(workbookDialog_.get(), &LedgerWorkbookDialog::exportRequested, this,
            &ReportOutputs::exportLedgerWorkbook);
    // Clearing workbookPdf_ on cancel keeps a later .xls export from being written to a PDF path
    // chosen earlier.
    connect(workbookDialog_.get(), &LedgerWorkbookDialog::cancelled, this, [this] {
        windows_.fileDialog.unload();
        workbookPdf_.reset();
    });
}

ReportOutputs::~ReportOutputs() = default;

// Runs when the file dialog's save is confirmed. A report reruns its output in saveFile mode,
// which reads the path the dialog holds; the workbook hands on to the workbook dialog.
void ReportOutputs::fileChosen(SpreadsheetTarget target) {
    switch (target) {
        case SpreadsheetTarget::incomeStatement:
            outputIncomeStatement(SheetOutputMode::saveFile);
            return;
        case SpreadsheetTarget::balanceSheet:
            outputBalanceSheet(SheetOutputMode::saveFile);
            return;
        case SpreadsheetTarget::accountLedger:
            outputLedgerSheet(SheetOutputMode::saveFile);
            return;
        case SpreadsheetTarget::trialBalance:
            outputTrialBalance(SheetOutputMode::saveFile);
            return;
        case SpreadsheetTarget::ledgerWorkbook:
            workbookPdf_.reset();  // the .xls chosen last wins
            // The dialog is hidden, not unloaded, so exportLedgerWorkbook can still read its
            // chosen path.
            windows_.fileDialog.hideKeepingState();
            workbookDialog_->showForExport();
            return;
    }
}

// Asks for a PDF path, starting from the document's current path with pdfName offered, and exports
// the one sheet there; a cancelled chooser ends it without a message.
void ReportOutputs::savePdf(ReportWindow& window, const QString& pdfName,
                            const FillMaker& makeFill) {
    // The window stays open, with its lines, whatever happens: there is no printer to pick and
    // no other dialog to take its place.
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, &window, pdfFiles(),
                       workspace_.document().currentPath(), pdfName);
    if (!path) return;
    // Only a true result from runOneSheet is followed by the saved message.
    if (!runOneSheet(services_, messageBoxes_, makeFill, ExportPdfTo{*path})) return;
    messageBoxes_.tell(window_parts::text(messages::kSpreadsheetSaved), MessageIcon::information);
}

// PDF exports leave at once for savePdf. Printing and saving both ask for a printer first, and a
// save needs a second call in saveFile mode once the file dialog is confirmed.
void ReportOutputs::output(ReportWindow& window, SpreadsheetTarget target, SheetOutputMode mode,
                           const QString& pdfName, const FillMaker& makeFill) {
    if (mode == SheetOutputMode::savePdf) {
        savePdf(window, pdfName, makeFill);
        return;
    }
    // By saveFile time the report window was hidden at the chooseFile step, so the printer chooser
    // is placed over the file dialog instead.
    QWidget* parent = mode == SheetOutputMode::saveFile
                          ? static_cast<QWidget*>(&windows_.fileDialog)
                          : static_cast<QWidget*>(&window);
    const std::optional<std::string> printer = askForPrinter(services_, parent);
    if (!printer) {
        window.reject();  // unloads the window; a file dialog stays open
        return;
    }
    // The printer picked here is not kept: the save continues when fileChosen calls back with
    // saveFile, and the printer is asked for again then.
    if (mode == SheetOutputMode::chooseFile) {
        windows_.fileDialog.showFor(target);
        window.hide();  // keeps its lines for the save
        return;
    }
    // Printing sends the sheet to the chosen printer; a save writes it to the file dialog's path
    // instead.
    SheetDestination destination = PrintOn{*printer};
    if (mode == SheetOutputMode::saveFile) {
        destination = SaveTo{windows_.fileDialog.chosenPath().toStdString()};
    }
    // A failure leaves the window and the file dialog as they were, to try again.
    if (!runOneSheet(services_, messageBoxes_, makeFill, destination)) return;
    // Reached only on success: the window closes, and a save also tells the user and unloads the
    // file dialog, while a print ends without a message.
    window.reject();
    if (mode == SheetOutputMode::saveFile) {
        messageBoxes_.tell(window_parts::text(messages::kSpreadsheetSaved),
                           MessageIcon::information);
        windows_.fileDialog.unload();
    }
}

// The fill maker is called with a folder and reads the window's caption and rows at that moment,
// together with the company's name.
void ReportOutputs::outputIncomeStatement(SheetOutputMode mode) {
    IncomeStatementWindow& window = windows_.incomeStatement;
    output(window, SpreadsheetTarget::incomeStatement, mode,
           window_parts::text(messages::kIncomeStatementPdfName), [&](const std::string& folder) {
               return incomeStatementSheetFill({window.frameCaption().toStdString(), window.rows()},
                                               workspace_.document().company.companyName, folder);
           });
}

void ReportOutputs::outputBalanceSheet(SheetOutputMode mode) {
    BalanceSheetWindow& window = windows_.balanceSheet;
    output(window, SpreadsheetTarget::balanceSheet, mode,
           window_parts::text(messages::kBalanceSheetPdfName), [&](const std::string& folder) {
               return balanceSheetSheetFill({window.frameCaption().toStdString(), window.rows()},
                                            workspace_.document().company.companyName, folder);
           });
}

// Unlike the other reports, the trial balance sheet is built from the window's trialBalance()
// rather than its caption and rows.
void ReportOutputs::outputTrialBalance(SheetOutputMode mode) {
    TrialBalanceWindow& window = windows_.trialBalance;
    output(window, SpreadsheetTarget::trialBalance, mode,
           window_parts::text(messages::kTrialBalancePdfName), [&](const std::string& folder) {
               return trialBalanceSheetFill(window.trialBalance(),
                                            workspace_.document().company.companyName, folder);
           });
}

// For an account named "Cash/Bank", the offered name is the prefix text followed by
// "Cash／Bank.pdf", with the slash turned into U+FF0F.
void ReportOutputs::outputLedgerSheet(SheetOutputMode mode) {
    LedgerWindow& window = windows_.ledger;
    // A slash would make the account's name a folder.
    const QString pdfName = window_parts::text(messages::kLedgerSheetPdfPrefix) +
                            window.accountName().replace(QLatin1Char('/'), QChar(0xFF0F)) +
                            QStringLiteral(".pdf");
    // The ledger sheet is built from the whole document, the account name and the window's lines,
    // rather than from the company name alone.
    output(window, SpreadsheetTarget::accountLedger, mode, pdfName, [&](const std::string& folder) {
        return ledgerSheetFill(
            ledgerSheetContent(workspace_.document(), window.accountName().toStdString(),
                               window.lines()),
            folder);
    });
}

// Only opens the file dialog for the workbook; once a path is confirmed, fileChosen hands over to
// the workbook dialog.
void ReportOutputs::sokanjouexcel() {
    windows_.fileDialog.showFor(SpreadsheetTarget::ledgerWorkbook);
}

// A cancelled chooser returns before workbookPdf_ is touched, so its earlier state stays. A chosen
// path is stored for exportLedgerWorkbook and marks the export as a PDF.
void ReportOutputs::sokanjoupdf() {
    const std::optional<std::string> path = askForSavePath(
        *services_.saveFiles, messageBoxes_, owner_, pdfFiles(),
        workspace_.document().currentPath(), window_parts::text(messages::kLedgerWorkbookPdfName));
    if (!path) return;
    workbookPdf_ = *path;
    workbookDialog_->showForExport(LedgerWorkbookFile::pdf);
}

void ReportOutputs::allinsatsu() { wholeLedger_->allinsatsu(); }

// planLedgerWorkbook either refuses with a Notice or yields a vector of sheet contents; only the
// second reaches the office.
void ReportOutputs::exportLedgerWorkbook(const ReportPeriod& period, bool carryForward) {
    // Every refusal comes before the office starts, with the dialog still open to correct it.
    auto planned = planLedgerWorkbook(workspace_.document(), period, carryForward);
    if (const auto* notice = std::get_if<Notice>(&planned)) {
        messageBoxes_.tell(*notice);
        return;
    }
    const auto& accounts = std::get<std::vector<LedgerSheetContent>>(planned);
    // The PDF path from sokanjoupdf wins when set; otherwise the .xls goes to the path the file
    // dialog kept while hidden.
    const std::string target =
        workbookPdf_ ? *workbookPdf_ : windows_.fileDialog.chosenPath().toStdString();
    const LedgerWorkbookFile file =
        workbookPdf_ ? LedgerWorkbookFile::pdf : LedgerWorkbookFile::xls;
    const std::string companyName = workspace_.document().company.companyName;
    try {
        // runOnLedgerTemplate gets the sheet count for the progress window, a step that hides the
        // workbook dialog, and the work that writes the accounts into the template and stores the
        // result at target.
        runOnLedgerTemplate(
            services_, *progress_, static_cast<int>(accounts.size()),
            [this] { workbookDialog_->hide(); },
            [&](SpreadsheetApplication& application, const std::string& templatePath,
                const ProgressReport& progress) {
                writeLedgerWorkbook(application, templatePath, accounts, companyName, target,
                                    progress, file);
            });
    } catch (const SpreadsheetError& error) {
        // Back as it was, to try again; a failure before the office started never hid it.
        workbookDialog_->showForExport(file);
        messageBoxes_.tell(noticeFor(error));
        return;
    }
    // Success clears whichever route began the export: the PDF path, or the file dialog kept for
    // the .xls.
    if (workbookPdf_) {
        workbookPdf_.reset();
    } else {
        windows_.fileDialog.unload();
    }
    messageBoxes_.tell(window_parts::text(messages::kSpreadsheetSaved), MessageIcon::information);
}

}  // namespace tallyleaf
