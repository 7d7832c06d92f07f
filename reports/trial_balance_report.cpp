// The trial balance (合計残高試算表): its computation's result as the window lists it, as CSV
// with the reasons of a difference on the warnings, and on "shisanhyo.xls".
#include "reports/report_entries.h"

#include <utility>

#include "ledger/csv_writer.h"
#include "reports/report_results.h"
#include "reports/trial_balance_sheet.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// Only the request's period reaches the computation; the computation's outcome is wrapped as the
// common report result.
ReportResult computeTrialBalanceReport(const LedgerDocument& document,
                                       const ReportRequest& request) {
    return fromComputation(computeTrialBalance(document, request.period));
}

WindowRows trialBalanceRows(const ComputedReport& report) {
    // std::get throws std::bad_variant_access if the computed report holds any other alternative.
    const auto& balance = std::get<TrialBalance>(report);
    // The rows and their emphasis flags start empty and are filled in step by the loop below; the
    // imbalance messages travel with the rows.
    WindowRows shown{{{"区分", CellAlignment::left},
                      {"科目", CellAlignment::left},
                      {"借方合計", CellAlignment::right},
                      {"貸方合計", CellAlignment::right},
                      {"借方残高", CellAlignment::right},
                      {"貸方残高", CellAlignment::right}},
                     {},
                     {},
                     balance.periodCaption,
                     imbalanceMessages(balance.check)};
    for (const TrialBalanceRow& row : balance.rows) {
        shown.rows.push_back({row.section, row.account, row.debitTotal, row.creditTotal,
                              row.debitBalance, row.creditBalance});
        // One flag per row, kept parallel to rows: every line that is not a plain account line
        // (headings, class totals, the grand total) is emphasised.
        shown.emphasised.push_back(row.line != TrialBalanceLine::account);
    }
    return shown;
}

// The class headings have no line of their own: each line names its class, the grand total 合計.
void trialBalanceCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                     std::ostream& out, std::ostream& warnings) {
    const auto& balance = std::get<TrialBalance>(report);
    writeCsvRow(out, {balance.periodCaption});
    // Carries the last heading's class onto the lines after it: a heading with section "X" is
    // skipped, and the account and total lines that follow it are written with "X" in the first
    // field. A line before any heading gets an empty first field.
    std::string section;
    for (const TrialBalanceRow& row : balance.rows) {
        if (row.line == TrialBalanceLine::heading) {
            section = row.section;
            continue;
        }
        writeCsvRow(out,
                    {row.line == TrialBalanceLine::grandTotal ? row.section : section, row.account,
                     row.debitTotal, row.creditTotal, row.debitBalance, row.creditBalance});
    }
    // The reasons go to the separate warnings stream, one per line, so the CSV itself holds only
    // the caption and the table.
    for (const std::string& line : imbalanceMessages(balance.check)) warnings << line << '\n';
}

SheetFill trialBalanceFill(const ComputedReport& report, const LedgerDocument& document,
                           const std::string& templateDirectory) {
    // The company name comes from the document, which the CSV writer above does not read.
    return trialBalanceSheetFill(std::get<TrialBalance>(report), document.company.companyName,
                                 templateDirectory);
}

}  // namespace

ReportEntry trialBalanceReport() {
    // The positional fields pair the title, the template and the PDF name with the four functions
    // above; the nullptr slots are left unset for this report.
    return {ReportKind::trialBalance,
            "合計残高試算表",
            true,
            kTrialBalanceTemplate,
            messages::kTrialBalancePdfName,
            nullptr,
            nullptr,
            computeTrialBalanceReport,
            trialBalanceRows,
            trialBalanceCsv,
            trialBalanceFill,
            nullptr};
}

}  // namespace tallyleaf
