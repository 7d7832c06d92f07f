// The bytes of a ledger file and the document they hold, with no file in sight: reading a whole
// image into a document, and encoding a document into the records a save writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger_document.h"
#include "ledger/ledger_record.h"

namespace tallyleaf {

// What the first record says; the counts tell how much of the file to read.
struct LedgerHeader {
    CompanyInfo company;
    std::uint64_t accountCount = 0;
    std::uint64_t journalCount = 0;
};

// The header at the start of `bytes`; nullopt for less than one record, a count that is not a
// whole number, or more than kMaxAccounts accounts.
std::optional<LedgerHeader> readLedgerHeader(std::string_view bytes);

// The byte-level reading of openLedgerFile, on a file's contents in memory. Fills `out` (with an
// empty currentPath) only when the whole image reads; false for a bad count, more than
// kMaxAccounts accounts, or fewer bytes than the counts promise.
bool readLedgerImage(std::string_view bytes, LedgerDocument& out);

struct EncodedLedger {
    LedgerRecord header;
    std::vector<LedgerRecord> accounts;
    std::vector<LedgerRecord> journal;

    // The bytes of a file that holds these records.
    std::uint64_t size() const;
    // Copies every record to its place in `image`, which holds at least size() bytes. The bytes
    // of records in between are left as they are, so that a save keeps what the old file held.
    void placeInto(std::string& image) const;
};

// The first field text that code page 932 cannot hold.
struct UnencodableText {
    std::string text;
    std::string character;  // its first character without a code page 932 form
};

// Every field is encoded before anything is written, so that a text the file cannot hold stops
// a save before it touches the disk. On nullopt, `failure` names the first such text.
std::optional<EncodedLedger> encodeLedger(const LedgerDocument& document, UnencodableText& failure);

}  // namespace tallyleaf
