#include "reports/report_catalogue.h"

#include <array>

#include "reports/report_entries.h"

namespace tallyleaf {
namespace {

// The catalogue, in ReportKind's order; made on first use, from the entries' own files.
const std::array<ReportEntry, 9>& catalogue() {
    static const std::array<ReportEntry, 9> entries{
        generalLedgerReport(), incomeStatementReport(), balanceSheetReport(),
        trialBalanceReport(),  journalReport(),         searchResultReport(),
        changeHistoryReport(), ledgerWorkbookReport(),  consumptionTaxReport(),
    };
    return entries;
}

}  // namespace

std::string ReportEntry::pdfNameFor(const ComputedReport& report) const {
    const auto* ledger = std::get_if<AccountLedgerReport>(&report);
    if (ledger == nullptr) return pdfName;
    // A slash would make the account's name a folder: it becomes a full-width one.
    std::string name = pdfName;
    for (const char c : ledger->accountName) {
        if (c == '/') {
            name += "\xEF\xBC\x8F";
        } else {
            name += c;
        }
    }
    return name + ".pdf";
}

std::span<const ReportEntry> reportCatalogue() { return catalogue(); }

const ReportEntry& reportEntry(ReportKind kind) {
    return catalogue()[static_cast<std::size_t>(kind)];
}

const ReportEntry* findReportByTitle(std::string_view title) {
    for (const ReportEntry& entry : catalogue()) {
        if (entry.title == title) return &entry;
    }
    return nullptr;
}

std::vector<std::string> settingsReportTitles() {
    std::vector<std::string> titles;
    for (const ReportEntry& entry : catalogue()) {
        if (entry.listedInSettings) titles.emplace_back(entry.title);
    }
    return titles;
}

}  // namespace tallyleaf
