// The balance sheet (貸借対照表): every asset, liability and equity account's balance at an end
// date, grouped into 資産の部, 負債の部 and 資本の部, with the profit that makes the sheet balance.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "generalledger/report_period.h"
#include "ledger/ledger_document.h"
#include "statements/income_statement.h"

namespace tallyleaf {

// One line: the window's six columns 項目, 項目, 項目2, 科目, 金額, 合計 in this order. Amounts
// are written with the pattern "#,##0"; a blank line has all six fields empty.
struct BalanceSheetRow {
    std::string section;   // 資産の部, 負債の部 or 資本の部
    std::string group;     // a first-level group name
    std::string subgroup;  // a second-level group name or a total label
    std::string account;   // the account's name, or 当期利益 on the profit line
    std::string amount;    // the balance, or the profit on the profit line
    std::string total;     // a group total or a grand total

    friend bool operator==(const BalanceSheetRow&, const BalanceSheetRow&) = default;
};

struct BalanceSheet {
    // The end date (yyyy/mm/dd) followed by "現在".
    std::string asOfCaption;
    std::vector<BalanceSheetRow> rows;

    friend bool operator==(const BalanceSheet&, const BalanceSheet&) = default;
};

// The end date: the last row's date for all, toText for toDate. A range is drawn up as toDate
// at its end date: balances always run from the opening balances, so its start date has no
// part. Failures: noJournal, and badData for a value that does not convert or a sum out of range.
std::variant<BalanceSheet, LedgerFailure> computeBalanceSheet(const LedgerDocument& document,
                                                              const ReportPeriod& period);

}  // namespace tallyleaf
