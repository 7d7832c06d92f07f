// A ledger image kept from input to input. A fresh 252 KB image for each input, mapped and
// faulted in anew under the address sanitizer, cost the fuzzer more than all its reading and
// writing; this one stays allocated and only what the last input wrote is cleared.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "fuzz/spread_layout.h"
#include "ledger/ledger_layout.h"

namespace tallyleaf::fuzzing {

class ScratchImage {
public:
    // At least `size` zero bytes, and never fewer than the records before the journal. The
    // caller may write the header, the first `accounts` account records and the journal,
    // nothing else, until the next call.
    std::string& zeroed(std::size_t size, std::size_t accounts) {
        std::fill_n(bytes_.begin(), written_, '\0');
        bytes_.resize(kJournalOffset);
        bytes_.resize(std::max(size, kJournalOffset));
        written_ = std::min<std::size_t>(
            layout::recordOffset(layout::kAccountRecordBase + 1 + accounts), kJournalOffset);
        return bytes_;
    }

private:
    std::string bytes_ = std::string(kJournalOffset, '\0');
    std::size_t written_ = 0;
};

}  // namespace tallyleaf::fuzzing
