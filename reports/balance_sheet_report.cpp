// The balance sheet (貸借対照表).
#include "reports/report_entries.h"

#include <utility>

#include "ledger/csv_writer.h"
#include "reports/report_results.h"
#include "reports/statement_sheets.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// Only the request's period is used. The outcome of computeBalanceSheet goes through
// fromComputation, which makes it the ReportResult that the entry's compute slot returns.
ReportResult computeBalanceSheetReport(const LedgerDocument& document,
                                       const ReportRequest& request) {
    return fromComputation(computeBalanceSheet(document, request.period));
}

WindowRows balanceSheetRows(const ComputedReport& report) {
    const auto& sheet = std::get<BalanceSheet>(report);
    // Six columns in the order of BalanceSheetRow's six fields; 項目 heads both the section and the
    // group column. The as-of caption fills the fourth member.
    WindowRows shown{{{"項目", CellAlignment::left},
                      {"項目", CellAlignment::left},
                      {"項目2", CellAlignment::left},
                      {"科目", CellAlignment::left},
                      {"金額", CellAlignment::right},
                      {"合計", CellAlignment::right}},
                     {},
                     {},
                     sheet.asOfCaption,
                     {}};
    for (const BalanceSheetRow& row : sheet.rows) {
        shown.rows.push_back(
            {row.section, row.group, row.subgroup, row.account, row.amount, row.total});
    }
    // Keeps one emphasis flag per row, all false: no balance sheet row is emphasised.
    shown.emphasised.assign(shown.rows.size(), false);
    return shown;
}

void balanceSheetCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                     std::ostream& out, std::ostream& /*warnings*/) {
    const auto& sheet = std::get<BalanceSheet>(report);
    // The caption comes first as a one-cell row, then the rows in the window's six-field order.
    // The document and warnings stream are not used.
    writeCsvRow(out, {sheet.asOfCaption});
    for (const BalanceSheetRow& row : sheet.rows) {
        writeCsvRow(out,
                    {row.section, row.group, row.subgroup, row.account, row.amount, row.total});
    }
}

// The company name is taken from the document; the figures come from the computed sheet.
SheetFill balanceSheetFill(const ComputedReport& report, const LedgerDocument& document,
                           const std::string& templateDirectory) {
    return balanceSheetSheetFill(std::get<BalanceSheet>(report), document.company.companyName,
                                 templateDirectory);
}

}  // namespace

ReportEntry balanceSheetReport() {
    // The slots are, in order: kind, title, a true flag, template, PDF name, and two nulls where
    // the search entry puts its XLS and CSV names. Then come compute, window rows, CSV, sheet
    // fill, and a final null.
    return {ReportKind::balanceSheet,
            "貸借対照表",
            true,
            kBalanceSheetTemplate,
            messages::kBalanceSheetPdfName,
            nullptr,
            nullptr,
            computeBalanceSheetReport,
            balanceSheetRows,
            balanceSheetCsv,
            balanceSheetFill,
            nullptr};
}

}  // namespace tallyleaf
