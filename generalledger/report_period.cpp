/*
 * Works out which journal rows a report period covers. surveyJournalDates reads the dates once,
 * recording whether they ascend and where the earliest and latest are. resolvePeriod checks the
 * period texts against that survey. For an ascending journal it finds the period's run with the
 * two binary searches; any other journal is handed over whole, and the caller tests each row's
 * date.
 */
#include "generalledger/report_period.h"

#include <algorithm>

#include "generalledger/general_ledger_messages.h"
#include "ledger/bad_data.h"

namespace tallyleaf {
namespace {

// Binary searches on a journal whose dates ascend, so that every date reads.
CalendarDate dateOf(const JournalRowView& row) {
    return parseDateText(row.date).value_or(CalendarDate{});
}

// Returns journal.size() when every row is dated before date.
std::size_t firstRowOnOrAfter(const Journal& journal, const CalendarDate& date) {
    return static_cast<std::size_t>(
        std::partition_point(journal.begin(), journal.end(),
                             [&](const JournalRowView& row) { return dateOf(row) < date; }) -
        journal.begin());
}

// Example: dates 1, 2, 2, 3 and date 2 give 3, one past the last row dated 2.
std::size_t firstRowAfter(const Journal& journal, const CalendarDate& date) {
    return static_cast<std::size_t>(
        std::partition_point(journal.begin(), journal.end(),
                             [&](const JournalRowView& row) { return !(date < dateOf(row)); }) -
        journal.begin());
}

}  // namespace

JournalDates surveyJournalDates(const Journal& journal) {
    JournalDates dates;
    // The journal keeps count: in date order, its ends are the earliest and the latest.
    if (journal.datesAscend()) {
        // An empty journal leaves both rows nullopt.
        if (!journal.empty()) {
            dates.earliestRow = 0;
            dates.earliest = dateOf(journal.front());
            dates.latestRow = journal.size() - 1;
            dates.latest = dateOf(journal.back());
        }
        return dates;
    }
    std::optional<CalendarDate> previous;
    for (std::size_t position = 0; position < journal.size(); ++position) {
        const auto date = parseDateText(journal[position].date);
        // A date that does not read cannot be placed, so it marks the journal unordered and is
        // otherwise ignored.
        if (!date) {
            dates.ascending = false;
            continue;
        }
        if (previous && *date < *previous) dates.ascending = false;
        previous = date;
        // Strict less-than keeps the first row of the earliest date, while the not-less test below
        // moves latestRow to each later tie. Example: dates 3, 1, 3, 1 give earliestRow 1 and
        // latestRow 2.
        if (!dates.earliestRow || *date < dates.earliest) {
            dates.earliestRow = position;
            dates.earliest = *date;
        }
        if (!dates.latestRow || !(*date < dates.latest)) {
            dates.latestRow = position;
            dates.latest = *date;
        }
    }
    return dates;
}

std::variant<PeriodRows, LedgerFailure> resolvePeriod(const LedgerDocument& document,
                                                      const ReportPeriod& period) {
    return resolvePeriod(document, surveyJournalDates(document.journal()), period);
}

std::variant<PeriodRows, LedgerFailure> resolvePeriod(const LedgerDocument& document,
                                                      const JournalDates& dates,
                                                      const ReportPeriod& period) {
    const Journal& journal = document.journal();
    if (journal.empty()) return LedgerFailure::of(LedgerFailure::Kind::noJournal);
    auto notADate = [](const std::string& text) {
        return LedgerFailure::badDataFailure("「" + text + "」" + messages::kNotReadableAsDate);
    };

    PeriodRows rows;
    rows.inDateOrder = dates.ascending;
    rows.firstRow = dates.earliestRow.value_or(0);
    switch (period.periodKind) {
        case PeriodKind::all:
            // No row's date reads, so there is no latest date; the failure names the last row.
            if (!dates.latestRow) {
                return LedgerFailure::badDataFailure(
                    bad_data::journalDate(journal.size() - 1, journal.back()));
            }
            rows.endDate = dates.latest;
            break;
        case PeriodKind::range: {
            const auto from = parseDateText(period.fromText);
            if (!from) return notADate(period.fromText);
            // This is tested before the end text is read, so a period with nothing from its start
            // fails as nothingInRange even when its end text is not a date.
            const bool nothingFrom = rows.inDateOrder
                                         ? firstRowOnOrAfter(journal, *from) == journal.size()
                                         : !dates.latestRow || dates.latest < *from;
            if (nothingFrom) return LedgerFailure::of(LedgerFailure::Kind::nothingInRange);
            const auto to = parseDateText(period.toText);
            if (!to) return notADate(period.toText);
            // Equal dates make a one-day range and pass.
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
    if (rows.inDateOrder) {
        if (rows.startDate) rows.startRow = firstRowOnOrAfter(journal, *rows.startDate);
        // std::max keeps [startRow, endRow) from being inverted.
        rows.endRow = std::max(rows.startRow, firstRowAfter(journal, rows.endDate));
    } else {
        // startRow stays 0, so every row is visited and each row's own date decides.
        rows.endRow = journal.size();
    }
    return rows;
}

}  // namespace tallyleaf
