/*
 * Reads and writes the change history file: a header that may name its ledger, then framed records
 * that each hold one HistoryEntry, with segment markers after damage. Reading goes readHeader,
 * then layOut, which splits the bytes into record and damage stretches before anything is decoded,
 * then parseChangeHistory. That step decodes each record in place, turns the ones that fail into
 * damage, and marks the steps thrown away as each 破棄 is met. Writing goes through
 * ChangeHistoryFile: open checks the file and writes a header or a segment marker as needed, then
 * each append encodes with appendHistoryRecord, writes at the end and syncs, cutting the file back
 * to its old size when a step fails.
 */
#include "ledger/change_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"
#include "ledger/record_coding.h"

namespace tallyleaf {
namespace {

using record_coding::Decoder;
using record_coding::Encoder;
using record_coding::kFrameSize;

// Header: magic, version (u32), in version 2 the name of the ledger file it was made for (text),
// then CRC-32C of all that. Record payload: kind (u8), step (u8), UTC
// seconds (i64), local time (text), flags (u8: 1 late, 2 positionBefore, 4 positionAfter), the
// two positions (u64), then the kind's fields. Segment marker: its magic, the byte where the
// damage it follows began (u64), CRC-32C of both.
constexpr std::string_view kMagic{"TLYBHIST", 8};
// historyHeader writes this version; readHeader still accepts version 1, whose header holds no
// name, and rejects every other version.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kUnnamedVersion = 1;
constexpr std::string_view kSegmentMagic{"TLYBHSEG", 8};
// 20 bytes: the 8-byte magic, the u64 offset and the u32 CRC, which isSegmentMarker checks over
// the first 16.
constexpr std::size_t kSegmentSize = kSegmentMagic.size() + 8 + 4;

// Fixed here so that reordering the enums cannot change old histories.
enum StoredKind : std::uint8_t {
    storedAdded = 1,
    storedCorrected = 2,
    storedDeleted = 3,
    storedChart = 4,
    storedCompany = 5,
    storedClosingDate = 6,
    storedDiscarded = 7,
};

constexpr std::uint8_t kLate = 1;
constexpr std::uint8_t kHasBefore = 2;
constexpr std::uint8_t kHasAfter = 4;

std::uint8_t storedKind(HistoryEntry::Kind kind) {
    using Kind = HistoryEntry::Kind;
    switch (kind) {
        case Kind::added:
            return storedAdded;
        case Kind::corrected:
            return storedCorrected;
        case Kind::deleted:
            return storedDeleted;
        case Kind::chartChanged:
            return storedChart;
        case Kind::companyChanged:
            return storedCompany;
        case Kind::closingDateSet:
            return storedClosingDate;
        case Kind::discarded:
            return storedDiscarded;
    }
    // Reached only for a value outside the enum; 0 is no stored kind, so kindOf rejects it and
    // such a record would read back as damage.
    return 0;
}

std::optional<HistoryEntry::Kind> kindOf(std::uint8_t stored) {
    using Kind = HistoryEntry::Kind;
    switch (stored) {
        case storedAdded:
            return Kind::added;
        case storedCorrected:
            return Kind::corrected;
        case storedDeleted:
            return Kind::deleted;
        case storedChart:
            return Kind::chartChanged;
        case storedCompany:
            return Kind::companyChanged;
        case storedClosingDate:
            return Kind::closingDateSet;
        case storedDiscarded:
            return Kind::discarded;
        default:
            return std::nullopt;
    }
}

// Decodes into `entry`, which must be fresh: decoded in place, a long history is not moved about.
bool decodeEntry(std::string_view payload, HistoryEntry& entry) {
    Decoder decoder(payload);
    const auto kind = kindOf(decoder.byte());
    const auto step = decoder.byte();
    // Step has three values, stored as 0 to 2; an unknown kind or step makes the whole record
    // undecodable.
    if (!kind || step > 2) return false;
    entry.kind = *kind;
    entry.step = static_cast<HistoryEntry::Step>(step);
    entry.utcSeconds = decoder.i64();
    entry.localTime = decoder.text();
    const auto flags = decoder.byte();
    const auto before = decoder.u64();
    const auto after = decoder.u64();
    // Absent positions are stored as 0, so only the flag bits tell a real position 0 from none.
    entry.late = (flags & kLate) != 0;
    if ((flags & kHasBefore) != 0) entry.positionBefore = before;
    if ((flags & kHasAfter) != 0) entry.positionAfter = after;
    using Kind = HistoryEntry::Kind;
    switch (entry.kind) {
        case Kind::added:
        case Kind::corrected:
        case Kind::deleted:
            entry.before = decoder.row();
            entry.after = decoder.row();
            break;
        case Kind::chartChanged:
            entry.chartBefore = decoder.accounts();
            entry.chartAfter = decoder.accounts();
            break;
        case Kind::companyChanged:
            entry.companyBefore = decoder.company();
            entry.companyAfter = decoder.company();
            break;
        case Kind::closingDateSet:
            entry.closingDate = decoder.text();
            break;
        case Kind::discarded:
            entry.discardedSteps = decoder.u64();
            break;
    }
    // In the order encodeEntry wrote them.
    decoder.startTrailer();
    switch (entry.kind) {
        case Kind::added:
        case Kind::corrected:
        case Kind::deleted:
            decoder.attributesOf(entry.before);
            decoder.attributesOf(entry.after);
            break;
        case Kind::chartChanged:
            decoder.attributesOf(entry.chartBefore);
            decoder.attributesOf(entry.chartAfter);
            break;
        case Kind::companyChanged:
            decoder.attributesOf(entry.companyBefore);
            decoder.attributesOf(entry.companyAfter);
            break;
        case Kind::closingDateSet:
        case Kind::discarded:
            break;
    }
    // Every read must have succeeded and the payload must be used up exactly; otherwise
    // parseChangeHistory drops the entry and counts its bytes as damage.
    return decoder.ok() && decoder.atEnd();
}

std::string segmentMarker(std::uint64_t damageFrom) {
    std::string marker(kSegmentMagic);
    Encoder encoder(marker);
    encoder.u64(damageFrom);
    encoder.u32(record_coding::crc32c(marker));
    return marker;
}

bool isSegmentMarker(std::string_view bytes) {
    // All 20 bytes must be there, so a marker cut off at the file's end reads as damage.
    if (bytes.size() < kSegmentSize || bytes.substr(0, kSegmentMagic.size()) != kSegmentMagic) {
        return false;
    }
    return record_coding::littleEndian32(bytes.substr(kSegmentSize - 4)) ==
           record_coding::crc32c(bytes.substr(0, kSegmentSize - 4));
}

struct Header {
    std::size_t size = 0;
    std::string ledgerName;  // empty: made before histories named their ledger
};

std::optional<Header> readHeader(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    Decoder decoder(bytes.substr(kMagic.size()));
    Header header;
    const auto version = decoder.u32();
    // Version 2 is magic, version, name length, name, then the CRC: for a 6-byte name that is 8 +
    // 4 + 4 + 6 + 4 = 26 bytes; version 1 is 8 + 4 + 4 = 16.
    if (version == kVersion) {
        const auto length = decoder.u32();
        // A length beyond kLongestLedgerName, which historyHeader never writes, makes the header
        // unknown instead of reading a long name.
        if (!decoder.ok() || length > record_coding::kLongestLedgerName) return std::nullopt;
        header.ledgerName = std::string(bytes.substr(kMagic.size() + 8, length));
        header.size = kMagic.size() + 8 + length + 4;
    } else if (version == kUnnamedVersion) {
        header.size = kMagic.size() + 4 + 4;
    } else {
        return std::nullopt;
    }
    // The checksum's place is only known once the size is; a header that fails it is unknown, and
    // layOut then scans from byte 0.
    if (!record_coding::endsInItsChecksum(bytes, header.size)) return std::nullopt;
    return header;
}

// "NAME.tlyb" for ".../NAME.tlyb.history".
std::string ledgerNameOf(const std::string& historyPath) {
    std::string name = fileNameOf(historyPath);
    constexpr std::string_view suffix = ".history";
    if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
}

// A history named for another ledger is that ledger's, whatever its name says now.
bool madeForAnother(const Header& header, const std::string& historyPath) {
    // A version 1 header names no ledger, so it is never another's.
    return !header.ledgerName.empty() && header.ledgerName != ledgerNameOf(historyPath);
}

// The smallest payload an entry has: kind, step, time, local time's length, flags, positions.
constexpr std::size_t kSmallestPayload = 1 + 1 + 8 + 4 + 1 + 8 + 8;

// Whether an intact record starts here: looked at cheaply first, since after damage every byte
// is tried, and only then checksummed.
std::optional<std::string_view> recordAt(std::string_view rest) {
    if (rest.size() < kFrameSize + kSmallestPayload) return std::nullopt;
    // The length is the first 4 bytes, little-endian; one below 31 or past the bytes left cannot
    // be a record, and the payload's first two bytes must be a known kind and a step of at most 2.
    const auto length = record_coding::littleEndian32(rest);
    if (length < kSmallestPayload || length > rest.size() - kFrameSize) return std::nullopt;
    if (!kindOf(static_cast<std::uint8_t>(rest[kFrameSize])) ||
        static_cast<std::uint8_t>(rest[kFrameSize + 1]) > 2) {
        return std::nullopt;
    }
    // Only candidates that passed the tests above reach framedPayload, which gives the payload
    // when the frame's checksum holds.
    return record_coding::framedPayload(rest);
}

// A stretch of the file: one intact record's frame, or damage.
struct Stretch {
    std::size_t from = 0;
    std::size_t to = 0;
    bool record = false;
};

// Where the records and the damage lie, found before anything is decoded.
std::vector<Stretch> layOut(std::string_view bytes) {
    std::vector<Stretch> stretches;
    std::size_t damageFrom = std::string_view::npos;
    const auto endDamage = [&](std::size_t to) {
        if (damageFrom == std::string_view::npos) return;
        stretches.push_back({damageFrom, to, false});
        damageFrom = std::string_view::npos;
    };
    const auto header = readHeader(bytes);
    // Without a readable header scanning starts at byte 0, so the header's bytes become damage.
    std::size_t at = header ? header->size : 0;
    while (at < bytes.size()) {
        const auto rest = bytes.substr(at);
        // A marker closes any damage before it and is skipped; it makes no stretch of its own.
        if (isSegmentMarker(rest)) {
            endDamage(at);
            at += kSegmentSize;
        } else if (const auto payload = recordAt(rest)) {
            endDamage(at);
            stretches.push_back({at, at + kFrameSize + payload->size(), true});
            at = stretches.back().to;
        } else {
            // Neither record nor marker here: damage begins or goes on, and the next byte is
            // tried. Example: after a 40-byte record at h come 5 stray bytes and a marker, giving
            // a record h to h+40, damage h+40 to h+45, and the marker's 20 bytes in neither.
            if (damageFrom == std::string_view::npos) damageFrom = at;
            ++at;
        }
    }
    // Damage that runs to the end is closed at the file's size, which is what endsInDamage looks
    // for.
    endDamage(bytes.size());
    return stretches;
}

void noteDamage(ChangeHistory& history, std::size_t from, std::size_t to) {
    auto& damage = history.damage;
    // A record that checks out but cannot be decoded joins the damage next to it.
    if (!damage.empty() && damage.back().toByte == from &&
        damage.back().recordIndex == history.entries.size()) {
        // Example: damage from byte 100 to 130 after 5 entries, then an undecodable record from
        // 130 to 170; the failed entry was popped, so the count is still 5 and the damage becomes
        // 100 to 170.
        damage.back().toByte = to;
        return;
    }
    // Otherwise a new stretch of damage, with how many entries were decoded before it.
    damage.push_back({from, history.entries.size(), to});
}

bool endsInDamage(const ChangeHistory& history, std::size_t size) {
    // The last damage reaches `size` only when no record or marker follows it before the file
    // ends.
    return !history.damage.empty() && history.damage.back().toByte == size;
}

}  // namespace

const char* historyKindCaption(HistoryEntry::Kind kind) {
    using Kind = HistoryEntry::Kind;
    switch (kind) {
        case Kind::added:
            return "追加";
        case Kind::corrected:
            return "訂正";
        case Kind::deleted:
            return "削除";
        case Kind::chartChanged:
            return "勘定科目変更";
        case Kind::companyChanged:
            return "基礎情報変更";
        case Kind::closingDateSet:
            return "締め日設定";
        case Kind::discarded:
            return messages::kThrownAwayMark;
    }
    return "";
}

const char* historyStepCaption(HistoryEntry::Step step) {
    switch (step) {
        case HistoryEntry::Step::made:
            return "";
        case HistoryEntry::Step::undone:
            return "元に戻す";
        case HistoryEntry::Step::redone:
            return "やり直し";
    }
    return "";
}

std::string historyHowText(const HistoryEntry& entry) {
    std::string how = historyStepCaption(entry.step);
    // An entry not thrown away shows only its step's caption, empty for a change made directly.
    if (!entry.thrownAway) return how;
    // A directly made step that was thrown away shows the mark alone; otherwise the two are joined
    // with ・.
    return how.empty() ? messages::kThrownAwayMark : how + "・" + messages::kThrownAwayMark;
}

std::string ChangeHistory::closingDate() const {
    // Newest first: a closingDateSet with an empty date, the date taken away, also ends the search
    // and gives empty.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind == HistoryEntry::Kind::closingDateSet) return it->closingDate;
    }
    return {};
}

