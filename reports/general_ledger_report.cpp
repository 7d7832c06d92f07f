// One account's ledger (総勘定元帳, one account): its lines, as shown, printed and saved.
#include "reports/report_entries.h"

#include <utility>

#include "ledger/csv_writer.h"
#include "reports/ledger_sheet.h"
#include "reports/report_results.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// buildAccountLedger gets the request's account, period and carryForward. A failure is returned
// through refusalOf, not fromComputation as the statements use.
ReportResult computeGeneralLedger(const LedgerDocument& document, const ReportRequest& request) {
    auto built =
        buildAccountLedger(document, request.account, request.period, request.carryForward);
    if (const auto* failure = std::get_if<LedgerFailure>(&built)) return refusalOf(*failure);
    // The lines are moved out of the built variant. The requested account becomes the report's
    // accountName, which later serves as the window caption and the sheet's account name.
    return ComputedReport{
        AccountLedgerReport{request.account, std::get<std::vector<LedgerLine>>(std::move(built))}};
}

WindowRows generalLedgerRows(const ComputedReport& report) {
    const auto& ledger = std::get<AccountLedgerReport>(report);
    // Six columns in the order of LedgerLine's fields. Only 相手科目 is centred.
    WindowRows shown{{{"日付", CellAlignment::left},
                      {"相手科目", CellAlignment::centre},
                      {"適用", CellAlignment::left},
                      {"借方", CellAlignment::right},
                      {"貸方", CellAlignment::right},
                      {"残高", CellAlignment::right}},
                     {},
                     {},
                     ledger.accountName,
                     {}};
    for (const LedgerLine& line : ledger.lines) {
        shown.rows.push_back({line.date, line.counterAccount, line.description, line.debit,
                              line.credit, line.balance});
    }
    // One emphasis flag per line, all false.
    shown.emphasised.assign(shown.rows.size(), false);
    return shown;
}

void generalLedgerCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                      std::ostream& out, std::ostream& /*warnings*/) {
    // Only the lines are written: no caption row names the account, unlike the statements' CSV.
    for (const LedgerLine& line : std::get<AccountLedgerReport>(report).lines) {
        writeCsvRow(out, {line.date, line.counterAccount, line.description, line.debit, line.credit,
                          line.balance});
    }
}

SheetFill generalLedgerFill(const ComputedReport& report, const LedgerDocument& document,
                            const std::string& templateDirectory) {
    const auto& ledger = std::get<AccountLedgerReport>(report);
    // ledgerSheetContent takes the document with the account name and lines; the result is placed
    // on the template found in templateDirectory.
    return ledgerSheetFill(ledgerSheetContent(document, ledger.accountName, ledger.lines),
                           templateDirectory);
}

}  // namespace

ReportEntry generalLedgerReport() {
    // Unlike the statements, the title is 集計結果 and the flag is false. The PDF name is a prefix,
    // not a whole name.
    return {ReportKind::generalLedger,
            "集計結果",
            false,
            kLedgerTemplate,
            messages::kLedgerSheetPdfPrefix,
            nullptr,
            nullptr,
            computeGeneralLedger,
            generalLedgerRows,
            generalLedgerCsv,
            generalLedgerFill,
            nullptr};
}

}  // namespace tallyleaf
