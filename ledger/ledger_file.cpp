#include "ledger/ledger_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "ledger/cp932_codec.h"
#include "ledger/ledger_messages.h"
#include "ledger/ledger_record.h"

namespace tallyleaf {
namespace {

constexpr std::size_t kRecordSize = LedgerRecord::kSize;
constexpr std::uint64_t kAccountRecordBase = 10;    // account i is record 10 + i
constexpr std::uint64_t kJournalRecordBase = 1000;  // row i is record 1000 + i
// Far beyond any real journal, yet small enough that record offsets cannot overflow.
constexpr std::uint64_t kCountLimit = 1'000'000'000'000;
constexpr std::size_t kIoChunk = 64 * 1024;

// Field numbers by record kind.
namespace header {
constexpr int closingPeriod = 2, accountCount = 5, fiscalYear = 6, journalCount = 7,
              companyName = 8;
}
namespace account {
constexpr int class1 = 2, openingBalance = 3, class2 = 4, class3 = 6, code = 7, name = 8;
}
namespace journal {
constexpr int date = 1, debitAccount = 2, debitAmount = 3, creditAccount = 4, creditAmount = 5,
              description = 6, codeDateKey = 7;
}

std::uint64_t recordOffset(std::uint64_t record) { return (record - 1) * kRecordSize; }

// The bytes a file needs for the records the counts name; a file is never shorter than its
// header.
std::uint64_t contentSize(std::uint64_t accountCount, std::uint64_t journalCount) {
    if (journalCount > 0) return (kJournalRecordBase + journalCount) * kRecordSize;
    if (accountCount > 0) return (kAccountRecordBase + accountCount) * kRecordSize;
    return kRecordSize;
}

// A count is a whole number: digits, with blanks around them at most.
std::optional<std::uint64_t> parseCount(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > kCountLimit) return std::nullopt;
    }
    return value;
}

struct Header {
    CompanyInfo company;
    std::uint64_t accountCount = 0;
    std::uint64_t journalCount = 0;
};

std::optional<Header> readHeader(std::string_view bytes) {
    if (bytes.size() < kRecordSize) return std::nullopt;
    const auto record = LedgerRecord::fromBytes(bytes);
    const auto accounts = parseCount(record.field(header::accountCount));
    const auto rows = parseCount(record.field(header::journalCount));
    if (!accounts || !rows || *accounts > kMaxAccounts) return std::nullopt;
    return Header{{record.field(header::companyName), record.field(header::closingPeriod),
                   record.field(header::fiscalYear)},
                  *accounts,
                  *rows};
}

AccountRow readAccount(const LedgerRecord& record) {
    return {record.field(account::code),   record.field(account::name),
            record.field(account::class1), record.field(account::class2),
            record.field(account::class3), record.field(account::openingBalance)};
}

JournalRow readJournalRow(const LedgerRecord& record) {
    return {record.field(journal::date),         record.field(journal::debitAccount),
            record.field(journal::debitAmount),  record.field(journal::creditAccount),
            record.field(journal::creditAmount), record.field(journal::description),
            record.field(journal::codeDateKey)};
}

// Encodes every field before anything is written, and remembers the first text that fails.
class RecordEncoder {
public:
    void set(LedgerRecord& record, int field, std::string_view text) {
        if (failed()) return;
        const auto encoded = cp932::encode(text);
        if (!encoded.bytes) {
            failedText_ = text;
            failedCharacter_ = encoded.firstUnencodable;
            failed_ = true;
            return;
        }
        record.setFieldBytes(field, *encoded.bytes);
    }
    bool failed() const { return failed_; }
    SaveResult failure() const {
        return {SaveStatus::unencodable, std::string(failedText_), failedCharacter_};
    }

private:
    bool failed_ = false;
    std::string_view failedText_;
    std::string failedCharacter_;
};

struct EncodedLedger {
    LedgerRecord header;
    std::vector<LedgerRecord> accounts;
    std::vector<LedgerRecord> journal;
};

