#include "generalledger/report_period.h"

#include <algorithm>

#include "generalledger/general_ledger_messages.h"
#include "ledger/bad_data.h"

namespace tallyleaf {
namespace {

std::string dateKey(const CalendarDate& date) { return formatDate(date, DatePattern::compact); }

// Compares only the date part of a row's key with a yyyymmdd text.
bool keyDateBefore(const JournalRow& row, const std::string& key) {
    return row.codeDateKey.compare(0, key.size(), key) < 0;
}
bool keyDateAfter(const std::string& key, const JournalRow& row) {
    return row.codeDateKey.compare(0, key.size(), key) > 0;
}

}  // namespace

LedgerFailure LedgerFailure::of(Kind kind) {
    switch (kind) {
        case Kind::noJournal:
            return {kind, messages::kNoJournal};
        case Kind::nothingInRange:
            return {kind, messages::kNothingInRange};
        case Kind::badRange:
            return {kind, messages::kBadRange};
        case Kind::badData:
            break;
    }
    return {Kind::badData, messages::kUnreadableData};
}

Notice LedgerFailure::notice() const {
    const bool error = kind == Kind::noJournal || kind == Kind::badData;
    return {message, error ? NoticeIcon::error : NoticeIcon::none};
}

LedgerFailure LedgerFailure::badDataFailure(std::string message) {
    return {Kind::badData, std::move(message)};
}

std::size_t firstRowOnOrAfter(const Journal& journal, const CalendarDate& date) {
    const auto key = dateKey(date);
    return static_cast<std::size_t>(
        std::lower_bound(journal.begin(), journal.end(), key, keyDateBefore) - journal.begin());
}

std::size_t firstRowAfter(const Journal& journal, const CalendarDate& date) {
    const auto key = dateKey(date);
    return static_cast<std::size_t>(
        std::upper_bound(journal.begin(), journal.end(), key, keyDateAfter) - journal.begin());
}

std::variant<PeriodRows, LedgerFailure> resolvePeriod(const LedgerDocument& document,
                                                      const ReportPeriod& period) {
    const Journal& journal = document.journal();
    if (journal.empty()) return LedgerFailure::of(LedgerFailure::Kind::noJournal);
    auto notADate = [](const std::string& text) {
        return LedgerFailure::badDataFailure("「" + text + "」" + messages::kNotReadableAsDate);
    };

    PeriodRows rows;
    switch (period.periodKind) {
        case PeriodKind::all: {
            const auto last = parseDateText(journal.back().date);
            if (!last) {
                return LedgerFailure::badDataFailure(
                    bad_data::journalDate(journal.size() - 1, journal.back()));
            }
            rows.endDate = *last;
            break;
        }
        case PeriodKind::range: {
            const auto from = parseDateText(period.fromText);
            if (!from) return notADate(period.fromText);
            rows.startRow = firstRowOnOrAfter(journal, *from);
            if (rows.startRow == journal.size()) {
                return LedgerFailure::of(LedgerFailure::Kind::nothingInRange);
            }
            const auto to = parseDateText(period.toText);
            if (!to) return notADate(period.toText);
            if (*from > *to) return LedgerFailure::of(LedgerFailure::Kind::badRange);
            rows.startDate = *from;
            rows.endDate = *to;
            break;
        }
        case PeriodKind::toDate: {
            const auto to = parseDateText(period.toText);
            if (!to) return notADate(period.toText);
            rows.endDate = *to;
            break;
        }
    }
    rows.endRow = std::max(rows.startRow, firstRowAfter(journal, rows.endDate));
    return rows;
}

}  // namespace tallyleaf
