// The income statement (損益計算書): the revenue and expense accounts summed over a period and
// laid out in the fixed order of sections with the four profit lines.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generalledger/report_period.h"
#include "ledger/currency_value.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

// One account of a statement's working table: its classes and its amount over the period (the
// income statement) or its balance at the end date (the balance sheet).
struct StatementAccount {
    std::string name;
    std::string class1;
    std::string class2;
    std::string class3;
    CurrencyValue amount;

    friend bool operator==(const StatementAccount&, const StatementAccount&) = default;
};

// One line: the window's four columns 項目, 科目, 金額, 合計 in this order. Amounts are written
// with the pattern "#,##0"; a blank line has all four fields empty.
struct IncomeStatementRow {
    std::string heading;  // section or profit label
    std::string account;  // the account's name on account lines
    std::string amount;   // the account's amount on account lines
    std::string total;    // a section total or a profit figure

    friend bool operator==(const IncomeStatementRow&, const IncomeStatementRow&) = default;
};

struct IncomeStatement {
    // "自" start "至" end date (yyyy/mm/dd) "（単位：円）"
    std::string periodCaption;
    std::vector<IncomeStatementRow> rows;

    friend bool operator==(const IncomeStatement&, const IncomeStatement&) = default;
};

// Whether the statement has a section for an income or expense account of this class2; an
// account of any other class2 counts toward no profit.
bool isIncomeStatementSection(std::string_view class2);

// Failures in the order noJournal, nothingInRange, badRange (see resolvePeriod); a value that
// does not convert, or a sum out of CurrencyValue's range, is badData naming the account or row.
std::variant<IncomeStatement, LedgerFailure> computeIncomeStatement(const LedgerDocument& document,
                                                                    const ReportPeriod& period);

}  // namespace tallyleaf