std::optional<EncodedLedger> encodeLedger(const LedgerDocument& document, RecordEncoder& encoder) {
    EncodedLedger encoded;
    const auto& company = document.company;
    encoder.set(encoded.header, header::companyName, company.companyName);
    encoder.set(encoded.header, header::closingPeriod, company.closingPeriod);
    encoder.set(encoded.header, header::fiscalYear, company.fiscalYear);
    encoder.set(encoded.header, header::accountCount, std::to_string(document.accounts().size()));
    encoder.set(encoded.header, header::journalCount, std::to_string(document.journal().size()));

    encoded.accounts.resize(document.accounts().size());
    for (std::size_t i = 0; i < encoded.accounts.size() && !encoder.failed(); ++i) {
        const auto& row = document.accounts()[i];
        auto& record = encoded.accounts[i];
        encoder.set(record, account::code, row.code);
        encoder.set(record, account::name, row.name);
        encoder.set(record, account::class1, row.class1);
        encoder.set(record, account::class2, row.class2);
        encoder.set(record, account::class3, row.class3);
        encoder.set(record, account::openingBalance, row.openingBalance);
    }

    encoded.journal.resize(document.journal().size());
    for (std::size_t i = 0; i < encoded.journal.size() && !encoder.failed(); ++i) {
        const auto& row = document.journal()[i];
        auto& record = encoded.journal[i];
        encoder.set(record, journal::date, row.date);
        encoder.set(record, journal::debitAccount, row.debitAccount);
        encoder.set(record, journal::debitAmount, row.debitAmount);
        encoder.set(record, journal::creditAccount, row.creditAccount);
        encoder.set(record, journal::creditAmount, row.creditAmount);
        encoder.set(record, journal::description, row.description);
        encoder.set(record, journal::codeDateKey, row.codeDateKey);
    }
    if (encoder.failed()) return std::nullopt;
    return encoded;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that an error of close (a delayed write error on some file systems) is seen.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Reads up to `size` bytes from `offset`; fewer only at the end of the file.
bool readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset, std::size_t& got) {
    got = 0;
    while (got < size) {
        const auto n = ::pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool readExactly(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    std::size_t got = 0;
    return readAt(fd, buffer, size, offset, got) && got == size;
}

class FileWriter {
public:
    FileWriter(int fd, const SaveFaults& faults) : fd_(fd), faults_(faults) {}

    bool write(std::string_view data) {
        while (!data.empty()) {
            if (faults_.failWrite && faults_.failWrite(written_)) return false;
            const auto n = ::write(fd_, data.data(), std::min(data.size(), kIoChunk));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            written_ += static_cast<std::size_t>(n);
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int fd_;
    const SaveFaults& faults_;
    std::size_t written_ = 0;
};

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Saving through a symbolic link replaces the file it points to, not the link; a link that
// points nowhere yet names where the new file goes.
std::optional<std::string> resolveLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const auto length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : directoryOf(path) + "/" + target;
    }
    return std::nullopt;
}

// The temporary file beside the target; removed again unless it has taken the target's place.
class TemporaryFile {
public:
    bool create(const std::string& target) {
        const auto slash = target.rfind('/');
        const auto base = slash == std::string::npos ? target : target.substr(slash + 1);
        path_ = directoryOf(target) + "/." + base + ".XXXXXX";
        fd_.reset(::mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_.valid()) path_.clear();
        return fd_.valid();
    }
    ~TemporaryFile() {
        fd_.reset();
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int fd() const { return fd_.get(); }
    bool close() { return fd_.close(); }
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    FileDescriptor fd_;
    std::string path_;
};

void syncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());  // best effort: the rename has happened either way
}

bool writeLedger(const EncodedLedger& ledger, const std::string& path, const SaveFaults& faults) {
    const auto target = resolveLinks(path);
    if (!target) return false;

    FileDescriptor old(::open(target->c_str(), O_RDONLY | O_CLOEXEC));
    struct stat oldStatus {};
    if (!old.valid()) {
        if (errno != ENOENT) return false;
    } else if (::fstat(old.get(), &oldStatus) != 0 || !S_ISREG(oldStatus.st_mode)) {
        return false;
    }
    const std::uint64_t oldSize = old.valid() ? static_cast<std::uint64_t>(oldStatus.st_size) : 0;

    // The new content over the old file's bytes: records the ledger does not fill keep what they
    // held (zero bytes in a new file), and the old file's tail beyond the content is copied.
    const auto newSize = contentSize(ledger.accounts.size(), ledger.journal.size());
    std::string image(newSize, '\0');
    if (old.valid() && !readExactly(old.get(), image.data(), std::min(oldSize, newSize), 0)) {
        return false;
    }
    const auto place = [&image](std::uint64_t record, const LedgerRecord& content) {
        const auto bytes = content.bytes();
        std::copy(bytes.begin(), bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(recordOffset(record)));
    };
    place(1, ledger.header);
    for (std::size_t i = 0; i < ledger.accounts.size(); ++i) {
        place(kAccountRecordBase + 1 + i, ledger.accounts[i]);
    }
    for (std::size_t i = 0; i < ledger.journal.size(); ++i) {
        place(kJournalRecordBase + 1 + i, ledger.journal[i]);
    }

    TemporaryFile temporary;
    if (!temporary.create(*target)) return false;
    if (old.valid()) {
        // Only root can keep another user's ownership; otherwise the file becomes the saver's.
        [[maybe_unused]] const int owned =
            ::fchown(temporary.fd(), oldStatus.st_uid, oldStatus.st_gid);
        if (::fchmod(temporary.fd(), oldStatus.st_mode & 07777) != 0) return false;
    } else if (::fchmod(temporary.fd(), 0644) != 0) {
        return false;
    }

    FileWriter writer(temporary.fd(), faults);
    if (!writer.write(image)) return false;
    std::vector<char> chunk;
    for (std::uint64_t at = newSize; at < oldSize;) {
        chunk.resize(kIoChunk);
        std::size_t got = 0;
        if (!readAt(old.get(), chunk.data(), kIoChunk, at, got)) return false;
        if (got == 0) break;
        if (!writer.write({chunk.data(), got})) return false;
        at += got;
    }

    if ((faults.failSync && faults.failSync()) || ::fsync(temporary.fd()) != 0) return false;
    if (!temporary.close()) return false;
    if ((faults.failRename && faults.failRename()) ||
        ::rename(temporary.path().c_str(), target->c_str()) != 0) {
        return false;
    }
    temporary.keep();
    syncDirectory(directoryOf(*target));
    return true;
}

// "U+1F600": names characters that do not show, such as joiners and selectors.
std::string codePointName(std::string_view character) {
    const auto byte = [&character](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i]));
    };
    if (character.empty()) return {};
    std::uint32_t value = byte(0);
    std::size_t length = 1;
    if (value >= 0xF0) {
        value &= 0x07;
        length = 4;
    } else if (value >= 0xE0) {
        value &= 0x0F;
        length = 3;
    } else if (value >= 0xC0) {
        value &= 0x1F;
        length = 2;
    } else if (value >= 0x80) {
        return {};
    }
    if (character.size() != length) return {};
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (byte(i) & 0x3F);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(value));
    return name;
}

}  // namespace

