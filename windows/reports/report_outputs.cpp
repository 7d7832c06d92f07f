/*
 * Routes every spreadsheet output request to one of three paths: one sheet for a report window
 * (printed, saved through the file dialog, or saved as a PDF), the ledger workbook export, and
 * whole-ledger printing, which it hands to WholeLedgerPrintRun. Saving a window's report takes two
 * stages. chooseFile asks for a printer, opens the file dialog and hides the window; the dialog's
 * saveRequested then comes back through fileChosen as saveFile. During the workbook export,
 * workbookPdf_ is set for a PDF and empty for an .xls, and that picks both the target path and the
 * file type.
 */
#include "windows/reports/report_outputs.h"

#include <variant>

#include "reports/ledger_workbook.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/report_window.h"
#include "ui/save_file_chooser.h"
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"
#include "windows/files/spreadsheet_file_dialog.h"
#include "windows/reports/ledger_template_run.h"
#include "windows/reports/ledger_workbook_dialog.h"
#include "windows/reports/progress_window.h"
#include "windows/reports/report_settings_dialog.h"
#include "windows/reports/whole_ledger_print_run.h"

namespace tallyleaf {
namespace {

// The reports shown in a window that these outputs print and save, and the file dialog's name
// for each.
struct WindowOutput {
    ReportKind kind;
    SpreadsheetTarget target;
};

// output looks a kind up here and fileChosen a target; a kind or target not in the table is
// ignored. Each kind and each target appears once.
constexpr WindowOutput kWindowOutputs[] = {
    {ReportKind::incomeStatement, SpreadsheetTarget::incomeStatement},
    {ReportKind::balanceSheet, SpreadsheetTarget::balanceSheet},
    {ReportKind::generalLedger, SpreadsheetTarget::accountLedger},
    {ReportKind::trialBalance, SpreadsheetTarget::trialBalance},
    {ReportKind::consumptionTax, SpreadsheetTarget::consumptionTax},
};

}  // namespace

ReportOutputs::ReportOutputs(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                             const Clock& clock, SheetOutputServices services, Windows windows,
                             QWidget* owner)
    : QObject(owner),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      services_(std::move(services)),
      windows_(windows),
      owner_(owner),
      workbookDialog_(std::make_unique<LedgerWorkbookDialog>(messageBoxes, clock, owner)),
      progress_(std::make_unique<ProgressWindow>(owner)),
      wholeLedger_(std::make_unique<WholeLedgerPrintRun>(ledgerModel, messageBoxes, services_,
                                                         *progress_, owner)) {
    // Connects the print, save and PDF requests of each window in the table to output, with the
    // matching mode.
    for (const WindowOutput& shown : kWindowOutputs) {
        const ReportKind kind = shown.kind;
        ReportWindow* window = windows_.reports.windowFor(kind);
        connect(window, &ReportWindow::excelPrintRequested, this,
                [this, kind] { output(kind, SheetOutputMode::printSheet); });
        connect(window, &ReportWindow::excelSaveRequested, this,
                [this, kind] { output(kind, SheetOutputMode::chooseFile); });
        connect(window, &ReportWindow::pdfSaveRequested, this,
                [this, kind] { output(kind, SheetOutputMode::savePdf); });
    }
    // OutputMode::print prints; any other mode starts the two-stage save through the file dialog.
    connect(&windows_.settings, &ReportSettingsDialog::sheetOutputRequested, this,
            [this](ReportKind kind, OutputMode mode) {
                output(kind, mode == OutputMode::print ? SheetOutputMode::printSheet
                                                       : SheetOutputMode::chooseFile);
            });
    connect(&windows_.fileDialog, &SpreadsheetFileDialog::saveRequested, this,
            &ReportOutputs::fileChosen);
    connect(workbookDialog_.get(), &LedgerWorkbookDialog::exportRequested, this,
            &ReportOutputs::runWorkbookExport);
    // Cancelling Form13 drops the whole workbook export: the file dialog unloads and any PDF path
    // chosen for it is forgotten.
    connect(workbookDialog_.get(), &LedgerWorkbookDialog::cancelled, this, [this] {
        windows_.fileDialog.unload();
        workbookPdf_.reset();
    });
}

ReportOutputs::~ReportOutputs() = default;

void ReportOutputs::fileChosen(SpreadsheetTarget target) {
    // The file dialog is hidden with its state kept, since runWorkbookExport reads its chosen path
    // later; Form13 opens for an .xls.
    if (target == SpreadsheetTarget::ledgerWorkbook) {
        workbookPdf_.reset();  // the .xls chosen last wins
        windows_.fileDialog.hideKeepingState();
        workbookDialog_->showForExport();
        return;
    }
    for (const WindowOutput& shown : kWindowOutputs) {
        // Targets are unique in the table, so at most one output runs.
        if (shown.target == target) output(shown.kind, SheetOutputMode::saveFile);
    }
}

void ReportOutputs::savePdf(ReportWindow& window, const QString& pdfName,
                            const FillMaker& makeFill) {
    // The window stays open, with its lines, whatever happens: there is no printer to pick and
    // no other dialog to take its place.
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, &window, pdfFiles(),
                       ledgerModel_.document().currentPath(), pdfName);
    if (!path) return;
    if (!runOneSheet(services_, messageBoxes_, makeFill, ExportPdfTo{*path})) return;
    messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

void ReportOutputs::output(ReportKind kind, SheetOutputMode mode) {
    const WindowOutput* shown = nullptr;
    // The loop keeps the last match, and since kinds are unique that is the only one.
    for (const WindowOutput& candidate : kWindowOutputs) {
        if (candidate.kind == kind) shown = &candidate;
    }
    if (shown == nullptr) return;
    ReportWindow& window = *windows_.reports.windowFor(kind);
    const SpreadsheetTarget target = shown->target;
    const ReportEntry& entry = reportEntry(kind);
    // makeFill reads window.report() when it is called, not now, so it sees the report the window
    // holds during the run.
    const FillMaker makeFill = [&](const std::string& folder) {
        return entry.fill(window.report(), ledgerModel_.document(), folder);
    };
    if (mode == SheetOutputMode::savePdf) {
        savePdf(window, QString::fromStdString(entry.pdfNameFor(window.report())), makeFill);
        return;
    }
    // On the second stage of a save, the printer dialog sits over the file dialog; otherwise it
    // sits over the report window.
    QWidget* parent = mode == SheetOutputMode::saveFile
                          ? static_cast<QWidget*>(&windows_.fileDialog)
                          : static_cast<QWidget*>(&window);
    // Every mode but PDF asks for a printer, including both save stages; only printSheet uses the
    // printer chosen.
    const std::optional<std::string> printer = askForPrinter(services_, parent);
    if (!printer) {
        window.reject();  // unloads the window; a file dialog stays open
        return;
    }
    if (mode == SheetOutputMode::chooseFile) {
        // The file dialog's saveRequested later reaches fileChosen, which calls output again with
        // saveFile for this kind.
        windows_.fileDialog.showFor(target);
        window.hide();  // keeps its lines for the save
        return;
    }
    SheetDestination destination = PrintOn{*printer};
    if (mode == SheetOutputMode::saveFile) {
        // The path is read from the file dialog, which still holds the choice that led to
        // fileChosen.
        destination = SaveTo{windows_.fileDialog.chosenPath().toStdString()};
    }
    // A failure leaves the window and the file dialog as they were, to try again.
    if (!runOneSheet(services_, messageBoxes_, makeFill, destination)) return;
    // On success the report window closes; for a save, the notice follows and the file dialog
    // unloads.
    window.reject();
    if (mode == SheetOutputMode::saveFile) {
        messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
        windows_.fileDialog.unload();
    }
}

void ReportOutputs::exportLedgerWorkbook() {
    // The chosen path comes back through fileChosen with ledgerWorkbook, which opens Form13.
    windows_.fileDialog.showFor(SpreadsheetTarget::ledgerWorkbook);
}

void ReportOutputs::exportLedgerWorkbookPdf() {
    const std::optional<std::string> path =
        askForSavePath(*services_.saveFiles, messageBoxes_, owner_, pdfFiles(),
                       ledgerModel_.document().currentPath(),
                       text(reportEntry(ReportKind::ledgerWorkbook).pdfName));
    if (!path) return;
    // Set before Form13 shows, so runWorkbookExport writes a PDF to this path instead of reading
    // the file dialog.
    workbookPdf_ = *path;
    workbookDialog_->showForExport(LedgerWorkbookFile::pdf);
}

void ReportOutputs::printWholeLedger() { wholeLedger_->printWholeLedger(); }

void ReportOutputs::runWorkbookExport(const ReportPeriod& period, bool carryForward) {
    // Every refusal comes before the office starts, with the dialog still open to correct it.
    const ReportEntry& workbook = reportEntry(ReportKind::ledgerWorkbook);
    const ReportResult planned =
        workbook.compute(ledgerModel_.document(), ReportRequest{period, {}, carryForward, {}});
    if (const auto* refusal = std::get_if<ReportRefusal>(&planned)) {
        messageBoxes_.tell(refusal->notice);
        return;
    }
    const ComputedReport& report = std::get<ComputedReport>(planned);
    // The account count becomes the progress window's total; zero accounts still show a one-step
    // empty bar.
    const auto accounts = std::get<LedgerWorkbookReport>(report).accounts.size();
    const std::string target =
        workbookPdf_ ? *workbookPdf_ : windows_.fileDialog.chosenPath().toStdString();
    const LedgerWorkbookFile file =
        workbookPdf_ ? LedgerWorkbookFile::pdf : LedgerWorkbookFile::xls;
    try {
        runOnLedgerTemplate(
            services_, *progress_, static_cast<int>(accounts), [this] { workbookDialog_->hide(); },
            [&](SpreadsheetApplication& application, const std::string& templatePath,
                const ProgressReport& progress) {
                workbook.writeWorkbook(application, templatePath, report, ledgerModel_.document(),
                                       target, progress, file == LedgerWorkbookFile::pdf);
            });
    } catch (const SpreadsheetError& error) {
        // Back as it was, to try again; a failure before the office started never hid it.
        workbookDialog_->showForExport(file);
        messageBoxes_.tell(noticeFor(error));
        return;
    }
    // Each run clears only the state it used: a PDF run forgets its path, and an .xls run unloads
    // the file dialog.
    if (workbookPdf_) {
        workbookPdf_.reset();
    } else {
        windows_.fileDialog.unload();
    }
    messageBoxes_.tell(text(messages::kSpreadsheetSaved), MessageIcon::information);
}

}  // namespace tallyleaf
