// The history of every change made to a ledger's books: NAME.tlyb.history beside the ledger.
// Unlike the recovery log it is never emptied and never rewritten: records are only appended,
// each flushed before the change counts as done, so corrections and deletions stay visible with
// what was there before.
//
// The file is binary: a header (magic, format version, checksum), then records framed like the
// recovery log's (length and CRC-32C). Bytes that are no whole record are damage: the reader
// reports where it starts and takes up again at the next record whose framing and checksum hold
// (or the next segment marker). A writer that finds the file ending in damage leaves those bytes
// as they are and writes a marker after them, so the damage stays on record and the records
// after it are read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/file_replacement.h"
#include "ledger/journal.h"
#include "ledger/large_memory.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

struct HistoryEntry {
    enum class Kind {
        added,           // 追加: after, positionAfter
        corrected,       // 訂正: before and after, both positions
        deleted,         // 削除: before, positionBefore
        chartChanged,    // 勘定科目変更: chartBefore, chartAfter
        companyChanged,  // 基礎情報変更: companyBefore, companyAfter
        closingDateSet,  // 締め日設定: closingDate (empty: taken away)
        discarded,       // 破棄: the user threw away the discardedSteps steps before it unsaved
    };
    // How the change came about: made by a window, or by 元に戻す / やり直し of an earlier one.
    enum class Step { made, undone, redone };

    Kind kind = Kind::added;
    Step step = Step::made;
    std::string localTime;        // "2026-03-31T17:05:09", the local time of the change
    std::int64_t utcSeconds = 0;  // the same, seconds since the epoch
    std::optional<std::uint64_t> positionBefore;  // journal positions, 0-based
    std::optional<std::uint64_t> positionAfter;
    JournalRow before;
    JournalRow after;
    std::vector<AccountRow> chartBefore;
    std::vector<AccountRow> chartAfter;
    CompanyInfo companyBefore;
    CompanyInfo companyAfter;
    std::string closingDate;
    std::uint64_t discardedSteps = 0;
    // The after row was entered after the closing date and is dated on or before it.
    bool late = false;
    // Not stored: a later 破棄 threw this step away, so it never reached the file.
    bool thrownAway = false;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// "追加", "訂正", ...
const char* historyKindCaption(HistoryEntry::Kind kind);
// "" for a change made directly, "元に戻す" or "やり直し".
const char* historyStepCaption(HistoryEntry::Step step);
// The step's caption, followed by "破棄" when the step was thrown away ("元に戻す・破棄").
std::string historyHowText(const HistoryEntry& entry);

// Bytes of the file that are no whole record: from `fromByte` (after `recordIndex` intact
// records) up to `toByte`, where the next segment begins or the file ends.
struct HistoryDamage {
    std::uint64_t fromByte = 0;
    std::size_t recordIndex = 0;
    std::uint64_t toByte = 0;

    friend bool operator==(const HistoryDamage&, const HistoryDamage&) = default;
};

// A year's history holds many entries: they are kept where touching them first costs least.
using HistoryEntries = std::vector<HistoryEntry, LargeAllocator<HistoryEntry>>;

struct ChangeHistory {
    HistoryEntries entries;  // oldest first
    std::vector<HistoryDamage> damage;
    // The ledger file the header names as the history's own ("NAME.tlyb"); empty when it names
    // none (a history made before histories named their ledger, or no header).
    std::string ledgerName;
    // The file is there but cannot be read (errno); 0 when it was read or there is none.
    int unreadable = 0;
    // The file names another ledger as its own (it was copied from that ledger's): the name.
    // Nothing of it is read, and nothing is appended to it.
    std::string otherLedger;

    // The closing date last set; empty when none is set.
    std::string closingDate() const;
};

// "NAME.tlyb.history" beside the ledger.
std::string historyPathFor(const std::string& ledgerPath);

// Every intact record of the bytes, and where they are damaged (an unknown header is damage from
// byte 0). Memory follows the records whose checksum held, never a count read from the bytes.
ChangeHistory parseChangeHistory(std::string_view bytes);
// The history at the path; nullopt when there is nothing there. Something there that is no
// regular file or cannot be read gives a history with `unreadable` set.
std::optional<ChangeHistory> readChangeHistory(const std::string& path);

// Marks the steps that the entry at `at`, a 破棄, threw away: the discardedSteps steps before it
// that no earlier 破棄 took.
void noteThrownAway(HistoryEntries& entries, std::size_t at);
// How many of the steps at the end of the entries, after the last 破棄, were made at or after
// `since` (seconds since the epoch): the ones a recovery log begun then holds.
std::uint64_t stepsSince(const HistoryEntries& entries, std::int64_t since);

// The header of an empty history made for the ledger file of that name ("NAME.tlyb"; empty:
// any), and one entry's framed record: what the file holds.
std::string historyHeader(std::string_view ledgerName = {});
// The bytes after the header (all of them when there is no header).
std::string_view historyRecords(std::string_view bytes);
bool appendHistoryRecord(const HistoryEntry& entry, std::string& out);

// Whether the entry is late: it puts a row dated on or before `closingDate` into the journal on a
// day after it. An empty or unreadable closing date makes nothing late.
bool isLateChange(const JournalRowView& after, std::string_view closingDate,
                  std::string_view changeDate);

// A history open for appending (O_APPEND). Move-only; it owns its descriptor.
class ChangeHistoryFile {
public:
    // Opens the history at the path, creating it (0600, header flushed with its folder entry) when
    // there is none. When the file ends in damage, a segment marker is appended after it first.
    // nullopt when it cannot be opened, or the file there is not a change history, another
    // ledger's, not a regular file or not the user's own (it is left as it is).
    static std::optional<ChangeHistoryFile> open(const std::string& path);
    // Creates the history at the path afresh, holding the records of `content` (a whole
    // history's bytes) under a header for the path's ledger: written beside it and renamed over
    // it once flushed. A history already there is
    // kept, renamed to PATH.replaced-UTCSECONDS. nullopt on any error (the old file untouched).
    static std::optional<ChangeHistoryFile> replaceWith(const std::string& path,
                                                        std::string_view content);

    // Appends the entry and flushes it (fdatasync) before returning. False on any error.
    bool append(const HistoryEntry& entry);
    // Appends the entry without the flush, which `flush` makes for many at once.
    bool appendUnflushed(const HistoryEntry& entry);
    bool flush();

    const std::string& path() const { return path_; }

private:
    ChangeHistoryFile(std::string path, FileDescriptor fd);

    std::string path_;
    FileDescriptor fd_;
    std::string record_;
};

// The bytes of the history file at the path; an empty history's when there is none, nullopt
// when it cannot be read.
std::optional<std::string> historyBytes(const std::string& path);

}  // namespace tallyleaf
