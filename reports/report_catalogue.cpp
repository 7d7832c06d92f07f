#include "reports/report_catalogue.h"

#include <array>
#include <utility>

#include "ledger/csv_writer.h"
#include "reports/journal_sheet.h"
#include "reports/ledger_workbook.h"
#include "reports/statement_sheets.h"
#include "reports/trial_balance_sheet.h"
#include "spreadsheet/spreadsheet_messages.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {
namespace {

template <typename Report>
ReportResult fromComputation(std::variant<Report, LedgerFailure> computed) {
    if (const auto* failure = std::get_if<LedgerFailure>(&computed)) {
        return ReportRefusal{failure->notice, failure->kind == LedgerFailure::Kind::badRange};
    }
    return ComputedReport{std::get<Report>(std::move(computed))};
}

// --- general ledger -------------------------------------------------------------------------

ReportResult computeGeneralLedger(const LedgerDocument& document, const ReportRequest& request) {
    auto built =
        buildAccountLedger(document, request.account, request.period, request.carryForward);
    if (const auto* failure = std::get_if<LedgerFailure>(&built)) {
        return ReportRefusal{failure->notice, failure->kind == LedgerFailure::Kind::badRange};
    }
    return ComputedReport{
        AccountLedgerReport{request.account, std::get<std::vector<LedgerLine>>(std::move(built))}};
}

WindowRows generalLedgerRows(const ComputedReport& report) {
    const auto& ledger = std::get<AccountLedgerReport>(report);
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
    shown.emphasised.assign(shown.rows.size(), false);
    return shown;
}

void generalLedgerCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                      std::ostream& out, std::ostream& /*warnings*/) {
    for (const LedgerLine& line : std::get<AccountLedgerReport>(report).lines) {
        writeCsvRow(out, {line.date, line.counterAccount, line.description, line.debit, line.credit,
                          line.balance});
    }
}

SheetFill generalLedgerFill(const ComputedReport& report, const LedgerDocument& document,
                            const std::string& templateDirectory) {
    const auto& ledger = std::get<AccountLedgerReport>(report);
    return ledgerSheetFill(ledgerSheetContent(document, ledger.accountName, ledger.lines),
                           templateDirectory);
}

// --- income statement -----------------------------------------------------------------------

ReportResult computeIncomeStatementReport(const LedgerDocument& document,
                                          const ReportRequest& request) {
    return fromComputation(computeIncomeStatement(document, request.period));
}

WindowRows incomeStatementRows(const ComputedReport& report) {
    const auto& statement = std::get<IncomeStatement>(report);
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
    shown.emphasised.assign(shown.rows.size(), false);
    return shown;
}

void incomeStatementCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                        std::ostream& out, std::ostream& /*warnings*/) {
    const auto& statement = std::get<IncomeStatement>(report);
    writeCsvRow(out, {statement.periodCaption});
    for (const IncomeStatementRow& row : statement.rows) {
        writeCsvRow(out, {row.heading, row.account, row.amount, row.total});
    }
}

SheetFill incomeStatementFill(const ComputedReport& report, const LedgerDocument& document,
                              const std::string& templateDirectory) {
    return incomeStatementSheetFill(std::get<IncomeStatement>(report), document.company.companyName,
                                    templateDirectory);
}

// --- balance sheet --------------------------------------------------------------------------

ReportResult computeBalanceSheetReport(const LedgerDocument& document,
                                       const ReportRequest& request) {
    return fromComputation(computeBalanceSheet(document, request.period));
}

WindowRows balanceSheetRows(const ComputedReport& report) {
    const auto& sheet = std::get<BalanceSheet>(report);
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
    shown.emphasised.assign(shown.rows.size(), false);
    return shown;
}

void balanceSheetCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                     std::ostream& out, std::ostream& /*warnings*/) {
    const auto& sheet = std::get<BalanceSheet>(report);
    writeCsvRow(out, {sheet.asOfCaption});
    for (const BalanceSheetRow& row : sheet.rows) {
        writeCsvRow(out,
                    {row.section, row.group, row.subgroup, row.account, row.amount, row.total});
    }
}

SheetFill balanceSheetFill(const ComputedReport& report, const LedgerDocument& document,
                           const std::string& templateDirectory) {
    return balanceSheetSheetFill(std::get<BalanceSheet>(report), document.company.companyName,
                                 templateDirectory);
}

// --- trial balance --------------------------------------------------------------------------

ReportResult computeTrialBalanceReport(const LedgerDocument& document,
                                       const ReportRequest& request) {
    return fromComputation(computeTrialBalance(document, request.period));
}

WindowRows trialBalanceRows(const ComputedReport& report) {
    const auto& balance = std::get<TrialBalance>(report);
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
        shown.emphasised.push_back(row.line != TrialBalanceLine::account);
    }
    return shown;
}

