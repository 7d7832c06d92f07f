#include "ledger/recovery_log.h"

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

// Header: magic, version (u32), base (u8 hasFile, u64 device, inode, size, i64 modifiedNs),
// CRC-32C of all that. Record: payload length (u32), CRC-32C of the length's bytes and the
// payload (u32), payload: kind (u8), time (i64), then the kind's fields. Integers are
// little-endian; a text is its byte count (u32) and its bytes.
constexpr std::string_view kMagic{"TLYBRLOG", 8};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kBaseSize = 1 + 4 * 8;
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + kBaseSize + 4;
constexpr std::size_t kFrameSize = 8;

// The record kinds as stored; fixed here so that reordering the enum cannot change old logs.
enum StoredKind : std::uint8_t {
    storedRowAdded = 1,
    storedRowRemoved = 2,
    storedChart = 3,
    storedCompany = 4,
    storedEmptied = 5,
    storedSnapshot = 6,
    storedRowInsertedAt = 7,
};

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1U) ? 0x82F63B78U : 0U);
        table[i] = crc;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

// CRC-32C, over one piece or, given the first piece's result, over the next; zeros, the usual
// leftover of a write cut short, never check out.
std::uint32_t crc32c(std::string_view data, std::uint32_t previous = 0) {
    std::uint32_t crc = ~previous;
    for (const char c : data) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFU] ^ (crc >> 8);
    }
    return ~crc;
}

// A record's checksum covers its length too, so a damaged length is caught even when it happens
// to point at the end of the file.
std::uint32_t recordChecksum(std::string_view lengthBytes, std::string_view payload) {
    return crc32c(payload, crc32c(lengthBytes));
}

class Encoder {
public:
    explicit Encoder(std::string& out) : out_(out) {}

    void byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void i64(std::int64_t value) { u64(static_cast<std::uint64_t>(value)); }
    void count(std::size_t value) {
        if (value > std::numeric_limits<std::uint32_t>::max()) tooLong_ = true;
        u32(static_cast<std::uint32_t>(value));
    }
    void text(std::string_view value) {
        count(value.size());
        out_.append(value);
    }

    void row(const JournalRowView& row) {
        text(row.date);
        text(row.debitAccount);
        text(row.debitAmount);
        text(row.creditAccount);
        text(row.creditAmount);
        text(row.description);
        text(row.codeDateKey);
    }
    void accounts(const std::vector<AccountRow>& accounts) {
        count(accounts.size());
        for (const auto& account : accounts) {
            text(account.code);
            text(account.name);
            text(account.class1);
            text(account.class2);
            text(account.class3);
            text(account.openingBalance);
        }
    }
    void company(const CompanyInfo& company) {
        text(company.companyName);
        text(company.closingPeriod);
        text(company.fiscalYear);
    }
    void base(const RecoveryBase& base) {
        byte(base.hasFile ? 1 : 0);
        u64(base.device);
        u64(base.inode);
        u64(base.size);
        i64(base.modifiedNs);
    }

    // A count or a text too long for its u32.
    bool tooLong() const { return tooLong_; }

private:
    std::string& out_;
    bool tooLong_ = false;
};

// Reads what Encoder wrote; once anything is missing every read fails and ok() is false.
class Decoder {
public:
    explicit Decoder(std::string_view in) : in_(in) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return in_.empty(); }

    std::uint8_t byte() {
        if (!take(1)) return 0;
        return static_cast<std::uint8_t>(taken_[0]);
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(taken_[i]);
        return value;
    }
    std::uint64_t u64() {
        if (!take(8)) return 0;
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(taken_[i]);
        return value;
    }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    std::string text() {
        const auto size = u32();
        if (!take(size)) return {};
        return std::string(taken_);
    }

    JournalRow row() {
        JournalRow row;
        row.date = text();
        row.debitAccount = text();
        row.debitAmount = text();
        row.creditAccount = text();
        row.creditAmount = text();
        row.description = text();
        row.codeDateKey = text();
        return row;
    }
    std::vector<AccountRow> accounts() {
        const auto size = u32();
        std::vector<AccountRow> accounts;
        // A damaged count must not reserve more than the bytes left could hold.
        accounts.reserve(std::min<std::size_t>(size, in_.size() / 24));
        for (std::uint32_t i = 0; i < size && ok_; ++i) {
            AccountRow account;
            account.code = text();
            account.name = text();
            account.class1 = text();
            account.class2 = text();
            account.class3 = text();
            account.openingBalance = text();
            accounts.push_back(std::move(account));
        }
        return accounts;
    }
    std::vector<JournalRow> rows() {
        const auto size = u32();
        std::vector<JournalRow> rows;
        rows.reserve(std::min<std::size_t>(size, in_.size() / 28));
        for (std::uint32_t i = 0; i < size && ok_; ++i) rows.push_back(row());
        return rows;
    }
    CompanyInfo company() {
        CompanyInfo company;
        company.companyName = text();
        company.closingPeriod = text();
        company.fiscalYear = text();
        return company;
    }
    std::optional<RecoveryBase> base() {
        RecoveryBase base;
        const auto hasFile = byte();
        base.hasFile = hasFile == 1;
        base.device = u64();
        base.inode = u64();
        base.size = u64();
        base.modifiedNs = i64();
        if (!ok_ || hasFile > 1) return std::nullopt;
        return base;
    }

