// The general ledger of one account: its opening line, the rows naming it, month totals, the
// carry-in of a range and the closing lines, as display text.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generalledger/journal_index.h"
#include "generalledger/report_period.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

struct LedgerLine {
    std::string date;
    std::string counterAccount;
    std::string description;
    std::string debit;
    std::string credit;
    std::string balance;

    // Month totals and the grand totals leave date, counter account and description empty.
    bool isTotals() const { return date.empty() && counterAccount.empty() && description.empty(); }

    friend bool operator==(const LedgerLine&, const LedgerLine&) = default;
};

// Where an account that no journal row names keeps its opening balance. The ledger window keeps
// it outside any month; the workbook export opens it in the month of the journal's first row,
// so that the account gets a carry-in line and closing lines as any other account does.
enum class UnnamedAccount { noMonth, firstJournalMonth };

// An empty vector means the account has nothing to show (no opening balance and no rows).
std::variant<std::vector<LedgerLine>, LedgerFailure> buildAccountLedger(
    const LedgerDocument& document, std::string_view accountName, const ReportPeriod& period,
    bool carryForward);

// The same, walking only the account's rows from an index built on this document's journal;
// for callers that build many ledgers.
std::variant<std::vector<LedgerLine>, LedgerFailure> buildAccountLedger(
    const LedgerDocument& document, const JournalIndex& index, std::string_view accountName,
    const ReportPeriod& period, bool carryForward,
    UnnamedAccount unnamed = UnnamedAccount::noMonth);

}  // namespace tallyleaf
