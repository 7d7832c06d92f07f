/*
 * Dispatches the tool's reports. The table maps commands to catalogue kinds. computeReport runs a
 * kind's compute after the checks the dialogs make, and writeCatalogueReport hands the result to
 * that kind's CSV writer. The balance and account-list reports are written here directly.
 */
#include "cli/reports.h"

#include <array>
#include <utility>

#include "cli/csv_writer.h"
#include "cli/search_report.h"
#include "generalledger/account_balance.h"
#include "generalledger/general_ledger_messages.h"
#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"

namespace tallyleaf::cli {
namespace {

struct CatalogueCommand {
    CommandKind command;
    ReportKind report;
};

// Commands absent from this table, such as balance and accounts, get no catalogue kind and are
// handled by the caller.
constexpr std::array<CatalogueCommand, 8> kCatalogueCommands{{
    {CommandKind::ledger, ReportKind::generalLedger},
    {CommandKind::pl, ReportKind::incomeStatement},
    {CommandKind::bs, ReportKind::balanceSheet},
    {CommandKind::tb, ReportKind::trialBalance},
    {CommandKind::journal, ReportKind::journal},
    {CommandKind::search, ReportKind::searchResult},
    {CommandKind::workbook, ReportKind::ledgerWorkbook},
    {CommandKind::tax, ReportKind::consumptionTax},
}};

}  // namespace

// A linear scan, since the table is small; the first matching entry wins.
std::optional<ReportKind> catalogueReportOf(CommandKind command) {
    for (const CatalogueCommand& entry : kCatalogueCommands) {
        if (entry.command == command) return entry.report;
    }
    return std::nullopt;
}

std::variant<ComputedReport, Notice> computeReport(const LedgerDocument& document,
                                                   const Command& command, ReportKind kind) {
    // The settings dialog lists only the chart's names and refuses any other before it runs.
    if (kind == ReportKind::generalLedger &&
        document.findAccountByName(command.account) == nullptr) {
        return Notice{command.account + messages::kNotListed, NoticeIcon::error};
    }
    // The positions start empty and are filled only for a search.
    ReportRequest request{command.period, command.account, command.carryForward, {}};
    if (kind == ReportKind::searchResult) request.positions = searchPositions(document, command);
    auto result = reportEntry(kind).compute(document, request);
    // A refusal gives only its notice to the caller; everything else is the computed report.
    if (auto* refusal = std::get_if<ReportRefusal>(&result)) return std::move(refusal->notice);
    return std::get<ComputedReport>(std::move(result));
}

ReportFailure writeCatalogueReport(const LedgerDocument& document, const Command& command,
                                   ReportKind kind, std::ostream& out, std::ostream& warnings) {
    const auto result = computeReport(document, command, kind);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    // Rows are written only once the computation succeeded; any failure above returns before
    // touching `out`.
    reportEntry(kind).writeCsv(std::get<ComputedReport>(result), document, out, warnings);
    return std::nullopt;
}

ReportFailure writeBalanceReport(const LedgerDocument& document, const Command& command,
                                 std::ostream& out) {
    // The account is checked against the chart before the date is parsed, so an unknown name is
    // reported first.
    if (document.findAccountByName(command.account) == nullptr) {
        return Notice{command.account + messages::kNotInChart, NoticeIcon::error};
    }
    const auto date = parseDateText(command.date);
    if (!date) return Notice{messages::kNotADate};
    const auto result = computeAccountBalance(document, command.account, *date);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    // The answer is one row holding a single field, the balance as formatAmount writes it.
    writeCsvRow(out, {formatAmount(std::get<CurrencyValue>(result))});
    return std::nullopt;
}

void writeAccountsReport(const LedgerDocument& document, std::ostream& out) {
    // One row per chart account, in the chart's own order, with the opening balance as stored
    // text.
    for (const AccountRow& account : document.accounts()) {
        writeCsvRow(out, {account.code, account.name, account.class1, account.class2,
                          account.class3, account.openingBalance});
    }
}

}  // namespace tallyleaf::cli