std::string historyPathFor(const std::string& ledgerPath) { return ledgerPath + ".history"; }

std::string historyHeader(std::string_view ledgerName) {
    std::string header(kMagic);
    Encoder encoder(header);
    encoder.u32(kVersion);
    // The name is cut to kLongestLedgerName, the most readHeader accepts, and the CRC covers the
    // magic, version, length and name written so far.
    encoder.text(ledgerName.substr(0, record_coding::kLongestLedgerName));
    encoder.u32(record_coding::crc32c(header));
    return header;
}

std::string_view historyRecords(std::string_view bytes) {
    const auto header = readHeader(bytes);
    return header ? bytes.substr(header->size) : bytes;
}

bool appendHistoryRecord(const HistoryEntry& entry, std::string& out) {
    // openFrame gives where this record starts in `out`; on failure `out` is cut back to it and
    // holds what it held before.
    const auto start = record_coding::openFrame(out);
    Encoder encoder(out);
    encoder.byte(storedKind(entry.kind));
    encoder.byte(static_cast<std::uint8_t>(entry.step));
    encoder.i64(entry.utcSeconds);
    encoder.text(entry.localTime);
    encoder.byte(static_cast<std::uint8_t>((entry.late ? kLate : 0) |
                                           (entry.positionBefore ? kHasBefore : 0) |
                                           (entry.positionAfter ? kHasAfter : 0)));
    encoder.u64(entry.positionBefore.value_or(0));
    encoder.u64(entry.positionAfter.value_or(0));
    using Kind = HistoryEntry::Kind;
    switch (entry.kind) {
        case Kind::added:
        case Kind::corrected:
        case Kind::deleted:
            encoder.row(entry.before);
            encoder.row(entry.after);
            break;
        case Kind::chartChanged:
            encoder.accounts(entry.chartBefore);
            encoder.accounts(entry.chartAfter);
            break;
        case Kind::companyChanged:
            encoder.company(entry.companyBefore);
            encoder.company(entry.companyAfter);
            break;
        case Kind::closingDateSet:
            encoder.text(entry.closingDate);
            break;
        case Kind::discarded:
            encoder.u64(entry.discardedSteps);
            break;
    }
    encoder.finish();
    // A payload too long for its fields or a frame that cannot be closed leaves nothing in `out`
    // and returns false, so appendUnflushed writes no half record.
    if (encoder.tooLong() || !record_coding::closeFrame(out, start)) {
        out.resize(start);
        return false;
    }
    return true;
}