private:
    bool take(std::size_t size) {
        if (!ok_ || in_.size() < size) {
            ok_ = false;
            return false;
        }
        taken_ = in_.substr(0, size);
        in_.remove_prefix(size);
        return true;
    }

    std::string_view in_;
    std::string_view taken_;
    bool ok_ = true;
};

std::uint32_t littleEndian32(std::string_view bytes) {
    Decoder decoder(bytes);
    return decoder.u32();
}

void putLittleEndian32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

// Appends the change's record, frame included, to `out`; false when something is too long to
// store.
bool encodeRecord(const LedgerChange& change, std::int64_t time, std::string& out) {
    const auto start = out.size();
    out.append(kFrameSize, '\0');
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
            encoder.count(change.rows.size());
            for (const auto& row : change.rows) encoder.row(row);
            break;
    }
    const auto payload = out.size() - start - kFrameSize;
    if (encoder.tooLong() || payload > std::numeric_limits<std::uint32_t>::max()) return false;
    putLittleEndian32(out, start, static_cast<std::uint32_t>(payload));
    const std::string_view written(out);
    putLittleEndian32(out, start + 4,
                      recordChecksum(written.substr(start, 4), written.substr(start + kFrameSize)));
    return true;
}

std::optional<LedgerChange> decodePayload(std::string_view payload, std::int64_t& time) {
    Decoder decoder(payload);
    LedgerChange change;
    const auto kind = decoder.byte();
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
        default:
            return std::nullopt;
    }
    if (!decoder.ok() || !decoder.atEnd()) return std::nullopt;
    return change;
}

std::string encodeHeader(const RecoveryBase& base) {
    std::string header(kMagic);
    Encoder encoder(header);
    encoder.u32(kVersion);
    encoder.base(base);
    encoder.u32(crc32c(header));
    return header;
}

struct ScannedLog {
    RecoveredChanges recovered;
    std::uint64_t wholeRecordsEnd = 0;  // the end of the last whole record
};

std::optional<ScannedLog> scanLog(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    Decoder header(bytes.substr(kMagic.size(), kHeaderSize - kMagic.size()));
    if (header.u32() != kVersion) return std::nullopt;
    auto base = header.base();
    if (!base || header.u32() != crc32c(bytes.substr(0, kHeaderSize - 4))) return std::nullopt;

    ScannedLog scanned;
    scanned.recovered.base = *base;
    std::size_t at = kHeaderSize;
    while (at < bytes.size()) {
        const auto rest = bytes.substr(at);
        if (rest.size() < kFrameSize) break;
        const auto length = littleEndian32(rest);
        if (length > rest.size() - kFrameSize) break;
        const auto payload = rest.substr(kFrameSize, length);
        if (littleEndian32(rest.substr(4)) != recordChecksum(rest.substr(0, 4), payload)) break;
        std::int64_t time = 0;
        auto change = decodePayload(payload, time);
        if (!change) break;
        scanned.recovered.changes.push_back(std::move(*change));
        scanned.recovered.lastChangeTime = time;
        at += kFrameSize + length;
    }
    scanned.recovered.tornTail = at < bytes.size();
    scanned.wholeRecordsEnd = at;
    return scanned;
}

std::optional<std::string> readAll(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    if (!readAt(fd, bytes.data(), bytes.size(), 0, got)) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

bool lockExclusively(int fd) {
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
    position = std::min(position, size - 1);
    for (std::size_t distance = 0; distance < size; ++distance) {
        if (distance <= position && journal[position - distance] == row) {
            return position - distance;
        }
        if (distance > 0 && position + distance < size && journal[position + distance] == row) {
            return position + distance;
        }
    }
    return std::nullopt;
}

}  // namespace

LedgerChange LedgerChange::journalRowAdded(JournalRow row) {
    LedgerChange change;
    change.kind = Kind::journalRowAdded;
    change.row = std::move(row);
    return change;
}

LedgerChange LedgerChange::journalRowRemoved(const LedgerDocument& document, std::size_t position) {
    LedgerChange change;
    change.kind = Kind::journalRowRemoved;
    change.position = position;
    change.row = document.journal()[position].toRow();
    return change;
}

LedgerChange LedgerChange::journalRowInsertedAt(std::size_t position, JournalRow row) {
    LedgerChange change;
    change.kind = Kind::journalRowInsertedAt;
    change.position = position;
    change.row = std::move(row);
    return change;
}

