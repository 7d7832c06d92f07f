// Every account's ledger, a sheet each behind an index (総勘定元帳をExcel形式で保存), or one PDF.
#include "reports/report_entries.h"

#include <utility>

#include "reports/ledger_workbook.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

// A Notice from planning becomes a refusal with badRange left false; otherwise the planned sheets
// are stored as a LedgerWorkbookReport.
ReportResult computeLedgerWorkbook(const LedgerDocument& document, const ReportRequest& request) {
    auto planned = planLedgerWorkbook(document, request.period, request.carryForward);
    if (auto* notice = std::get_if<Notice>(&planned)) return ReportRefusal{std::move(*notice)};
    return ComputedReport{
        LedgerWorkbookReport{std::get<std::vector<LedgerSheetContent>>(std::move(planned))}};
}

// Fills the entry's writeWorkbook slot. The report must hold a LedgerWorkbookReport, or std::get
// throws; the pdf flag is mapped onto LedgerWorkbookFile.
void writeLedgerWorkbookReport(SpreadsheetApplication& application, const std::string& templatePath,
                               const ComputedReport& report, const LedgerDocument& document,
                               const std::string& target, const ProgressReport& progress,
                               bool pdf) {
    writeLedgerWorkbook(application, templatePath, std::get<LedgerWorkbookReport>(report).accounts,
                        document.company.companyName, target, progress,
                        pdf ? LedgerWorkbookFile::pdf : LedgerWorkbookFile::xls);
}

}  // namespace

ReportEntry ledgerWorkbookReport() {
    // The fields follow ReportEntry's order: not listed in settings, then template and PDF name,
    // then no xls or csv name, window rows, CSV writer or single-sheet fill.
    return {ReportKind::ledgerWorkbook,
            "総勘定元帳",
            false,
            kLedgerTemplate,
            messages::kLedgerWorkbookPdfName,
            nullptr,
            nullptr,
            computeLedgerWorkbook,
            nullptr,
            nullptr,
            nullptr,
            writeLedgerWorkbookReport};
}

}  // namespace tallyleaf