ChangeHistory parseChangeHistory(std::string_view bytes) {
    ChangeHistory history;
    if (const auto header = readHeader(bytes)) history.ledgerName = header->ledgerName;
    const std::vector<Stretch> stretches = layOut(bytes);
    std::size_t records = 0;
    for (const Stretch& stretch : stretches) records += stretch.record ? 1 : 0;
    // Reserved once from the record stretches, so entries decoded in place are never moved by
    // regrowing.
    history.entries.reserve(records);
    for (const Stretch& stretch : stretches) {
        if (stretch.record) {
            const auto payload =
                bytes.substr(stretch.from + kFrameSize, stretch.to - stretch.from - kFrameSize);
            // Decoded straight into a new last entry; on failure it is popped and its stretch
            // falls through to noteDamage.
            if (decodeEntry(payload, history.entries.emplace_back())) {
                if (history.entries.back().kind == HistoryEntry::Kind::discarded) {
                    // Marked as soon as each 破棄 is read: it touches only entries before it, all
                    // already decoded.
                    noteThrownAway(history.entries, history.entries.size() - 1);
                }
                continue;
            }
            history.entries.pop_back();
        }
        noteDamage(history, stretch.from, stretch.to);
    }
    return history;
}

std::optional<ChangeHistory> readChangeHistory(const std::string& path) {
    ChangeHistory history;
    FileDescriptor fd(openRegularForReading(path));
    if (!fd.valid()) {
        // Saved at once, since lstat may change errno.
        const int error = errno;
        struct stat status {};
        // A dangling link is something there all the same.
        if (error == ENOENT && ::lstat(path.c_str(), &status) != 0) return std::nullopt;
        // A path lstat still finds, such as a link to nothing, is reported as ELOOP instead of as
        // missing; any other error is kept as it came.
        history.unreadable = error == ENOENT ? ELOOP : error;
        return history;
    }
    auto bytes = readWholeFile(fd.get());
    if (!bytes) {
        // A failed read that left errno at 0 is still reported, as EIO.
        history.unreadable = errno != 0 ? errno : EIO;
        return history;
    }
    // A history copied from another ledger is not parsed at all: only the name it gives is
    // returned.
    if (const auto header = readHeader(*bytes); header && madeForAnother(*header, path)) {
        history.otherLedger = header->ledgerName;
        return history;
    }
    return parseChangeHistory(*bytes);
}

