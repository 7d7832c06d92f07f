/*
 * Keeps an append-only log of ledger changes beside the ledger file so that unsaved work survives
 * a crash, and reads it back. A log starts with a checksummed header that names the file state it
 * builds on. create writes that header, resume and readRecoveryLog scan the framed records after
 * it, and append and appendAll add records, each synced before end_ moves on. scanLog splits
 * records into the whole ones before the first damage and the intact ones found after it, and
 * applyChanges replays a list onto a document. Every open for writing takes an exclusive flock,
 * which recoveryLogInUse probes.
 */
#include "ledger/recovery_log.h"

#include "ledger/record_coding.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <limits>
#include <utility>

namespace tallyleaf {
namespace {

// Header: magic, version (u32), base (u8 hasFile, u64 device, inode, size, i64 modifiedNs), in
// version 2 the name of the ledger file it was made for (text, empty for a new ledger), CRC-32C
// of all that. Record: payload length (u32), CRC-32C of the length's bytes and the
// payload (u32), payload: kind (u8), time (i64), then the kind's fields. Integers are
// little-endian; a text is its byte count (u32) and its bytes.
constexpr std::string_view kMagic{"TLYBRLOG", 8};
// Version 2 adds the ledger name; version 1 headers are still read, with an empty name.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kUnnamedVersion = 1;
// The hasFile byte plus four 8-byte integers: 33 bytes.
constexpr std::size_t kBaseSize = 1 + 4 * 8;
// 8 magic + 4 version + 33 base + 4 checksum = 49, the whole of a version-1 header.
constexpr std::size_t kUnnamedHeaderSize = kMagic.size() + 4 + kBaseSize + 4;
// 49 + a 4-byte name length + 1024 name bytes = 1077, the most madeForAnother reads.
constexpr std::size_t kLongestHeader = kUnnamedHeaderSize + 4 + record_coding::kLongestLedgerName;

// The record kinds as stored; fixed here so that reordering the enum cannot change old logs.
enum StoredKind : std::uint8_t {
    storedRowAdded = 1,
    storedRowRemoved = 2,
    storedChart = 3,
    storedCompany = 4,
    storedEmptied = 5,
    storedSnapshot = 6,
    // recordAt accepts only kinds from storedRowAdded to storedRowInsertedAt, so any kind added
    // here must stay inside that range check.
    storedRowInsertedAt = 7,
};

using record_coding::Decoder;
using record_coding::Encoder;
using record_coding::kFrameSize;

// Field order must match decodeBase exactly.
void encodeBase(Encoder& encoder, const RecoveryBase& base) {
    encoder.byte(base.hasFile ? 1 : 0);
    encoder.u64(base.device);
    encoder.u64(base.inode);
    encoder.u64(base.size);
    encoder.i64(base.modifiedNs);
}

std::optional<RecoveryBase> decodeBase(Decoder& decoder) {
    RecoveryBase base;
    const auto hasFile = decoder.byte();
    base.hasFile = hasFile == 1;
    base.device = decoder.u64();
    base.inode = decoder.u64();
    base.size = decoder.u64();
    base.modifiedNs = decoder.i64();
    // Every field is read before ok() is checked, since a failed read just returns 0; a hasFile
    // byte other than 0 or 1 counts as damage.
    if (!decoder.ok() || hasFile > 1) return std::nullopt;
    return base;
}

// Appends the change's record, frame included, to `out`; false when something is too long to
// store.
bool encodeRecord(const LedgerChange& change, std::int64_t time, std::string& out) {
    // Reserves the 8 frame bytes that closeFrame fills in once the payload's length is known.
    const auto start = record_coding::openFrame(out);
    Encoder encoder(out);
    using Kind = LedgerChange::Kind;
    switch (change.kind) {
        case Kind::journalRowAdded:
            encoder.byte(storedRowAdded);
            encoder.i64(time);
            encoder.row(change.row);
            break;
        case Kind::journalRowRemoved:
        case Kind::journalRowInsertedAt:
            encoder.byte(change.kind == Kind::journalRowRemoved ? storedRowRemoved
                                                                : storedRowInsertedAt);
            encoder.i64(time);
            // Removed and inserted rows carry their position; an added row does not.
            encoder.u64(change.position);
            encoder.row(change.row);
            break;
        case Kind::chartReplaced:
            encoder.byte(storedChart);
            encoder.i64(time);
            encoder.accounts(change.accounts);
            break;
        case Kind::companyChanged:
            encoder.byte(storedCompany);
            encoder.i64(time);
            encoder.company(change.company);
            break;
        case Kind::journalEmptied:
            encoder.byte(storedEmptied);
            encoder.i64(time);
            break;
        case Kind::snapshot:
            encoder.byte(storedSnapshot);
            encoder.i64(time);
            encoder.company(change.company);
            encoder.accounts(change.accounts);
            // Counted here and written row by row, which is the shape Decoder::rows reads back: a
            // u32 count, then the rows.
            encoder.count(change.rows.size());
            for (const auto& row : change.rows) encoder.row(row);
            break;
    }
    // The attribute trailer follows all fields, holding attributes in the order row(), accounts()
    // and company() were called; for a snapshot that is company, accounts, then rows.
    encoder.finish();
    // False when any count or text did not fit its u32 or the payload is too long to frame.
    return !encoder.tooLong() && record_coding::closeFrame(out, start);
}

std::optional<LedgerChange> decodePayload(std::string_view payload, std::int64_t& time) {
    Decoder decoder(payload);
    LedgerChange change;
    const auto kind = decoder.byte();
    // time is set before the kind is checked, so the caller's variable changes even when nullopt
    // comes back.
    time = decoder.i64();
    switch (kind) {
        case storedRowAdded:
            change.kind = LedgerChange::Kind::journalRowAdded;
            change.row = decoder.row();
            break;
        case storedRowRemoved:
        case storedRowInsertedAt:
            change.kind = kind == storedRowRemoved ? LedgerChange::Kind::journalRowRemoved
                                                   : LedgerChange::Kind::journalRowInsertedAt;
            change.position = static_cast<std::size_t>(decoder.u64());
            change.row = decoder.row();
            break;
        case storedChart:
            change.kind = LedgerChange::Kind::chartReplaced;
            change.accounts = decoder.accounts();
            break;
        case storedCompany:
            change.kind = LedgerChange::Kind::companyChanged;
            change.company = decoder.company();
            break;
        case storedEmptied:
            change.kind = LedgerChange::Kind::journalEmptied;
            break;
        case storedSnapshot:
            change.kind = LedgerChange::Kind::snapshot;
            change.company = decoder.company();
            change.accounts = decoder.accounts();
            change.rows = decoder.rows();
            break;
        // An unknown kind byte is not a change.
        default:
            return std::nullopt;
    }
    // In the order encodeRecord wrote them.
    decoder.startTrailer();
    // Reads attributes in the same holder order encodeRecord wrote them.
    switch (change.kind) {
        case LedgerChange::Kind::journalRowAdded:
        case LedgerChange::Kind::journalRowRemoved:
        case LedgerChange::Kind::journalRowInsertedAt:
            decoder.attributesOf(change.row);
            break;
        case LedgerChange::Kind::chartReplaced:
            decoder.attributesOf(change.accounts);
            break;
        case LedgerChange::Kind::companyChanged:
            decoder.attributesOf(change.company);
            break;
        case LedgerChange::Kind::journalEmptied:
            break;
        case LedgerChange::Kind::snapshot:
            decoder.attributesOf(change.company);
            decoder.attributesOf(change.accounts);
            for (auto& row : change.rows) decoder.attributesOf(row);
            break;
    }
    // A payload must be used up exactly: leftover bytes make the record invalid just as missing
    // ones do.
    if (!decoder.ok() || !decoder.atEnd()) return std::nullopt;
    return change;
}

// The name is cut at 1024 bytes so that a reader's 1077-byte read always holds the whole header.
std::string encodeHeader(const RecoveryBase& base, std::string_view ledgerName) {
    std::string header(kMagic);
    Encoder encoder(header);
    encoder.u32(kVersion);
    encodeBase(encoder, base);
    encoder.text(ledgerName.substr(0, record_coding::kLongestLedgerName));
    // The checksum covers the magic too, since header starts with it.
    encoder.u32(record_coding::crc32c(header));
    return header;
}

struct Header {
    RecoveryBase base;
    std::string ledgerName;
    std::size_t size = 0;
};

std::optional<Header> decodeHeader(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    Decoder decoder(bytes.substr(kMagic.size()));
    const auto version = decoder.u32();
    if (version != kVersion && version != kUnnamedVersion) return std::nullopt;
    auto base = decodeBase(decoder);
    if (!base) return std::nullopt;
    // Until a name is read, the header is the 49-byte version-1 size.
    Header header{*base, {}, kUnnamedHeaderSize};
    if (version == kVersion) {
        const auto length = decoder.u32();
        if (!decoder.ok() || length > record_coding::kLongestLedgerName) return std::nullopt;
        // The name starts at byte 49 (8 magic, 4 version, 33 base, 4 length); "a.tlyb" gives a
        // size of 49 + 4 + 6 = 59, with its checksum at 55..58.
        header.ledgerName = std::string(bytes.substr(kUnnamedHeaderSize, length));
        header.size = kUnnamedHeaderSize + 4 + length;
    }
    // Also rejects bytes that stop before header.size, whatever substr above returned.
    if (!record_coding::endsInItsChecksum(bytes, header.size)) return std::nullopt;
    return header;
}

// "NAME.tlyb" for ".../.NAME.tlyb.recovery"; empty for a new ledger's log, which has no file.
std::string ledgerNameOf(const std::string& logPath) {
    const std::string name = fileNameOf(logPath);
    constexpr std::string_view suffix = ".recovery";
    // ".book.tlyb.recovery" (19 bytes) gives substr(1, 19 - 1 - 9) = "book.tlyb"; any other shape
    // yields an empty name, which is never compared.
    if (!name.starts_with('.') || !name.ends_with(suffix)) return {};
    return name.substr(1, name.size() - 1 - suffix.size());
}

struct ScannedLog {
    RecoveredChanges recovered;
    std::uint64_t wholeRecordsEnd = 0;  // the end of the last whole record before any damage
};

// The smallest payload a change has: its kind and time.
constexpr std::size_t kSmallestPayload = 1 + 8;

// Whether an intact record starts here: looked at cheaply first, since after damage every byte
// is tried, and only then checksummed.
std::optional<std::string_view> recordAt(std::string_view rest) {
    // 17 bytes at least: the 8-byte frame plus kind and time.
    if (rest.size() < kFrameSize + kSmallestPayload) return std::nullopt;
    const auto length = record_coding::littleEndian32(rest);
    // The kind byte is read before the checksum, as a cheap early rejection.
    const auto kind = static_cast<std::uint8_t>(rest[kFrameSize]);
    if (length < kSmallestPayload || length > rest.size() - kFrameSize || kind < storedRowAdded ||
        kind > storedRowInsertedAt) {
        return std::nullopt;
    }
    // Re-reads the length and compares the CRC-32C over length and payload.
    return record_coding::framedPayload(rest);
}

std::optional<ScannedLog> scanLog(std::string_view bytes) {
    const auto header = decodeHeader(bytes);
    if (!header) return std::nullopt;

    ScannedLog scanned;
    RecoveredChanges& recovered = scanned.recovered;
    recovered.base = header->base;
    recovered.ledgerName = header->ledgerName;
    std::size_t at = header->size;
    while (at < bytes.size()) {
        std::int64_t time = 0;
        std::optional<LedgerChange> change;
        const auto payload = recordAt(bytes.substr(at));
        if (payload) change = decodePayload(*payload, time);
        if (!change) {
            // Only the first damage sets wholeRecordsEnd; later damage leaves it alone.
            if (!recovered.tornTail) scanned.wholeRecordsEnd = at;
            recovered.tornTail = true;
            // After damage every later byte is tried as a possible record start.
            ++at;
            continue;
        }
        if (recovered.tornTail) {
            // Changes after damage are kept apart and give no first or last time.
            recovered.changesAfterDamage.push_back(std::move(*change));
        } else {
            recovered.changes.push_back(std::move(*change));
            if (recovered.changes.size() == 1) recovered.firstChangeTime = time;
            recovered.lastChangeTime = time;
        }
        // Moves past the frame and payload, so at never runs past bytes.size().
        at += kFrameSize + payload->size();
    }
    // Without damage the records end exactly at bytes.size(), so resume sees nothing to cut.
    if (!recovered.tornTail) scanned.wholeRecordsEnd = at;
    return scanned;
}

// True only when a readable header names a different ledger; a failed read, a bad header or an
// empty name gives false.
bool madeForAnother(int fd, const std::string& logPath) {
    std::string start(kLongestHeader, '\0');
    std::size_t got = 0;
    if (!readAt(fd, start.data(), start.size(), 0, got)) return false;
    // A short file leaves fewer than 1077 bytes, which decodeHeader then checks against its own
    // size.
    start.resize(got);
    const auto header = decodeHeader(start);
    return header && !header->ledgerName.empty() && header->ledgerName != ledgerNameOf(logPath);
}

// Opens a log to read or write: never through a link, never a pipe that would wait for a
// writer, never another user's file or one that others may write.
FileDescriptor openOwnLog(const std::string& logPath, int flags) {
    // O_NONBLOCK keeps a FIFO at this path from blocking the open, and O_NOFOLLOW refuses a
    // symbolic link.
    FileDescriptor fd(::open(logPath.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return FileDescriptor();
    }
    // A regular file after all: reads and writes may wait for the disk.
    const int openFlags = ::fcntl(fd.get(), F_GETFL);
    // Clears O_NONBLOCK again so that later reads and writes behave normally.
    if (openFlags < 0 || ::fcntl(fd.get(), F_SETFL, openFlags & ~O_NONBLOCK) != 0) {
        return FileDescriptor();
    }
    return fd;
}

bool lockExclusively(int fd) {
    // LOCK_NB fails at once when another process holds the lock; only an interrupted call is
    // retried.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// The row equal to `row` nearest to `position`, the earlier one of two as near.
std::optional<std::size_t> findEqualRow(const Journal& journal, std::size_t position,
                                        const JournalRowView& row) {
    const auto size = journal.size();
    if (size == 0) return std::nullopt;
    // A position past the end is clamped, e.g. 20 in a 10-row journal starts at row 9.
    position = std::min(position, size - 1);
    for (std::size_t distance = 0; distance < size; ++distance) {
        if (distance <= position && journal[position - distance] == row) {
            return position - distance;
        }
        // Looks at the earlier side first at each distance, e.g. from 5 it checks 5, 4, 6, 3, 7.
        if (distance > 0 && position + distance < size && journal[position + distance] == row) {
            return position + distance;
        }
    }
    return std::nullopt;
}

}  // namespace

// st_mtim of 3 s and 500 ns gives modifiedNs 3'000'000'500.
std::optional<RecoveryBase> RecoveryBase::ofFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    RecoveryBase base;
    base.hasFile = true;
    base.device = static_cast<std::uint64_t>(status.st_dev);
    base.inode = static_cast<std::uint64_t>(status.st_ino);
    base.size = static_cast<std::uint64_t>(status.st_size);
    base.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                      static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return base;
}

bool madeForAnotherLedger(const RecoveredChanges& recovered, const std::string& logPath) {
    // A log with no name never counts as another ledger's.
    return !recovered.ledgerName.empty() && recovered.ledgerName != ledgerNameOf(logPath);
}

std::string recoveryPathFor(const std::string& ledgerPath) {
    const auto slash = ledgerPath.rfind('/');
    // "main.tlyb" gives ".main.tlyb.recovery" and "books/main.tlyb" gives
    // "books/.main.tlyb.recovery", the shape ledgerNameOf takes apart.
    if (slash == std::string::npos) return "." + ledgerPath + ".recovery";
    return ledgerPath.substr(0, slash + 1) + "." + ledgerPath.substr(slash + 1) + ".recovery";
}

RecoveryLog::RecoveryLog(std::string path, FileDescriptor fd, std::uint64_t end)
    : path_(std::move(path)), fd_(std::move(fd)), end_(end) {}

std::optional<RecoveryLog> RecoveryLog::create(const std::string& logPath,
                                               const RecoveryBase& base) {
    // Not O_TRUNC: a log that another process holds must be left as it is.
    FileDescriptor fd(::open(logPath.c_str(),
                             O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                             S_IRUSR | S_IWUSR));
    struct stat status {};
    // The exclusive lock comes before any check of contents or any truncation.
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !lockExclusively(fd.get())) {
        return std::nullopt;
    }
    // Another ledger's log, copied here, is kept whole under another name; this ledger's log
    // starts afresh beside it.
    if (madeForAnother(fd.get(), logPath)) {
        if (!keepAside(logPath, "other-ledger") || ::unlink(logPath.c_str()) != 0) {
            return std::nullopt;
        }
        // The path has been unlinked, so this call creates and locks a new file there.
        return create(logPath, base);
    }
    // The books are nobody else's business, whatever an old log's mode was.
    if ((status.st_mode & 07777) != (S_IRUSR | S_IWUSR) &&
        ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
        return std::nullopt;
    }
    const auto header = encodeHeader(base, ledgerNameOf(logPath));
    // Truncation happens only after the lock is held; the header is synced before any record can
    // follow it.
    if (::ftruncate(fd.get(), 0) != 0 || !writeAt(fd.get(), header, 0) || ::fsync(fd.get()) != 0) {
        return std::nullopt;
    }
    // Syncs the directory so that the log's entry is on disk too.
    syncDirectory(directoryOf(logPath));
    // end_ starts right after the header, where the first record goes.
    return RecoveryLog(logPath, std::move(fd), header.size());
}

std::optional<RecoveryLog> RecoveryLog::resume(const std::string& logPath) {
    FileDescriptor fd = openOwnLog(logPath, O_RDWR);
    if (!fd.valid() || !lockExclusively(fd.get())) return std::nullopt;
    const auto bytes = readWholeFile(fd.get());
    if (!bytes) return std::nullopt;
    const auto scanned = scanLog(*bytes);
    // An unreadable header or another ledger's name means nothing is resumed.
    if (!scanned || madeForAnotherLedger(scanned->recovered, logPath)) return std::nullopt;
    if (scanned->wholeRecordsEnd < bytes->size()) {
        // The damaged log stays whole under another name; the one that goes on is a copy of
        // its records before the damage, put in place by a rename so a crash leaves one or
        // the other.
        ScratchFile copy;
        // The copy holds the header and every whole record up to wholeRecordsEnd.
        if (!copy.create(logPath + ".") ||
            !writeAt(copy.fd(), bytes->substr(0, scanned->wholeRecordsEnd), 0) || !copy.flush()) {
            return std::nullopt;
        }
        if (!keepAside(logPath, "damaged") || !copy.putInPlace(logPath)) return std::nullopt;
        // The rename swapped files at this path, so the old descriptor points at the damaged one;
        // the new file must be opened and locked again.
        fd = openOwnLog(logPath, O_RDWR);
        if (!fd.valid() || !lockExclusively(fd.get())) return std::nullopt;
    }
    // The next append writes at wholeRecordsEnd, right after the last whole record.
    return RecoveryLog(logPath, std::move(fd), scanned->wholeRecordsEnd);
}

bool RecoveryLog::append(const LedgerChange& change) {
    // Stamps the change with the current time in whole seconds.
    return append(change, static_cast<std::int64_t>(std::time(nullptr)));
}

bool RecoveryLog::append(const LedgerChange& change, std::int64_t time) {
    if (!usable()) return false;
    // record_ is reused as a buffer and holds only this record's frame and payload.
    record_.clear();
    if (encodeRecord(change, time, record_) && writeAt(fd_.get(), record_, end_) &&
        ::fdatasync(fd_.get()) == 0) {
        // end_ moves only after fdatasync succeeds, so it always marks synced data.
        end_ += record_.size();
        return true;
    }
    failed_ = true;
    // Leaves no part-record for the reader to report as torn; it would be cut off anyway.
    [[maybe_unused]] const int cut = ::ftruncate(fd_.get(), static_cast<off_t>(end_));
    return false;
}

bool RecoveryLog::appendAll(const std::vector<LedgerChange>& changes, std::int64_t time) {
    if (!usable()) return false;
    record_.clear();
    bool encoded = true;
    // Every change gets the same time; after the first failed encode the rest are skipped.
    for (const LedgerChange& change : changes) encoded = encoded && encodeRecord(change, time, record_);
    // One write and one sync for all the records, so a failure rolls back the whole batch to end_.
    if (encoded && writeAt(fd_.get(), record_, end_) && ::fdatasync(fd_.get()) == 0) {
        end_ += record_.size();
        return true;
    }
    failed_ = true;
    [[maybe_unused]] const int cut = ::ftruncate(fd_.get(), static_cast<off_t>(end_));
    return false;
}

void RecoveryLog::discard() {
    if (!fd_.valid()) return;
    // Removed while still locked, so no other process can take the log up in between.
    ::unlink(path_.c_str());
    fd_.reset();
    syncDirectory(directoryOf(path_));
}

bool recoveryLogInUse(const std::string& logPath) {
    FileDescriptor fd(::open(logPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) return false;
    int locked = 0;
    // A shared lock, tried without waiting; only EINTR is retried.
    while ((locked = ::flock(fd.get(), LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // True only when the lock is refused because another holder has it; a missing file or any
    // other error gives false.
    return locked != 0 && errno == EWOULDBLOCK;
}

std::optional<RecoveredChanges> parseRecoveryLog(std::string_view bytes) {
    // Works on bytes in memory: no file, no lock.
    auto scanned = scanLog(bytes);
    if (!scanned) return std::nullopt;
    return std::move(scanned->recovered);
}

std::optional<RecoveredChanges> readRecoveryLog(const std::string& logPath) {
    // Opened read-only and without a lock, so a log another process is writing may be read.
    FileDescriptor fd = openOwnLog(logPath, O_RDONLY);
    if (!fd.valid()) return std::nullopt;
    const auto bytes = readWholeFile(fd.get());
    if (!bytes) return std::nullopt;
    return parseRecoveryLog(*bytes);
}

bool applyChanges(LedgerDocument& document, const std::vector<LedgerChange>& changes) {
    using Kind = LedgerChange::Kind;
    // Stops at the first change that cannot apply and returns false; the earlier changes stay
    // applied.
    for (const auto& change : changes) {
        switch (change.kind) {
            case Kind::journalRowAdded:
                document.addJournalRow(change.row);
                break;
            case Kind::journalRowRemoved: {
                // The row is matched by content near the recorded position; when no equal row
                // exists, replay stops.
                const auto found = findEqualRow(document.journal(), change.position, change.row);
                if (!found) return false;
                document.removeJournalRow(*found);
                break;
            }
            case Kind::journalRowInsertedAt:
                // A position equal to the row count still applies, as an insert at the end.
                if (change.position > document.journal().size()) return false;
                document.insertJournalRowAt(change.position, change.row);
                break;
            case Kind::chartReplaced:
                document.replaceChart(change.accounts);
                break;
            case Kind::companyChanged:
                document.company = change.company;
                break;
            case Kind::journalEmptied:
                document.replaceJournal(std::vector<JournalRow>{});
                break;
            // A snapshot replaces company, chart and journal together, in that order.
            case Kind::snapshot:
                document.company = change.company;
                document.replaceChart(change.accounts);
                document.replaceJournal(change.rows);
                break;
        }
    }
    return true;
}

}  // namespace tallyleaf
