#include "cli/reports.h"

#include <variant>

#include "cli/csv_writer.h"
#include "generalledger/account_balance.h"
#include "generalledger/general_ledger_messages.h"
#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"

namespace tallyleaf::cli {

std::variant<std::vector<LedgerLine>, Notice> accountLedgerLines(const LedgerDocument& document,
                                                                 const Command& command) {
    // The settings dialog's list holds the chart's names, and the dialog checks it first.
    if (document.findAccountByName(command.account) == nullptr) {
        return Notice{command.account + messages::kNotListed, NoticeIcon::error};
    }
    auto result =
        buildAccountLedger(document, command.account, command.period, command.carryForward);
    if (const auto* failure = std::get_if<LedgerFailure>(&result)) return failure->notice;
    return std::get<std::vector<LedgerLine>>(std::move(result));
}

std::variant<IncomeStatement, Notice> incomeStatementFor(const LedgerDocument& document,
                                                         const Command& command) {
    auto result = computeIncomeStatement(document, command.period);
    if (const auto* failure = std::get_if<LedgerFailure>(&result)) return failure->notice;
    return std::get<IncomeStatement>(std::move(result));
}

std::variant<BalanceSheet, Notice> balanceSheetFor(const LedgerDocument& document,
                                                   const Command& command) {
    auto result = computeBalanceSheet(document, command.period);
    if (const auto* failure = std::get_if<LedgerFailure>(&result)) return failure->notice;
    return std::get<BalanceSheet>(std::move(result));
}

std::variant<TrialBalance, Notice> trialBalanceFor(const LedgerDocument& document,
                                                   const Command& command) {
    auto result = computeTrialBalance(document, command.period);
    if (const auto* failure = std::get_if<LedgerFailure>(&result)) return failure->notice;
    return std::get<TrialBalance>(std::move(result));
}

ReportFailure writeLedgerReport(const LedgerDocument& document, const Command& command,
                                std::ostream& out) {
    const auto result = accountLedgerLines(document, command);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    for (const LedgerLine& line : std::get<std::vector<LedgerLine>>(result)) {
        writeCsvRow(out, {line.date, line.counterAccount, line.description, line.debit, line.credit,
                          line.balance});
    }
    return std::nullopt;
}

ReportFailure writeIncomeStatementReport(const LedgerDocument& document, const Command& command,
                                         std::ostream& out) {
    const auto result = incomeStatementFor(document, command);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    const auto& statement = std::get<IncomeStatement>(result);
    writeCsvRow(out, {statement.periodCaption});
    for (const IncomeStatementRow& row : statement.rows) {
        writeCsvRow(out, {row.heading, row.account, row.amount, row.total});
    }
    return std::nullopt;
}

ReportFailure writeBalanceSheetReport(const LedgerDocument& document, const Command& command,
                                      std::ostream& out) {
    const auto result = balanceSheetFor(document, command);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    const auto& sheet = std::get<BalanceSheet>(result);
    writeCsvRow(out, {sheet.asOfCaption});
    for (const BalanceSheetRow& row : sheet.rows) {
        writeCsvRow(out,
                    {row.section, row.group, row.subgroup, row.account, row.amount, row.total});
    }
    return std::nullopt;
}

ReportFailure writeTrialBalanceReport(const LedgerDocument& document, const Command& command,
                                      std::ostream& out, std::ostream& warnings) {
    const auto result = trialBalanceFor(document, command);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    const auto& balance = std::get<TrialBalance>(result);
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
    return std::nullopt;
}

ReportFailure writeBalanceReport(const LedgerDocument& document, const Command& command,
                                 std::ostream& out) {
    if (document.findAccountByName(command.account) == nullptr) {
        return Notice{command.account + messages::kNotInChart, NoticeIcon::error};
    }
    const auto date = parseDateText(command.date);
    if (!date) return Notice{messages::kNotADate};
    const auto result = computeAccountBalance(document, command.account, *date);
    if (const auto* failure = std::get_if<Notice>(&result)) return *failure;
    writeCsvRow(out, {formatAmount(std::get<CurrencyValue>(result))});
    return std::nullopt;
}

void writeJournalReport(const LedgerDocument& document, std::ostream& out) {
    for (const JournalRowView row : document.journal()) writeJournalCsvRow(out, row);
}

void writeAccountsReport(const LedgerDocument& document, std::ostream& out) {
    for (const AccountRow& account : document.accounts()) {
        writeCsvRow(out, {account.code, account.name, account.class1, account.class2,
                          account.class3, account.openingBalance});
    }
}

}  // namespace tallyleaf::cli