std::optional<std::string> historyBytes(const std::string& path) {
    FileDescriptor fd(openRegularForReading(path));
    if (!fd.valid()) {
        struct stat status {};
        if (errno == ENOENT && ::lstat(path.c_str(), &status) != 0) {
            // Nothing at all at the path: the bytes of an empty history for the path's ledger, the
            // same header open would create.
            return historyHeader(ledgerNameOf(path));
        }
        return std::nullopt;
    }
    return readWholeFile(fd.get());
}

void noteThrownAway(HistoryEntries& entries, std::size_t at) {
    std::uint64_t left = entries[at].discardedSteps;
    // Walks back from the entry before `at`; an earlier 破棄 ends the walk. Example: added,
    // closingDateSet, corrected, then a 破棄 of 2 marks corrected and added and leaves the closing
    // date.
    for (std::size_t i = at; left > 0 && i-- > 0;) {
        HistoryEntry& entry = entries[i];
        if (entry.kind == HistoryEntry::Kind::discarded) break;
        // The closing date lives in the history alone: throwing the books' changes away keeps it.
        if (entry.kind == HistoryEntry::Kind::closingDateSet) continue;
        entry.thrownAway = true;
        --left;
    }
}

std::uint64_t stepsSince(const HistoryEntries& entries, std::int64_t since) {
    std::uint64_t steps = 0;
    // From the newest entry back; an entry older than `since` or a 破棄 ends the count, and closing
    // dates are passed uncounted. Example: entries at 90, 100 and 110, the last a closingDateSet,
    // with `since` 100, give 1.
    for (std::size_t i = entries.size(); i-- > 0;) {
        const HistoryEntry& entry = entries[i];
        if (entry.kind == HistoryEntry::Kind::discarded || entry.utcSeconds < since) break;
        if (entry.kind != HistoryEntry::Kind::closingDateSet) ++steps;
    }
    return steps;
}

