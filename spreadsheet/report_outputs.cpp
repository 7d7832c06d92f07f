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
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"
#include "ui/workspace.h"

namespace tallyleaf {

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
    const auto forward = [this](ReportWindow& window, auto output) {
        connect(&window, &ReportWindow::excelPrintRequested, this,
                [this, output] { (this->*output)(SheetOutputMode::printSheet); });
        connect(&window, &ReportWindow::excelSaveRequested, this,
                [this, output] { (this->*output)(SheetOutputMode::chooseFile); });
    };
    forward(windows_.incomeStatement, &ReportOutputs::outputIncomeStatement);
    forward(windows_.balanceSheet, &ReportOutputs::outputBalanceSheet);
    forward(windows_.trialBalance, &ReportOutputs::outputTrialBalance);
    forward(windows_.ledger, &ReportOutputs::outputLedgerSheet);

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
    connect(workbookDialog_.get(), &LedgerWorkbookDialog::cancelled, this,
            [this] { windows_.fileDialog.unload(); });
}

ReportOutputs::~ReportOutputs() = default;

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
            windows_.fileDialog.hideKeepingState();
            workbookDialog_->showForExport();
            return;
    }
}

void ReportOutputs::output(ReportWindow& window, SpreadsheetTarget target, SheetOutputMode mode,
                           const FillMaker& makeFill) {
    QWidget* parent = mode == SheetOutputMode::saveFile
                          ? static_cast<QWidget*>(&windows_.fileDialog)
                          : static_cast<QWidget*>(&window);
    const std::optional<std::string> printer = askForPrinter(services_, parent);
    if (!printer) {
        window.reject();  // unloads the window; a file dialog stays open
        return;
    }
    if (mode == SheetOutputMode::chooseFile) {
        windows_.fileDialog.showFor(target);
        window.hide();  // keeps its lines for the save
        return;
    }
    SheetDestination destination = PrintOn{*printer};
    if (mode == SheetOutputMode::saveFile) {
        destination = SaveTo{windows_.fileDialog.chosenPath().toStdString()};
    }
    // A failure leaves the window and the file dialog as they were, to try again.
    if (!runOneSheet(services_, messageBoxes_, makeFill, destination)) return;
    window.reject();
    if (mode == SheetOutputMode::saveFile) {
        messageBoxes_.tell(window_parts::text(messages::kSpreadsheetSaved),
                           MessageIcon::information);
        windows_.fileDialog.unload();
    }
}

void ReportOutputs::outputIncomeStatement(SheetOutputMode mode) {
    IncomeStatementWindow& window = windows_.incomeStatement;
    output(window, SpreadsheetTarget::incomeStatement, mode, [&](const std::string& folder) {
        return incomeStatementSheetFill({window.frameCaption().toStdString(), window.rows()},
                                        workspace_.document().company.companyName, folder);
    });
}

void ReportOutputs::outputBalanceSheet(SheetOutputMode mode) {
    BalanceSheetWindow& window = windows_.balanceSheet;
    output(window, SpreadsheetTarget::balanceSheet, mode, [&](const std::string& folder) {
        return balanceSheetSheetFill({window.frameCaption().toStdString(), window.rows()},
                                     workspace_.document().company.companyName, folder);
    });
}

void ReportOutputs::outputTrialBalance(SheetOutputMode mode) {
    TrialBalanceWindow& window = windows_.trialBalance;
    output(window, SpreadsheetTarget::trialBalance, mode, [&](const std::string& folder) {
        return trialBalanceSheetFill(window.trialBalance(),
                                     workspace_.document().company.companyName, folder);
    });
}

void ReportOutputs::outputLedgerSheet(SheetOutputMode mode) {
    LedgerWindow& window = windows_.ledger;
    output(window, SpreadsheetTarget::accountLedger, mode, [&](const std::string& folder) {
        return ledgerSheetFill(
            ledgerSheetContent(workspace_.document(), window.accountName().toStdString(),
                               window.lines()),
            folder);
    });
}

void ReportOutputs::sokanjouexcel() {
    windows_.fileDialog.showFor(SpreadsheetTarget::ledgerWorkbook);
}

void ReportOutputs::allinsatsu() { wholeLedger_->allinsatsu(); }

void ReportOutputs::exportLedgerWorkbook(const ReportPeriod& period, bool carryForward) {
    // Every refusal comes before the office starts, with the dialog still open to correct it.
    auto planned = planLedgerWorkbook(workspace_.document(), period, carryForward);
    if (const auto* notice = std::get_if<Notice>(&planned)) {
        messageBoxes_.tell(*notice);
        return;
    }
    const auto& accounts = std::get<std::vector<LedgerSheetContent>>(planned);
    const std::string target = windows_.fileDialog.chosenPath().toStdString();
    const std::string companyName = workspace_.document().company.companyName;
    try {
        runOnLedgerTemplate(
            services_, *progress_, static_cast<int>(accounts.size()),
            [this] { workbookDialog_->hide(); },
            [&](SpreadsheetApplication& application, const std::string& templatePath,
                const ProgressReport& progress) {
                writeLedgerWorkbook(application, templatePath, accounts, companyName, target,
                                    progress);
            });
    } catch (const SpreadsheetError& error) {
        // Back as it was, to try again; a failure before the office started never hid it.
        workbookDialog_->showForExport();
        messageBoxes_.tell(noticeFor(error));
        return;
    }
    windows_.fileDialog.unload();
    messageBoxes_.tell(window_parts::text(messages::kSpreadsheetSaved), MessageIcon::information);
}

}  // namespace tallyleaf
