// What the books hold already of a statement's lines: rows imported before (by identity), the
// other side of a transfer imported from the other account's statement, and rows typed by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/statement.h"
#include "ledger/ledger_document.h"

namespace tallyleaf::bankimport {

struct BookMatch {
    enum class Kind : std::uint8_t {
        none,      // the books do not hold it
        imported,  // a row carries its identity (importId or counterImportId)
        transfer,  // a row imported from another account's statement moves the same money
        typed,     // a row typed by hand: same account, amount and side, within 3 days
    };
    Kind kind = Kind::none;
    std::optional<std::size_t> position;  // the row's position in the journal
};

// One match a line, a row matched to one line at most. Identities as lineIdentities gives them.
// Identities are decided first, then transfers, then typed rows, the nearest date winning, then
// the earlier row; a 税抜経理 pair counts by its gross amount and is found at its entry row.
std::vector<BookMatch> matchAgainstBooks(const LedgerDocument& document,
                                         std::string_view account, const Statement& statement,
                                         const std::vector<std::string>& identities);

}  // namespace tallyleaf::bankimport