bool readLedgerImage(std::string_view bytes, LedgerDocument& out) {
    const auto header = readHeader(bytes);
    if (!header || bytes.size() < contentSize(header->accountCount, header->journalCount)) {
        return false;
    }

    std::vector<AccountRow> accounts;
    accounts.reserve(header->accountCount);
    for (std::uint64_t i = 1; i <= header->accountCount; ++i) {
        const auto at = recordOffset(kAccountRecordBase + i);
        accounts.push_back(readAccount(LedgerRecord::fromBytes(bytes.substr(at, kRecordSize))));
    }
    std::vector<JournalRow> rows;
    rows.reserve(header->journalCount);
    for (std::uint64_t i = 1; i <= header->journalCount; ++i) {
        const auto at = recordOffset(kJournalRecordBase + i);
        rows.push_back(readJournalRow(LedgerRecord::fromBytes(bytes.substr(at, kRecordSize))));
    }

    LedgerDocument document;
    document.company = header->company;
    document.replaceChart(std::move(accounts));
    document.replaceJournal(std::move(rows));
    out = std::move(document);
    return true;
}

OpenStatus openLedgerFile(LedgerDocument& document, const std::string& path) {
    try {
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file.valid()) {
            return errno == ENOENT || errno == ENOTDIR ? OpenStatus::fileMissing
                                                       : OpenStatus::openFailed;
        }
        struct stat status {};
        if (::fstat(file.get(), &status) != 0) return OpenStatus::openFailed;
        if (S_ISDIR(status.st_mode)) return OpenStatus::fileMissing;
        if (!S_ISREG(status.st_mode)) return OpenStatus::openFailed;

        // The counts say how much to read; the file's real size bounds what a damaged count
        // can make us allocate.
        std::string headerBytes(kRecordSize, '\0');
        if (!readExactly(file.get(), headerBytes.data(), kRecordSize, 0)) {
            return OpenStatus::openFailed;
        }
        const auto header = readHeader(headerBytes);
        if (!header) return OpenStatus::openFailed;
        const auto size = contentSize(header->accountCount, header->journalCount);
        if (size > static_cast<std::uint64_t>(status.st_size)) return OpenStatus::openFailed;

        std::string image(size, '\0');
        if (!readExactly(file.get(), image.data(), size, 0)) return OpenStatus::openFailed;
        file.reset();

        LedgerDocument loaded;
        if (!readLedgerImage(image, loaded)) return OpenStatus::openFailed;
        loaded.setCurrentPath(path);
        document = std::move(loaded);
        return OpenStatus::opened;
    } catch (const std::exception&) {  // out of memory, or no CP932 converter
        return OpenStatus::openFailed;
    }
}

