// Opening and saving ledger files: the steps in order, and the messages that report how they
// went. The bytes are the business of ledger_image.h, the file system that of
// file_replacement.h.
#include "ledger/ledger_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/file_replacement.h"
#include "ledger/large_memory.h"
#include "ledger/ledger_image.h"
#include "ledger/ledger_layout.h"
#include "ledger/ledger_messages.h"

namespace tallyleaf {
namespace {

// Asks the replacement about the target, fills the head over the old file's prefix, then commits
// head and journal bytes together.
SaveStatus writeLedger(const EncodedLedger& ledger, const std::string& path,
                       const SaveFaults& faults) {
    FileReplacement replacement;
    // The target is judged before any bytes are built, so a read-only or unusable path costs no
    // work.
    switch (replacement.open(path)) {
        case FileReplacement::Target::replaceable:
            break;
        case FileReplacement::Target::readOnly:
            return SaveStatus::readOnly;
        case FileReplacement::Target::unusable:
            return SaveStatus::failed;
    }
    // Records the ledger does not fill keep what the old file held there (zero bytes in a new
    // file).
    std::vector<char> head(static_cast<std::size_t>(ledger.headSize()), '\0');
    // This must come before placeHeadInto; the other way round, the old file's bytes would
    // overwrite the new records.
    if (!replacement.readOldPrefix(head.data(), head.size())) return SaveStatus::failed;
    ledger.placeHeadInto(head.data());
    // Head and journal go as two spans in that order, and faults pass through so tests can fail
    // the write, the sync or the rename.
    return replacement.commit({{head.data(), head.size()}, ledger.journalBytes()}, faults)
               ? SaveStatus::saved
               : SaveStatus::failed;
}

// "U+1F600": names characters that do not show, such as joiners and selectors.
std::string codePointName(std::string_view character) {
    // Widens through unsigned char, so bytes of 0x80 and above are not sign-extended.
    const auto byte = [&character](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i]));
    };
    if (character.empty()) return {};
    std::uint32_t value = byte(0);
    std::size_t length = 1;
    // The lead byte sets the sequence length and keeps only its value bits. A byte from 0x80 to
    // 0xBF cannot lead, so it gives no name.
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
    // Only one whole character is named: two characters, or a cut-off sequence, give an empty
    // name.
    if (character.size() != length) return {};
    // Each following byte adds its low six bits. Example: E2 80 8D gives 0x2, then 0x80, then
    // 0x200D, shown as U+200D.
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (byte(i) & 0x3F);
    char name[16];
    // %04X pads to at least four digits; the buffer fits "U+" plus the at most six digits 21 bits
    // need.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(value));
    return name;
}

}  // namespace

