// The period of a report: which journal rows it takes, found from the rows' dates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "generalledger/ledger_failure.h"
#include "ledger/conversions.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

enum class PeriodKind {
    all,     // the whole journal
    range,   // fromText to toText
    toDate,  // from the first row to toText
};

struct ReportPeriod {
    PeriodKind periodKind = PeriodKind::all;
    std::string fromText;  // read for range only
    std::string toText;    // read for range and toDate
};

// What the journal's dates are like, found in one pass. Journal order is the order of the rows'
// stored keys, which a damaged or hand-edited file can hold blank or stale: only the dates
// themselves say which rows a period takes.
struct JournalDates {
    // Every row's date reads and none is before the one above it: a period's rows are then one
    // run, found by binary search.
    bool ascending = true;
    // The first row of the earliest date and the last row of the latest; nullopt when no row's
    // date reads.
    std::optional<std::size_t> earliestRow;
    std::optional<std::size_t> latestRow;
    CalendarDate earliest;
    CalendarDate latest;
};

JournalDates surveyJournalDates(const Journal& journal);

// The rows a period takes and its dates.
struct PeriodRows {
    // Every row the period takes is in [startRow, endRow). When the journal's dates ascend, that
    // run is exactly the period's rows and the rows before it exactly those dated before the
    // period; otherwise it is the whole journal, and each row's date decides.
    std::size_t startRow = 0;
    std::size_t endRow = 0;
    bool inDateOrder = true;
    std::optional<CalendarDate> startDate;  // range only
    CalendarDate endDate;
    // The row of the journal's earliest date, where the journal begins.
    std::size_t firstRow = 0;

    bool isBeforeStart(const CalendarDate& date) const { return startDate && date < *startDate; }
    bool takes(const CalendarDate& date) const { return !isBeforeStart(date) && date <= endDate; }
};

// Checks in this order: noJournal, then for a range nothingInRange (no row dated on or after
// the start date) and badRange (the start date after the end date, compared as dates). A date
// text that is not a date is badData, and so is a journal where no row's date reads for all.
// The end date of all is the journal's latest date.
std::variant<PeriodRows, LedgerFailure> resolvePeriod(const LedgerDocument& document,
                                                      const ReportPeriod& period);
// The same with the dates of the document's journal already surveyed, for callers that resolve
// one period for many accounts.
std::variant<PeriodRows, LedgerFailure> resolvePeriod(const LedgerDocument& document,
                                                      const JournalDates& dates,
                                                      const ReportPeriod& period);

}  // namespace tallyleaf
