// The trial balance (合計残高試算表): for every account of the five classes, in chart order under
// its class, the debit and credit totals up to the end date and the balance they leave, with a
// total line per class, the grand total and what keeps the books from balancing.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "generalledger/report_period.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

enum class TrialBalanceLine { heading, account, classTotal, grandTotal };

// One line: the window's six columns 区分, 科目, 借方合計, 貸方合計, 借方残高, 貸方残高 in this
// order. Amounts are written with the pattern "#,##0"; a figure of 0 is left empty except on
// the grand total line.
struct TrialBalanceRow {
    TrialBalanceLine line = TrialBalanceLine::account;
    std::string section;  // the class on heading lines, 合計 on the grand total line
    std::string account;  // the account's name, or 資産合計 and the like on class totals
    std::string debitTotal;
    std::string creditTotal;
    std::string debitBalance;
    std::string creditBalance;

    friend bool operator==(const TrialBalanceRow&, const TrialBalanceRow&) = default;
};

// A journal row the check names: its position in the journal (from 0) and its texts.
struct CheckedJournalRow {
    std::size_t position = 0;
    std::string date;
    std::string debitAccount;
    std::string debitAmount;
    std::string creditAccount;
    std::string creditAmount;

    friend bool operator==(const CheckedJournalRow&, const CheckedJournalRow&) = default;
};

// Why the grand debit and credit totals differ, found among the rows and balances they count.
struct TrialBalanceCheck {
    bool totalsAgree = true;
    // Rows whose debit and credit amounts differ (old files can hold them).
    std::vector<CheckedJournalRow> unequalRows;
    // Rows with one side naming an account the trial balance does not list (not in the chart,
    // or of no class of the five).
    std::vector<CheckedJournalRow> oneSidedRows;
    // The opening balances on the debit side less those on the credit side; "0" when they agree.
    std::string openingDifference = "0";

    friend bool operator==(const TrialBalanceCheck&, const TrialBalanceCheck&) = default;
};

struct TrialBalance {
    // "自" start "至" end date (yyyy/mm/dd) "（単位：円）", as the income statement's.
    std::string periodCaption;
    std::vector<TrialBalanceRow> rows;
    TrialBalanceCheck check;

    friend bool operator==(const TrialBalance&, const TrialBalance&) = default;
};

// Each account's balance is the ledger's running balance at the end date: its opening balance
// and every row up to that date, rows before a range included. Its totals: the balance carried
// into the period (for all and toDate, the opening balance) on the side where it stands, plus
// the period's debits and credits; so debit total less credit total is always the balance seen
// from the debit side. Accounts with no figure are left out.
// Failures as the income statement's: noJournal, nothingInRange, badRange, badData.
std::variant<TrialBalance, LedgerFailure> computeTrialBalance(const LedgerDocument& document,
                                                              const ReportPeriod& period);

// The lines that tell the user why the totals differ, naming the rows; empty when they agree.
std::vector<std::string> imbalanceMessages(const TrialBalanceCheck& check);

}  // namespace tallyleaf