SaveResult saveLedgerFile(LedgerDocument& document, const std::string& path,
                          const SaveFaults& faults) {
    if (document.accounts().size() > kMaxAccounts) return {SaveStatus::tooManyAccounts, {}, {}};
    try {
        RecordEncoder encoder;
        const auto encoded = encodeLedger(document, encoder);
        if (!encoded) return encoder.failure();
        if (!writeLedger(*encoded, path, faults)) return {SaveStatus::failed, {}, {}};
        document.setCurrentPath(path);
        return {SaveStatus::saved, {}, {}};
    } catch (const std::exception&) {
        return {SaveStatus::failed, {}, {}};
    }
}

std::string messageFor(OpenStatus status) {
    switch (status) {
        case OpenStatus::opened:
            return {};
        case OpenStatus::fileMissing:
            return messages::kFileMissing;
        case OpenStatus::openFailed:
            return messages::kOpenFailed;
    }
    return messages::kOpenFailed;
}

std::string messageFor(const SaveResult& result) {
    switch (result.status) {
        case SaveStatus::saved:
            return messages::kSaveSucceeded;
        case SaveStatus::tooManyAccounts:
            return messages::kTooManyAccounts;
        case SaveStatus::unencodable: {
            std::string character = "「" + result.unencodableCharacter + "」";
            if (const auto name = codePointName(result.unencodableCharacter); !name.empty()) {
                character += "（" + name + "）";
            }
            return "「" + result.unencodableText + "」には、ファイルに保存できない文字" +
                   character + "が含まれています。この文字を別の文字に直してから、" +
                   "もう一度保存してください。";
        }
        case SaveStatus::failed:
            return messages::kSaveFailed;
    }
    return messages::kSaveFailed;
}

}  // namespace tallyleaf
