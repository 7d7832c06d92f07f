// The bytes of a ledger file and the document they hold, with no file in sight: reading a whole
// image into a document, and encoding a document into the records a save writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/large_memory.h"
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

// Gives `size` bytes of the file from `offset`, valid until the next call; nullopt when they
// cannot be read.
using ImageReader =
    std::function<std::optional<std::string_view>(std::uint64_t offset, std::size_t size)>;

// Reads the records the header counts through `read`, a run of records at a time, so that what
// is held besides the document stays small however large the file. Fills `out` (with an empty
// currentPath) only when every record reads; false when one cannot be read or holds nothing but
// zero bytes: no save writes such a record, so it is a hole in a damaged file, and the first one
// ends the reading at once.
bool readLedgerRecords(const LedgerHeader& header, const ImageReader& read, LedgerDocument& out);

// The byte-level reading of openLedgerFile, on a file's contents in memory: false for a bad
// count, more than kMaxAccounts accounts, fewer bytes than the counts promise, or a record
// readLedgerRecords refuses.
bool readLedgerImage(std::string_view bytes, LedgerDocument& out);

struct EncodedLedger {
    LedgerRecord header;
    std::vector<LedgerRecord> accounts;
    std::vector<LedgerRecord, LargeAllocator<LedgerRecord>> journal;

    // The bytes of a file that holds these records.
    std::uint64_t size() const;
    // Copies every record to its place in `image`, which holds at least size() bytes. The bytes
    // of records in between are left as they are, so that a save keeps what the old file held.
    void placeInto(char* image) const;

    // The same in two parts, so that a save need not copy the journal: the bytes before the
    // journal (headSize() of them, at most), then the journal's records as they lie in memory.
    std::uint64_t headSize() const;
    void placeHeadInto(char* head) const;
    std::string_view journalBytes() const;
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
