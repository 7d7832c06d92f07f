/*
 * Folds the changes one step is about to make, while the document still stands as before it, into
 * one HistoryEntry: the row taken out, the row put in with its place once the removals are done,
 * or the chart or company before and after. The entry's kind follows from which of the two
 * positions were set, and the entry is stamped with the time. A row put in is checked against the
 * closing date to mark it late. LateRows follows entries in order, counting late rows by their
 * joined fields and dropping a count when a later entry takes out a row with the same fields.
 */
#include "session/step_description.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "ledger/conversions.h"
#include "session/session_clock.h"

namespace tallyleaf {
namespace {

// A row's fields as one text, to find it again.
std::string lateRowKey(const JournalRowView& row) {
    // Each field is followed by '\x1f', so fields that split the same text differently ("ab","c"
    // against "a","bc") never share a key.
    std::string key;
    for (const std::string_view field :
         {row.date, row.debitAccount, row.debitAmount, row.creditAccount, row.creditAmount,
          row.description, row.codeDateKey}) {
        key.append(field);
        key.push_back('\x1f');
    }
    return key;
}

// The latest date of the journal; empty when it has no readable date.
std::string lastJournalDate(const Journal& journal) {
    if (journal.empty()) return {};
    // A journal that keeps its dates ascending has its latest date on its last row; any other
    // journal is scanned.
    if (journal.datesAscend()) return std::string(journal.back().date);
    std::optional<CalendarDate> latest;
    std::string_view latestText;
    for (const JournalRowView row : journal) {
        // Rows whose date does not parse are skipped; when none parses, latestText stays empty and
        // so does the result.
        const auto date = parseDateText(row.date);
        if (date && (!latest || *date > *latest)) {
            latest = date;
            // The row's own text is kept, not a date formatted again.
            latestText = row.date;
        }
    }
    return std::string(latestText);
}

}  // namespace

HistoryEntry stampedEntry(HistoryEntry entry, std::int64_t now) {
    // Both stamps come from the same `now`, so the local and UTC times name one moment.
    entry.localTime = localTimeText(now);
    entry.utcSeconds = now;
    return entry;
}

HistoryEntry describeStep(const LedgerDocument& document, const std::vector<LedgerChange>& changes,
                          HistoryEntry::Step step, const std::string& closingDate,
                          std::int64_t now) {
    using Kind = LedgerChange::Kind;
    HistoryEntry entry;
    entry.step = step;
    const Journal& journal = document.journal();
    // A 税抜経理 pair is told by its row, not its tax row: a tax row never takes the place of
    // the row told, the row takes the tax row's.
    const auto tells = [](const std::optional<std::uint64_t>& told, const JournalRow& shown,
                          const JournalRowView& row) {
        // True when no row is held yet, or when a non-tax row meets a held tax row. Example: a
        // pair taken out as tax row 4 then row 5 keeps 5; taken out as row 5 then tax row 6, it
        // still keeps 5.
        return !told || (!row.attributes.isTaxRow && shown.attributes.isTaxRow);
    };
    // Every removal is recorded, told or not, so that the places of added rows can be shifted past
    // it.
    std::vector<std::size_t> removed;
    for (const LedgerChange& change : changes) {
        switch (change.kind) {
            case Kind::journalRowRemoved:
                removed.push_back(change.position);
                if (tells(entry.positionBefore, entry.before, journal[change.position])) {
                    entry.before = journal[change.position].toRow();
                    entry.positionBefore = change.position;
                }
                break;
            case Kind::journalRowAdded: {
                if (!tells(entry.positionAfter, entry.after, change.row)) break;
                // Its place once the rows removed before it (a correction's) are gone.
                std::size_t place = journal.placeFor(change.row.codeDateKey);
                // placeFor answers for the journal as before the step. Example: rows 2 and 9
                // removed earlier in `changes`, placeFor gives 7, so the row lands at 6. Removals
                // listed after this change do not count.
                place -= static_cast<std::size_t>(
                    std::count_if(removed.begin(), removed.end(),
                                  [place](std::size_t at) { return at < place; }));
                entry.after = change.row;
                entry.positionAfter = place;
                break;
            }
            // An explicit position is taken as it stands, with no tax-row preference and no shift
            // for removals.
            case Kind::journalRowInsertedAt:
                entry.after = change.row;
                entry.positionAfter = change.position;
                break;
            case Kind::chartReplaced: {
                entry.kind = HistoryEntry::Kind::chartChanged;
                entry.chartBefore = document.accounts();
                // The new chart goes through a scratch document's replaceChart, so chartAfter is
                // in the form the document itself would keep, comparable with chartBefore.
                LedgerDocument sorted;
                sorted.replaceChart(change.accounts);
                entry.chartAfter = sorted.accounts();
                break;
            }
            case Kind::companyChanged:
                entry.kind = HistoryEntry::Kind::companyChanged;
                entry.companyBefore = document.company;
                entry.companyAfter = change.company;
                break;
            case Kind::journalEmptied:
            case Kind::snapshot:
                break;
        }
    }
    // Row positions decide the kind last, so they override a chart or company kind set above.
    // Neither position set leaves the kind as the switch left it.
    if (entry.positionBefore && entry.positionAfter) {
        entry.kind = HistoryEntry::Kind::corrected;
    } else if (entry.positionAfter) {
        entry.kind = HistoryEntry::Kind::added;
    } else if (entry.positionBefore) {
        entry.kind = HistoryEntry::Kind::deleted;
    }
    entry = stampedEntry(std::move(entry), now);
    if (entry.positionAfter) {
        // An empty closing date falls back to the latest date of the journal as it is before this
        // step.
        const std::string closing = closingDate.empty() ? lastJournalDate(journal) : closingDate;
        // The row is judged against the local date of the entry's own stamp, not a fresh clock
        // reading.
        entry.late = isLateChange(entry.after, closing, localDateText(entry.utcSeconds));
    }
    return entry;
}

void LateRows::note(const HistoryEntry& entry) {
    // A step thrown away put nothing into the books.
    if (entry.thrownAway) return;
    if (entry.positionBefore) {
        const auto found = rows_.find(lateRowKey(entry.before));
        // A count that reaches zero is erased, so contains never finds a key with nothing behind
        // it.
        if (found != rows_.end() && --found->second == 0) rows_.erase(found);
    }
    // Counted, not just marked, since the journal can hold identical rows more than once.
    if (entry.positionAfter && entry.late) ++rows_[lateRowKey(entry.after)];
}

bool LateRows::contains(const JournalRowView& row) const {
    // An empty map answers without building the row's key.
    return !rows_.empty() && rows_.contains(lateRowKey(row));
}

}  // namespace tallyleaf
