// The ledger file: fixed 252-byte records in code page 932 (header in record 1, accounts from
// record 11, journal from record 1001), read and written whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ledger/file_identity.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

enum class OpenStatus {
    opened,
    fileMissing,  // "ファイルが存在しません。..."
    openFailed,   // "ファイルを開けませんでした。"
};

// Reads the file into a new document first and replaces `document` only when all of it has been
// read, so any failure leaves the open document exactly as it was. On success currentPath is
// the given path.
// `asRead`, when given, receives the identity of the file as it was read.
OpenStatus openLedgerFile(LedgerDocument& document, const std::string& path,
                          FileIdentity* asRead = nullptr);

enum class SaveStatus {
    saved,
    tooManyAccounts,  // more than kMaxAccounts; nothing written
    unencodable,      // some text has no code page 932 form; nothing written
    readOnly,         // the file exists and the user may not write it; nothing written
    failed,           // the old file, if any, is untouched
};

struct SaveResult {
    SaveStatus status = SaveStatus::failed;
    std::string unencodableText;       // the field text that cannot be stored, for `unencodable`
    std::string unencodableCharacter;  // its first character that code page 932 cannot hold
};

// Points where a save can be made to fail in tests; each returns true to fail there.
struct SaveFaults {
    std::function<bool(std::size_t bytesWrittenSoFar)> failWrite;
    std::function<bool()> failSync;
    std::function<bool()> failRename;
};

// Writes a complete new file beside the target and renames it over the target only when every
// record is written and flushed. Records of an existing file beyond the new content stay as they
// were (the file is never shortened). On success currentPath becomes the path.
SaveResult saveLedgerFile(LedgerDocument& document, const std::string& path,
                          const SaveFaults& faults = {});

// What the user is told of an outcome (nothing for `opened`).
Notice noticeFor(OpenStatus status);
Notice noticeFor(const SaveResult& result);

}  // namespace tallyleaf
