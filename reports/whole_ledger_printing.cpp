/*
 * Builds the ledger content of every account and prints it through one spreadsheet run.
 * wholeLedgerSheets builds each account's lines over the whole period with carry-forward on and
 * stops at the first failure. printWholeLedger then refills one sheet of the opened template per
 * account, prints only those whose first line row has a value in column 7, and clears the line
 * rows before the next account.
 */
#include "reports/whole_ledger_printing.h"

#include "generalledger/journal_index.h"

namespace tallyleaf {
namespace {

bool isEmpty(const CellValue& value) {
    // Only an empty string counts as empty; a number, even 0, does not.
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr && text->empty();
}

}  // namespace

std::variant<std::vector<LedgerSheetContent>, LedgerFailure> wholeLedgerSheets(
    const LedgerDocument& document) {
    std::vector<LedgerSheetContent> accounts;
    // An empty chart returns an empty list before any journal index is built.
    if (document.accounts().empty()) return accounts;
    const JournalIndex index(document);
    accounts.reserve(document.accounts().size());
    for (const AccountRow& account : document.accounts()) {
        auto lines = buildAccountLedger(document, index, account.name, ReportPeriod{},
                                        /*carryForward=*/true);
        // One failing account abandons the whole list; nothing is printed.
        if (auto* failure = std::get_if<LedgerFailure>(&lines)) return std::move(*failure);
        accounts.push_back(ledgerSheetContent(document, account.name,
                                              std::get<std::vector<LedgerLine>>(std::move(lines))));
    }
    return accounts;
}

int printWholeLedger(SpreadsheetApplication& application, const std::string& templatePath,
                     const std::vector<LedgerSheetContent>& accounts,
                     const std::string& printerName, const ProgressReport& progress) {
    application.openTemplate(templatePath);
    int printed = 0;
    int done = 0;
    for (const LedgerSheetContent& account : accounts) {
        fillLedgerSheet(application, kLedgerSheet, account);
        if (!isEmpty(application.readValue(kLedgerSheet, kLedgerFirstRow, 7))) {
            application.print(kLedgerSheet, printerName);
            ++printed;
        }
        // The header cells are written anew for the next account; the lines must go.
        application.deleteRowsFrom(kLedgerSheet, kLedgerFirstRow);
        // done counts every account, printed or not, so progress reaches accounts.size().
        if (progress) progress(++done);
    }
    application.quit();
    return printed;
}

}  // namespace tallyleaf