OpenStatus openLedgerFile(LedgerDocument& document, const std::string& path,
                          FileIdentity* asRead) {
    using layout::kRecordSize;
    try {
        FileDescriptor file(openRegularForReading(path));
        if (!file.valid()) {
            // errno is read right after the failed open. A directory at the path, an absent file
            // or a path through a non-directory all count as missing; any other error is an open
            // failure.
            if (errno == EISDIR) return OpenStatus::fileMissing;
            return errno == ENOENT || errno == ENOTDIR ? OpenStatus::fileMissing
                                                       : OpenStatus::openFailed;
        }
        struct stat status {};
        // The file's size is what lets the header's counts be checked before anything is
        // allocated.
        if (::fstat(file.get(), &status) != 0) return OpenStatus::openFailed;

        // A file shorter than its counts say is refused before anything is allocated for them.
        std::string headerBytes(kRecordSize, '\0');
        if (!readExactly(file.get(), headerBytes.data(), kRecordSize, 0)) {
            return OpenStatus::openFailed;
        }
        const auto header = readLedgerHeader(headerBytes);
        if (!header) return OpenStatus::openFailed;
        const auto size = layout::contentSize(header->accountCount, header->journalCount);
        // The counts claim more bytes than the file has, so the file is refused.
        if (size > static_cast<std::uint64_t>(status.st_size)) return OpenStatus::openFailed;

        // One buffer serves every read. The view readFile returns points into chunk, so it is
        // valid only until the next read resizes it.
        std::vector<char, LargeAllocator<char>> chunk;
        const ImageReader readFile = [&file, &chunk](
                                         std::uint64_t offset,
                                         std::size_t bytes) -> std::optional<std::string_view> {
            chunk.resize(bytes);
            if (!readExactly(file.get(), chunk.data(), bytes, offset)) return std::nullopt;
            return std::string_view(chunk.data(), bytes);
        };
        LedgerDocument loaded;
        // Records go into a separate document, so a failure here returns with `document`
        // untouched.
        if (!readLedgerRecords(*header, readFile, loaded)) return OpenStatus::openFailed;
        if (asRead) {
            // From the descriptor read: a file renamed over the name meanwhile is another.
            const auto identity = identityOf(file.get());
            if (!identity) return OpenStatus::openFailed;
            *asRead = *identity;
        }
        // The descriptor is closed before the open document is replaced.
        file.reset();
        loaded.setCurrentPath(path);
        document = std::move(loaded);
        return OpenStatus::opened;
    } catch (const std::exception&) {  // out of memory, or no CP932 converter
        return OpenStatus::openFailed;
    }
}

SaveResult saveLedgerFile(LedgerDocument& document, const std::string& path,
                          const SaveFaults& faults) {
    // Checked before anything is encoded, so nothing is written and no text is reported.
    if (document.accounts().size() > kMaxAccounts) return {SaveStatus::tooManyAccounts, {}, {}};
    try {
        UnencodableText unencodable;
        // When encoding fails, unencodable holds the field text and character that the notice
        // quotes.
        const auto encoded = encodeLedger(document, unencodable);
        if (!encoded) {
            return {SaveStatus::unencodable, std::move(unencodable.text),
                    std::move(unencodable.character)};
        }
        const auto status = writeLedger(*encoded, path, faults);
        // The path changes only on a full save, so a failed save-as keeps the old path.
        if (status == SaveStatus::saved) document.setCurrentPath(path);
        return {status, {}, {}};
    } catch (const std::exception&) {
        return {SaveStatus::failed, {}, {}};
    }
}

// opened gives an empty notice. openFailed, and any value not handled, fall through to the general
// open-failure message.
Notice noticeFor(OpenStatus status) {
    switch (status) {
        case OpenStatus::opened:
            return {};
        case OpenStatus::fileMissing:
            return {messages::kFileMissing, NoticeIcon::error};
        case OpenStatus::openFailed:
            break;
    }
    return {messages::kOpenFailed, NoticeIcon::error};
}

Notice noticeFor(const SaveResult& result) {
    switch (result.status) {
        case SaveStatus::saved:
            return {messages::kSaveSucceeded, NoticeIcon::information};
        case SaveStatus::tooManyAccounts:
            return {messages::kTooManyAccounts, NoticeIcon::none};
        case SaveStatus::readOnly:
            return {messages::kReadOnlyLedger, NoticeIcon::error};
        case SaveStatus::unencodable: {
            // The character is quoted in corner brackets, followed by its code point name when
            // codePointName gives one, so a character that does not show can still be identified.
            std::string character = "「" + result.unencodableCharacter + "」";
            if (const auto name = codePointName(result.unencodableCharacter); !name.empty()) {
                character += "（" + name + "）";
            }
            return {"「" + result.unencodableText + "」" + messages::kUnencodableCharacter +
                        character + messages::kFixUnencodableCharacter,
                    NoticeIcon::error};
        }
        case SaveStatus::failed:
            break;
    }
    // failed, and any value not handled above, get the general save-failure message.
    return {messages::kSaveFailed, NoticeIcon::error};
}

}  // namespace tallyleaf
