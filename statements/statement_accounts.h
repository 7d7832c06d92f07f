// What the statements share: the working table taken from the chart, each entry's movement over
// a run of journal rows, the period caption, and checked sums that report bad data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "generalledger/ledger_failure.h"
#include "generalledger/report_period.h"
#include "ledger/currency_value.h"
#include "ledger/ledger_document.h"
#include "statements/income_statement.h"

namespace tallyleaf::statement_detail {

// Thrown for a value that does not convert or a sum out of range; the entry points turn it into
// LedgerFailure badData, so the layout code needs no error plumbing.
struct DataFailure {
    explicit DataFailure(std::string message) : notice{std::move(message), NoticeIcon::error} {}

    Notice notice;
};

// `label` names the account or the figure in the message when the result leaves the range.
CurrencyValue plus(CurrencyValue a, CurrencyValue b, std::string_view label);
CurrencyValue minus(CurrencyValue a, CurrencyValue b, std::string_view label);

struct WorkingTable {
    std::vector<StatementAccount> entries;
    std::vector<const AccountRow*> sources;  // the chart's account behind each entry
};

// The chart's accounts whose class1 `takes`, in chart order, amount 0.
WorkingTable workingTable(const LedgerDocument& document, bool (*takes)(std::string_view class1));

// For each entry, the debits less the credits of the journal rows the period takes that name
// it, in one pass over the rows. Entries of the same name each get the name's whole movement.
std::vector<CurrencyValue> netMovements(const LedgerDocument& document,
                                        const std::vector<StatementAccount>& entries,
                                        const PeriodRows& period);

// "自<start>至<end>（単位：円）": the start as the user typed it for a range, else the first row's
// date as stored; the end date written yyyy/mm/dd.
std::string periodCaption(const LedgerDocument& document, const ReportPeriod& period,
                          const PeriodRows& rows);

template <typename Result, typename Compute>
std::variant<Result, LedgerFailure> reportingBadData(Compute&& compute) {
    try {
        return compute();
    } catch (const DataFailure& failure) {
        return LedgerFailure{LedgerFailure::Kind::badData, failure.notice};
    }
}

}  // namespace tallyleaf::statement_detail