bool isLateChange(const JournalRowView& after, std::string_view closingDate,
                  std::string_view changeDate) {
    const auto closing = parseDateText(closingDate);
    const auto row = parseDateText(after.date);
    const auto change = parseDateText(changeDate);
    // Any of the three dates that fails to parse makes the change not late; a row dated on the
    // closing date counts, a change made on that day does not.
    return closing && row && change && *row <= *closing && *change > *closing;
}

ChangeHistoryFile::ChangeHistoryFile(std::string path, FileDescriptor fd)
    : path_(std::move(path)), fd_(std::move(fd)) {}

std::optional<ChangeHistoryFile> ChangeHistoryFile::open(const std::string& path) {
    // O_NOFOLLOW refuses a link as the last part of the path, O_NONBLOCK keeps the open from
    // waiting on a FIFO, and a missing file is created as 0600.
    FileDescriptor fd(::open(path.c_str(),
                             O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                             S_IRUSR | S_IWUSR));
    struct stat status {};
    // Appending to a pipe, a device or another user's file would keep nothing.
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    const auto bytes = readWholeFile(fd.get());
    if (!bytes) return std::nullopt;
    // An empty file, new or left empty, gets its header, flushed; the folder is synced too so that
    // a new entry for the file lasts.
    if (bytes->empty()) {
        if (!writeAt(fd.get(), historyHeader(ledgerNameOf(path)), 0) || ::fsync(fd.get()) != 0) {
            return std::nullopt;
        }
        syncDirectory(directoryOf(path));
        return ChangeHistoryFile(path, std::move(fd));
    }
    // Someone else's file, or one whose header is gone: appending would not make it a history.
    // Another ledger's history is that ledger's to append to.
    const auto header = readHeader(*bytes);
    if (!header || madeForAnother(*header, path)) return std::nullopt;
    // Parsed only to learn whether the file ends in damage; the marker then records where that
    // damage began.
    const auto history = parseChangeHistory(*bytes);
    if (endsInDamage(history, bytes->size()) &&
        (!writeAt(fd.get(), segmentMarker(history.damage.back().fromByte), bytes->size()) ||
         ::fdatasync(fd.get()) != 0)) {
        return std::nullopt;
    }
    return ChangeHistoryFile(path, std::move(fd));
}

