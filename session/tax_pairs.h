// 税抜経理: an entry whose 税区分 carries tax is booked as two rows, the net amount on its account
// and the tax on 仮払消費税 (purchases) or 仮受消費税 (sales), linked so that the pair is corrected
// and deleted as one. In 税込経理, and for codes without tax, an entry is one row.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "ledger/ledger_document.h"
#include "session/journal_entry.h"

namespace tallyleaf {

inline constexpr std::string_view kPurchaseTaxAccount = "仮払消費税";
inline constexpr std::string_view kSalesTaxAccount = "仮受消費税";

// The rows one entry books, its row as typed (amounts gross) split where the ledger keeps its
// books net of tax; a refusal when the tax account is not in the chart. A pair takes the next
// link of the journal.
std::variant<std::vector<JournalRow>, EntryRefusal> rowsOfEntry(JournalRow typed,
                                                                const LedgerDocument& document);

// Where the other row of a pair stands; nullopt for a row of no pair (or whose partner is gone).
std::optional<std::size_t> taxPartnerOf(const Journal& journal, std::size_t position);

// The row a user means by either row of a pair: the one that is not the tax row.
std::size_t entryRowOf(const Journal& journal, std::size_t position);

// The entry as the user typed it: a pair's row with its amounts gross again (net plus tax).
JournalRow typedEntryOf(const LedgerDocument& document, std::size_t position);

}  // namespace tallyleaf
