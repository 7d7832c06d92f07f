/*
 * Prints every account's ledger in one run. It plans the sheets from the document first, returning
 * with a notice on failure or with the all-printed message when there are no accounts. It then
 * asks for a printer and prints on the ledger template while the progress window counts the
 * accounts.
 */
#include "windows/reports/whole_ledger_print_run.h"

#include "generalledger/general_ledger_messages.h"
#include "reports/whole_ledger_printing.h"
#include "spreadsheet/spreadsheet_error.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/sheet_output_steps.h"
#include "ui/window_parts.h"
#include "windows/reports/ledger_template_run.h"

namespace tallyleaf {

WholeLedgerPrintRun::WholeLedgerPrintRun(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                                         SheetOutputServices services, ProgressWindow& progress,
                                         QWidget* owner)
    : ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      services_(std::move(services)),
      progress_(progress),
      owner_(owner) {}

void WholeLedgerPrintRun::printWholeLedger() {
    const auto allPrinted = [this] {
        messageBoxes_.tell(text(messages::kAllPrinted), MessageIcon::information);
    };
    // Computed before anything is asked or started: the lines are a copy that the run reads
    // on its own thread, and an empty journal is found before the printer dialog.
    auto planned = wholeLedgerSheets(ledgerModel_.document());
    // A planning failure is told and ends the run before any dialog appears.
    if (const auto* failure = std::get_if<LedgerFailure>(&planned)) {
        messageBoxes_.tell(failure->notice);
        return;
    }
    const auto& accounts = std::get<std::vector<LedgerSheetContent>>(planned);
    // With no accounts nothing is printed, yet the user still sees the all-printed message.
    if (accounts.empty()) {
        allPrinted();
        return;
    }
    // A cancelled printer dialog yields no value and ends the run without a message.
    const std::optional<std::string> printer = askForPrinter(services_, owner_);
    if (!printer) return;

    try {
        // The progress total is the number of accounts; the callback prints them all on the chosen
        // printer.
        runOnLedgerTemplate(services_, progress_, static_cast<int>(accounts.size()), {},
                            [&](SpreadsheetApplication& application,
                                const std::string& templatePath, const ProgressReport& progress) {
                                tallyleaf::printWholeLedger(application, templatePath, accounts,
                                                            *printer, progress);
                            });
    } catch (const SpreadsheetError& error) {
        messageBoxes_.tell(noticeFor(error));
        return;
    }
    allPrinted();
}

}  // namespace tallyleaf
