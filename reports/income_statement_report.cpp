// The income statement (損益計算書).
#include "reports/report_entries.h"

#include <utility>

#include "ledger/csv_writer.h"
#include "reports/report_results.h"
#include "reports/statement_sheets.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// Only the request's period reaches computeIncomeStatement. fromComputation turns its outcome into
// the entry's ReportResult.
ReportResult computeIncomeStatementReport(const LedgerDocument& document,
                                          const ReportRequest& request) {
    return fromComputation(computeIncomeStatement(document, request.period));
}

WindowRows incomeStatementRows(const ComputedReport& report) {
    const auto& statement = std::get<IncomeStatement>(report);
    // Four columns in the order of IncomeStatementRow's four fields. The period caption fills the
    // fourth member.
    WindowRows shown{{{"項目", CellAlignment::left},
                      {"科目", CellAlignment::left},
                      {"金額", CellAlignment::right},
                      {"合計", CellAlignment::right}},
                     {},
                     {},
                     statement.periodCaption,
                     {}};
    for (const IncomeStatementRow& row : statement.rows) {
        shown.rows.push_back({row.heading, row.account, row.amount, row.total});
    }
    // One emphasis flag per row, all false.
    shown.emphasised.assign(shown.rows.size(), false);
    return shown;
}

void incomeStatementCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                        std::ostream& out, std::ostream& /*warnings*/) {
    const auto& statement = std::get<IncomeStatement>(report);
    // The period caption comes first as a one-cell row, then each row in the window's column
    // order. The document and warnings stream are not used.
    writeCsvRow(out, {statement.periodCaption});
    for (const IncomeStatementRow& row : statement.rows) {
        writeCsvRow(out, {row.heading, row.account, row.amount, row.total});
    }
}

SheetFill incomeStatementFill(const ComputedReport& report, const LedgerDocument& document,
                              const std::string& templateDirectory) {
    // The company name comes from the document; the figures come from the computed statement.
    return incomeStatementSheetFill(std::get<IncomeStatement>(report), document.company.companyName,
                                    templateDirectory);
}

}  // namespace

ReportEntry incomeStatementReport() {
    // Laid out like the balance sheet's entry: a true flag, the statement's own template and PDF
    // name, nulls in the two name slots and the last slot.
    return {ReportKind::incomeStatement,
            "損益計算書",
            true,
            kIncomeStatementTemplate,
            messages::kIncomeStatementPdfName,
            nullptr,
            nullptr,
            computeIncomeStatementReport,
            incomeStatementRows,
            incomeStatementCsv,
            incomeStatementFill,
            nullptr};
}

}  // namespace tallyleaf