LedgerChange LedgerChange::chartReplaced(std::vector<AccountRow> accounts) {
    LedgerChange change;
    change.kind = Kind::chartReplaced;
    change.accounts = std::move(accounts);
    return change;
}

LedgerChange LedgerChange::companyChanged(CompanyInfo company) {
    LedgerChange change;
    change.kind = Kind::companyChanged;
    change.company = std::move(company);
    return change;
}

LedgerChange LedgerChange::journalEmptied() {
    LedgerChange change;
    change.kind = Kind::journalEmptied;
    return change;
}

LedgerChange LedgerChange::snapshotOf(const LedgerDocument& document) {
    LedgerChange change;
    change.kind = Kind::snapshot;
    change.company = document.company;
    change.accounts = document.accounts();
    change.rows = document.journal().toRows();
    return change;
}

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

std::string recoveryPathFor(const std::string& ledgerPath) {
    const auto slash = ledgerPath.rfind('/');
    if (slash == std::string::npos) return "." + ledgerPath + ".recovery";
    return ledgerPath.substr(0, slash + 1) + "." + ledgerPath.substr(slash + 1) + ".recovery";
}

RecoveryLog::RecoveryLog(std::string path, FileDescriptor fd, std::uint64_t end)
    : path_(std::move(path)), fd_(std::move(fd)), end_(end) {}

std::optional<RecoveryLog> RecoveryLog::create(const std::string& logPath,
                                               const RecoveryBase& base) {
    // Not O_TRUNC: a log that another process holds must be left as it is.
    FileDescriptor fd(
        ::open(logPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !lockExclusively(fd.get())) {
        return std::nullopt;
    }
    // The books are nobody else's business, whatever an old log's mode was.
    if ((status.st_mode & 07777) != (S_IRUSR | S_IWUSR) &&
        ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
        return std::nullopt;
    }
    const auto header = encodeHeader(base);
    if (::ftruncate(fd.get(), 0) != 0 || !writeAt(fd.get(), header, 0) || ::fsync(fd.get()) != 0) {
        return std::nullopt;
    }
    syncDirectory(directoryOf(logPath));
    return RecoveryLog(logPath, std::move(fd), header.size());
}

std::optional<RecoveryLog> RecoveryLog::resume(const std::string& logPath) {
    FileDescriptor fd(::open(logPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid() || !lockExclusively(fd.get())) return std::nullopt;
    const auto bytes = readAll(fd.get());
    if (!bytes) return std::nullopt;
    const auto scanned = scanLog(*bytes);
    if (!scanned) return std::nullopt;
    if (scanned->wholeRecordsEnd < bytes->size() &&
        (::ftruncate(fd.get(), static_cast<off_t>(scanned->wholeRecordsEnd)) != 0 ||
         ::fsync(fd.get()) != 0)) {
        return std::nullopt;
    }
    return RecoveryLog(logPath, std::move(fd), scanned->wholeRecordsEnd);
}

bool RecoveryLog::append(const LedgerChange& change) {
    return append(change, static_cast<std::int64_t>(std::time(nullptr)));
}

bool RecoveryLog::append(const LedgerChange& change, std::int64_t time) {
    if (!usable()) return false;
    record_.clear();
    if (encodeRecord(change, time, record_) && writeAt(fd_.get(), record_, end_) &&
        ::fdatasync(fd_.get()) == 0) {
        end_ += record_.size();
        return true;
    }
    failed_ = true;
    // Leaves no part-record for the reader to report as torn; it would be cut off anyway.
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
    FileDescriptor fd(::open(logPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return false;
    int locked = 0;
    while ((locked = ::flock(fd.get(), LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return locked != 0 && errno == EWOULDBLOCK;
}

std::optional<RecoveredChanges> parseRecoveryLog(std::string_view bytes) {
    auto scanned = scanLog(bytes);
    if (!scanned) return std::nullopt;
    return std::move(scanned->recovered);
}

std::optional<RecoveredChanges> readRecoveryLog(const std::string& logPath) {
    FileDescriptor fd(::open(logPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return std::nullopt;
    const auto bytes = readAll(fd.get());
    if (!bytes) return std::nullopt;
    return parseRecoveryLog(*bytes);
}

bool applyChanges(LedgerDocument& document, const std::vector<LedgerChange>& changes) {
    using Kind = LedgerChange::Kind;
    for (const auto& change : changes) {
        switch (change.kind) {
            case Kind::journalRowAdded:
                document.addJournalRow(change.row);
                break;
            case Kind::journalRowRemoved: {
                const auto found = findEqualRow(document.journal(), change.position, change.row);
                if (!found) return false;
                document.removeJournalRow(*found);
                break;
            }
            case Kind::journalRowInsertedAt:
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