// The class headings have no line of their own: each line names its class, the grand total 合計.
void trialBalanceCsv(const ComputedReport& report, const LedgerDocument& /*document*/,
                     std::ostream& out, std::ostream& warnings) {
    const auto& balance = std::get<TrialBalance>(report);
    writeCsvRow(out, {balance.periodCaption});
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
    for (const std::string& line : imbalanceMessages(balance.check)) warnings << line << '\n';
}

SheetFill trialBalanceFill(const ComputedReport& report, const LedgerDocument& document,
                           const std::string& templateDirectory) {
    return trialBalanceSheetFill(std::get<TrialBalance>(report), document.company.companyName,
                                 templateDirectory);
}

// --- journal, search result, change history ---------------------------------------------------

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

// --- ledger workbook ------------------------------------------------------------------------

ReportResult computeLedgerWorkbook(const LedgerDocument& document, const ReportRequest& request) {
    auto planned = planLedgerWorkbook(document, request.period, request.carryForward);
    if (auto* notice = std::get_if<Notice>(&planned)) return ReportRefusal{std::move(*notice)};
    return ComputedReport{
        LedgerWorkbookReport{std::get<std::vector<LedgerSheetContent>>(std::move(planned))}};
}

void writeLedgerWorkbookReport(SpreadsheetApplication& application, const std::string& templatePath,
                               const ComputedReport& report, const LedgerDocument& document,
                               const std::string& target, const ProgressReport& progress,
                               bool pdf) {
    writeLedgerWorkbook(application, templatePath, std::get<LedgerWorkbookReport>(report).accounts,
                        document.company.companyName, target, progress,
                        pdf ? LedgerWorkbookFile::pdf : LedgerWorkbookFile::xls);
}

// The catalogue, in ReportKind's order.
const std::array<ReportEntry, 8> kCatalogue{{
    {ReportKind::generalLedger, "集計結果", false, kLedgerTemplate, messages::kLedgerSheetPdfPrefix,
     nullptr, nullptr, computeGeneralLedger, generalLedgerRows, generalLedgerCsv, generalLedgerFill,
     nullptr},
    {ReportKind::incomeStatement, "損益計算書", true, kIncomeStatementTemplate,
     messages::kIncomeStatementPdfName, nullptr, nullptr, computeIncomeStatementReport,
     incomeStatementRows, incomeStatementCsv, incomeStatementFill, nullptr},
    {ReportKind::balanceSheet, "貸借対照表", true, kBalanceSheetTemplate,
     messages::kBalanceSheetPdfName, nullptr, nullptr, computeBalanceSheetReport, balanceSheetRows,
     balanceSheetCsv, balanceSheetFill, nullptr},
    {ReportKind::trialBalance, "合計残高試算表", true, kTrialBalanceTemplate,
     messages::kTrialBalancePdfName, nullptr, nullptr, computeTrialBalanceReport, trialBalanceRows,
     trialBalanceCsv, trialBalanceFill, nullptr},
    {ReportKind::journal, "仕訳帳", false, kJournalTemplate, messages::kJournalPdfName, nullptr,
     nullptr, computeJournal, nullptr, journalRowsCsv, journalRowsFill, nullptr},
    {ReportKind::searchResult, "仕訳検索", false, kJournalTemplate, messages::kSearchPdfName,
     messages::kSearchXlsName, messages::kSearchCsvName, computeSearchResult, nullptr,
     journalRowsCsv, journalRowsFill, nullptr},
    // Read from the history file beside the ledger, not from the document: nothing to compute
    // here, and its CSV is the history's own (historyCsv).
    {ReportKind::changeHistory, "修正履歴", false, kJournalTemplate,
     messages::kChangeHistoryPdfName, messages::kChangeHistoryXlsName,
     messages::kChangeHistoryCsvName, nullptr, nullptr, nullptr, changeHistoryFill, nullptr},
    {ReportKind::ledgerWorkbook, "総勘定元帳", false, kLedgerTemplate,
     messages::kLedgerWorkbookPdfName, nullptr, nullptr, computeLedgerWorkbook, nullptr, nullptr,
     nullptr, writeLedgerWorkbookReport},
}};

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

std::span<const ReportEntry> reportCatalogue() { return kCatalogue; }

const ReportEntry& reportEntry(ReportKind kind) {
    return kCatalogue[static_cast<std::size_t>(kind)];
}

const ReportEntry* findReportByTitle(std::string_view title) {
    for (const ReportEntry& entry : kCatalogue) {
        if (entry.title == title) return &entry;
    }
    return nullptr;
}

std::vector<std::string> settingsReportTitles() {
    std::vector<std::string> titles;
    for (const ReportEntry& entry : kCatalogue) {
        if (entry.listedInSettings) titles.emplace_back(entry.title);
    }
    return titles;
}

}  // namespace tallyleaf