std::optional<ChangeHistoryFile> ChangeHistoryFile::replaceWith(const std::string& path,
                                                                std::string_view content) {
    // The copy belongs to the ledger at its new name.
    const std::string copy =
        historyHeader(ledgerNameOf(path)) + std::string(historyRecords(content));
    ScratchFile scratch;
    // The whole copy is written and flushed in a scratch file before anything at the path is
    // touched.
    if (!scratch.create(path + ".") || !writeAt(scratch.fd(), copy, 0) || !scratch.flush()) {
        return std::nullopt;
    }
    // A history of the ledger that the save replaces is evidence too: it is set aside, not lost.
    struct stat status {};
    // lstat finds whatever entry is at the path, a link included; when keepAside fails nothing is
    // replaced.
    if (::lstat(path.c_str(), &status) == 0 && !keepAside(path, "replaced")) return std::nullopt;
    if (!scratch.putInPlace(path)) return std::nullopt;
    // Reopened through open, which checks the placed file and gives the descriptor appends use.
    return open(path);
}

bool ChangeHistoryFile::append(const HistoryEntry& entry) {
    struct stat status {};
    // The size before the record is taken first, so a record whose flush fails can be cut off
    // again.
    if (!fd_.valid() || ::fstat(fd_.get(), &status) != 0) return false;
    if (!appendUnflushed(entry)) return false;
    if (flush()) return true;
    // A record that may not have reached the disk is taken back, as a failed write is.
    [[maybe_unused]] const int cut = ::ftruncate(fd_.get(), status.st_size);
    return false;
}

bool ChangeHistoryFile::flush() { return fd_.valid() && ::fdatasync(fd_.get()) == 0; }

bool ChangeHistoryFile::appendUnflushed(const HistoryEntry& entry) {
    if (!fd_.valid()) return false;
    record_.clear();
    if (!appendHistoryRecord(entry, record_)) return false;
    struct stat status {};
    // The size before writing, to cut a part-record off again.
    if (::fstat(fd_.get(), &status) != 0) return false;
    // O_APPEND: the offset given is ignored, each record goes after the last.
    if (writeAt(fd_.get(), record_, 0)) return true;
    // A part-record would hide the records appended after it until the next segment.
    [[maybe_unused]] const int cut = ::ftruncate(fd_.get(), status.st_size);
    return false;
}

}  // namespace tallyleaf
