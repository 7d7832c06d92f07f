// The one table of report kinds. An entry says how its report is computed from a document, what
// its window lists, what tallyleaf-report prints as CSV, how it fills its template and what its
// files are called. The windows, the outputs and the command-line tool look an entry up here
// instead of each telling the kinds apart; a field that does not apply is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generalledger/account_ledger.h"
#include "generalledger/report_period.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "reports/ledger_sheet.h"
#include "spreadsheet/sheet_output_run.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "statements/trial_balance.h"
#include "tax/consumption_tax_return.h"
#include "tax/tax_summary.h"

namespace tallyleaf {

enum class ReportKind : std::uint8_t {
    generalLedger,  // one account's ledger
    incomeStatement,
    balanceSheet,
    trialBalance,
    journal,
    searchResult,
    changeHistory,
    ledgerWorkbook,  // every account's ledger, a sheet each
    consumptionTax,  // 消費税集計表
};

// What a report is asked for with; each kind reads the fields it needs.
struct ReportRequest {
    ReportPeriod period;
    std::string account;                 // generalLedger
    bool carryForward = false;           // generalLedger, ledgerWorkbook
    std::vector<std::size_t> positions;  // searchResult: journal positions, in order
};

struct AccountLedgerReport {
    std::string accountName;
    std::vector<LedgerLine> lines;
    friend bool operator==(const AccountLedgerReport&, const AccountLedgerReport&) = default;
};

// Journal rows read from the document when the template is filled: all of them, or these.
struct JournalRowsReport {
    std::optional<std::vector<std::size_t>> positions;
    friend bool operator==(const JournalRowsReport&, const JournalRowsReport&) = default;
};

struct LedgerWorkbookReport {
    std::vector<LedgerSheetContent> accounts;
};

// The 消費税集計表: the period's lines per 税区分 and the return worked out from them.
struct ConsumptionTaxReport {
    std::string periodCaption;  // as the trial balance's
    TaxSummary summary;
    ConsumptionTaxReturn taxReturn;
};

// Nothing computed yet (a window before its first run) is the monostate.
using ComputedReport =
    std::variant<std::monostate, AccountLedgerReport, IncomeStatement, BalanceSheet, TrialBalance,
                 JournalRowsReport, LedgerWorkbookReport, ConsumptionTaxReport>;

struct ReportRefusal {
    Notice notice;
    // The period's start is what to correct: the window stays open, empty.
    bool badRange = false;
};

using ReportResult = std::variant<ComputedReport, ReportRefusal>;

enum class CellAlignment : std::uint8_t { left, centre, right };

struct WindowColumn {
    const char* heading;  // UTF-8
    CellAlignment alignment;
};

// What a report window lists, as core data.
struct WindowRows {
    std::vector<WindowColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> emphasised;       // one per row: shown bold
    std::string caption;                // the frame's caption
    std::vector<std::string> messages;  // shown under the list, such as why totals differ
};

struct ReportEntry {
    ReportKind kind;
    const char* title;  // UTF-8
    // Whether the report settings dialog lists the title among its statements.
    bool listedInSettings;
    std::string_view templateName;
    // The names the save dialogs suggest; nullptr where there is no such file. The general
    // ledger's PDF name is a prefix to the account's name (pdfNameFor).
    const char* pdfName;
    const char* xlsName;
    const char* csvName;

    ReportResult (*compute)(const LedgerDocument& document, const ReportRequest& request);
    WindowRows (*windowRows)(const ComputedReport& report);
    // The CSV rows on `out`; lines the user must read but that are no rows on `warnings`.
    void (*writeCsv)(const ComputedReport& report, const LedgerDocument& document,
                     std::ostream& out, std::ostream& warnings);
    // One sheet of the template filled; reads the document (the company name, the journal) as
    // the fill runs, as the outputs always did.
    SheetFill (*fill)(const ComputedReport& report, const LedgerDocument& document,
                      const std::string& templateDirectory);
    // The ledger workbook's run instead of `fill`: one sheet per account, saved at `target`.
    void (*writeWorkbook)(SpreadsheetApplication& application, const std::string& templatePath,
                          const ComputedReport& report, const LedgerDocument& document,
                          const std::string& target, const ProgressReport& progress, bool pdf);

    std::string pdfNameFor(const ComputedReport& report) const;
};

std::span<const ReportEntry> reportCatalogue();
const ReportEntry& reportEntry(ReportKind kind);
const ReportEntry* findReportByTitle(std::string_view title);
// The statements the report settings dialog lists, in its order.
std::vector<std::string> settingsReportTitles();

}  // namespace tallyleaf
