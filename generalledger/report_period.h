// The period of a report and the failures that every report shares: which journal rows a
// period takes, found by binary search on the journal's date order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "ledger/conversions.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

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

struct LedgerFailure {
    enum class Kind {
        noJournal,       // "仕訳がないので集計できません" (error icon)
        nothingInRange,  // "集計対象がありません。"
        badRange,        // "日付を正しく設定してください。"
        badData,         // a value that does not convert, named in the message (error icon)
    };
    Kind kind = Kind::noJournal;
    std::string message;

    // The message with its icon: error for noJournal and badData.
    Notice notice() const;

    static LedgerFailure of(Kind kind);  // the fixed message of the kind
    static LedgerFailure badDataFailure(std::string message);
};

// The rows a period takes: [startRow, endRow) in journal order, and its dates.
struct PeriodRows {
    std::size_t startRow = 0;
    std::size_t endRow = 0;                 // the first row dated after endDate
    std::optional<CalendarDate> startDate;  // range only
    CalendarDate endDate;
};

// Checks in this order: noJournal, then for a range nothingInRange (no row on or after the start
// date) and badRange (the start date after the end date, compared as dates). A date text that is
// not a date, or a last row whose date does not convert, is badData.
std::variant<PeriodRows, LedgerFailure> resolvePeriod(const LedgerDocument& document,
                                                      const ReportPeriod& period);

// The first row whose key's date part is on or after `date`; keys begin with the date as
// yyyymmdd, so the journal's order is date order.
std::size_t firstRowOnOrAfter(const Journal& journal, const CalendarDate& date);
// The first row whose date is after `date`.
std::size_t firstRowAfter(const Journal& journal, const CalendarDate& date);

}  // namespace tallyleaf
