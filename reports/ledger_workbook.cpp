#include "reports/ledger_workbook.h"

#include <algorithm>

#include "generalledger/journal_index.h"
#include "spreadsheet/sheet_names.h"
#include "spreadsheet/spreadsheet_error.h"

namespace tallyleaf {
namespace {

constexpr int kIndexSheet = 1;
constexpr int kFirstLinkRow = 4;

Notice exportNotice(const LedgerFailure& failure) {
    // The export says that nothing is in the range with the error icon.
    if (failure.kind == LedgerFailure::Kind::nothingInRange) {
        return {failure.notice.text, NoticeIcon::error};
    }
    return failure.notice;
}

// The names of the template's sheets that stay as they are: all but the ledger sheet.
std::vector<std::string> keptSheetNames(SpreadsheetApplication& application) {
    std::vector<std::string> names;
    for (int sheet = 1, count = application.sheetCount(); sheet <= count; ++sheet) {
        if (sheet != kLedgerSheet) names.push_back(application.sheetName(sheet));
    }
    return names;
}

}  // namespace

std::variant<std::vector<LedgerSheetContent>, Notice> planLedgerWorkbook(
    const LedgerDocument& document, const ReportPeriod& period, bool carryForward) {
    std::vector<LedgerSheetContent> accounts;
    if (document.accounts().empty()) return accounts;
    const JournalIndex index(document);
    // The period's own failures come first, in the order the reports find them.
    if (auto resolved = resolvePeriod(document, index.dates(), period);
        auto* failure = std::get_if<LedgerFailure>(&resolved)) {
        return exportNotice(*failure);
    }
    accounts.reserve(document.accounts().size());
    for (const AccountRow& account : document.accounts()) {
        auto lines = buildAccountLedger(document, index, account.name, period, carryForward,
                                        UnnamedAccount::firstJournalMonth);
        if (auto* failure = std::get_if<LedgerFailure>(&lines)) return exportNotice(*failure);
        LedgerSheetContent content = ledgerSheetContent(
            document, account.name, std::get<std::vector<LedgerLine>>(std::move(lines)));
        // Found before anything is written: an .xls sheet would silently lose the rest.
        if (content.lastRow() > kXlsMaxRows) {
            return noticeFor(SpreadsheetError(SpreadsheetFailure::accountTooLong, account.name,
                                              std::to_string(content.lastRow())));
        }
        accounts.push_back(std::move(content));
    }
    return accounts;
}

void writeLedgerWorkbook(SpreadsheetApplication& application, const std::string& templatePath,
                         const std::vector<LedgerSheetContent>& accounts,
                         const std::string& companyName, const std::string& targetPath,
                         const ProgressReport& progress, LedgerWorkbookFile file) {
    application.openTemplate(templatePath);
    std::vector<std::string> wanted;
    wanted.reserve(accounts.size());
    for (const LedgerSheetContent& account : accounts) wanted.push_back(account.accountName);
    const std::vector<std::string> names = sheetNamesFor(wanted, keptSheetNames(application));
    // Formatted once, before the first copy: every account's sheet is a copy of it. A sheet
    // whose lines need fewer rows carries the formats below them unseen.
    if (!accounts.empty()) formatLedgerSheet(application, kLedgerSheet, kXlsMaxRows);

    for (std::size_t k = 0; k < accounts.size(); ++k) {
        const int sheet = kLedgerSheet + static_cast<int>(k);
        // Named while still blank, so that the blank copy takes a name derived from this one
        // and no later account's name is ever held by another sheet.
        application.renameSheet(sheet, names[k]);
        if (k + 1 < accounts.size()) application.copySheetAfterItself(sheet);
        writeLedgerSheet(application, sheet, accounts[k]);
        if (progress) progress(static_cast<int>(k) + 1);
    }

    if (file == LedgerWorkbookFile::pdf) {
        // With no account the blank ledger sheet stands alone, as an empty ledger prints.
        const int lastAccountSheet =
            kLedgerSheet + std::max(static_cast<int>(accounts.size()), 1) - 1;
        application.exportPdf(kLedgerSheet, lastAccountSheet, targetPath);
        application.quit();
        return;
    }
    const int sheets = application.sheetCount();
    for (int sheet = 2; sheet <= sheets; ++sheet) {
        const auto k = static_cast<std::size_t>(sheet - kLedgerSheet);
        const std::string name = k < names.size() ? names[k] : application.sheetName(sheet);
        application.linkToSheet(kIndexSheet, kFirstLinkRow + sheet - 2, 1, name);
    }
    CellBlock company(1, 1);
    company.at(0, 0) = companyName;
    application.writeValues(kIndexSheet, 1, 1, company);
    application.saveAs(targetPath);
    application.quit();
}

}  // namespace tallyleaf
