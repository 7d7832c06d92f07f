// The reports of tallyleaf-report, one function each. Each writes its CSV rows to `out` and
// returns nothing, or returns what to print instead (and then may have written part of its rows:
// the caller buffers).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "generalledger/account_ledger.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "statements/trial_balance.h"

namespace tallyleaf::cli {

using ReportFailure = std::optional<Notice>;

// What the ledger, pl, bs and tb commands report, for their CSV and their workbook alike, or the
// notice to print instead.
std::variant<std::vector<LedgerLine>, Notice> accountLedgerLines(const LedgerDocument& document,
                                                                 const Command& command);
std::variant<IncomeStatement, Notice> incomeStatementFor(const LedgerDocument& document,
                                                         const Command& command);
std::variant<BalanceSheet, Notice> balanceSheetFor(const LedgerDocument& document,
                                                   const Command& command);
std::variant<TrialBalance, Notice> trialBalanceFor(const LedgerDocument& document,
                                                   const Command& command);

ReportFailure writeLedgerReport(const LedgerDocument& document, const Command& command,
                                std::ostream& out);
ReportFailure writeIncomeStatementReport(const LedgerDocument& document, const Command& command,
                                         std::ostream& out);
ReportFailure writeBalanceSheetReport(const LedgerDocument& document, const Command& command,
                                      std::ostream& out);
// The caption, then one line per account and total: its class (合計 on the grand total), the
// account or the total's label, and the four figures. The class headings have no line. When the
// debit and credit totals differ, the lines that say why go to `warnings`.
ReportFailure writeTrialBalanceReport(const LedgerDocument& document, const Command& command,
                                      std::ostream& out, std::ostream& warnings);
ReportFailure writeBalanceReport(const LedgerDocument& document, const Command& command,
                                 std::ostream& out);
void writeJournalReport(const LedgerDocument& document, std::ostream& out);
void writeAccountsReport(const LedgerDocument& document, std::ostream& out);

}  // namespace tallyleaf::cli
