// The journal's rows on the journal's template: the whole journal (仕訳帳), a search's result
// (仕訳検索) and the change history (修正履歴), which stands in a document of its own.
#include "reports/report_entries.h"

#include <utility>

#include "ledger/csv_writer.h"
#include "reports/journal_sheet.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

ReportResult computeJournal(const LedgerDocument& /*document*/, const ReportRequest& /*request*/) {
    return ComputedReport{JournalRowsReport{}};
}

ReportResult computeSearchResult(const LedgerDocument& /*document*/, const ReportRequest& request) {
    return ComputedReport{JournalRowsReport{request.positions}};
}

void journalRowsCsv(const ComputedReport& report, const LedgerDocument& document, std::ostream& out,
                    std::ostream& /*warnings*/) {
    const auto& rows = std::get<JournalRowsReport>(report);
    if (!rows.positions) {
        for (const JournalRowView row : document.journal()) writeJournalCsvRow(out, row);
        return;
    }
    for (const std::size_t position : *rows.positions) {
        writeJournalCsvRow(out, document.journal()[position]);
    }
}

SheetFill journalRowsFill(const ComputedReport& report, const LedgerDocument& document,
                          const std::string& templateDirectory) {
    const auto& rows = std::get<JournalRowsReport>(report);
    if (!rows.positions) return journalSheetFill(document, templateDirectory);
    return journalSheetFill(document, *rows.positions, templateDirectory);
}

// The change history's lines stand in a document of their own, on the journal's template
// titled as what it is.
SheetFill changeHistoryFill(const ComputedReport& report, const LedgerDocument& historySheet,
                            const std::string& templateDirectory) {
    SheetFill fill = journalRowsFill(report, historySheet, templateDirectory);
    fill.write = [journal = std::move(fill.write)](SpreadsheetApplication& application) {
        journal(application);
        CellBlock title(1, 1);
        title.at(0, 0) = std::string("修正履歴");
        application.writeValues(kJournalSheet, 1, 1, title);
    };
    return fill;
}

}  // namespace

ReportEntry journalReport() {
    return {ReportKind::journal,
            "仕訳帳",
            false,
            kJournalTemplate,
            messages::kJournalPdfName,
            nullptr,
            nullptr,
            computeJournal,
            nullptr,
            journalRowsCsv,
            journalRowsFill,
            nullptr};
}

ReportEntry searchResultReport() {
    return {ReportKind::searchResult,
            "仕訳検索",
            false,
            kJournalTemplate,
            messages::kSearchPdfName,
            messages::kSearchXlsName,
            messages::kSearchCsvName,
            computeSearchResult,
            nullptr,
            journalRowsCsv,
            journalRowsFill,
            nullptr};
}

// Read from the history file beside the ledger, not from the document: nothing to compute here,
// and its CSV is the history's own (historyCsv).
ReportEntry changeHistoryReport() {
    return {ReportKind::changeHistory,
            "修正履歴",
            false,
            kJournalTemplate,
            messages::kChangeHistoryPdfName,
            messages::kChangeHistoryXlsName,
            messages::kChangeHistoryCsvName,
            nullptr,
            nullptr,
            nullptr,
            changeHistoryFill,
            nullptr};
}

}  // namespace tallyleaf
