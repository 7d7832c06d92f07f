// Bytes of a damaged file that are no code page 932 character: the document keeps them (see
// cp932::decode) so that a save writes them back unchanged, and the user is told where they are.
#pragma once

#include <cstddef>
#include <optional>

#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

// The most records the notice names; the rest are counted.
inline constexpr std::size_t kRawBytesRecordsNamed = 10;

// A warning naming the records (numbered as a save writes them: 1 the header, 10 + i the i-th
// account in chart order, 1000 + i the i-th journal row) whose texts hold such bytes; nullopt
// when none does. Meant for once after a file has been opened.
std::optional<Notice> rawBytesNotice(const LedgerDocument& document);

}  // namespace tallyleaf
