// Generates large, realistic ledgers (Japanese names and descriptions) for benchmarks and
// scale tests. The same seed gives the same ledger.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ledger/ledger_document.h"

namespace tallyleaf::testing {

struct LargeLedgerShape {
    std::size_t accounts = 990;
    std::size_t journalRows = 100000;
    int fiscalYear = 2004;  // rows spread over April of this year to March of the next
    std::uint32_t seed = 20040401;
};

LedgerDocument generateLargeLedger(const LargeLedgerShape& shape = {});

}  // namespace tallyleaf::testing
