/*
 * Finds, for each line of a bank statement, the journal row of the account that stands for it. One
 * pass gathers the account's rows, folds each 税抜経理 pair into one entry under its tax link, and
 * notes which rows already carry a line's import identity. Identified lines match those rows
 * outright. The rest match an unclaimed entry on the same side with the same whole-yen amount
 * within three days, trying transfer entries before typed ones. A taken flag per journal position
 * keeps any row from serving two lines.
 */
#include "bankimport/book_matching.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bankimport/line_identity.h"
#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "ledger/journal.h"

namespace tallyleaf::bankimport {
namespace {

// A line dated the 10th can reach entries dated from the 7th to the 13th.
constexpr std::int64_t kMatchingDays = 3;

enum class BookSide : std::uint8_t { debit, credit };

// Days since the epoch, so two dates differ by plain subtraction. Text that does not parse gives
// nullopt, and its line or entry then takes no part in amount matching.
std::optional<std::int64_t> dayNumberOf(std::string_view dateText) {
    const auto date = parseDateText(dateText);
    if (!date) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{date->year},
                                          std::chrono::month{static_cast<unsigned>(date->month)},
                                          std::chrono::day{static_cast<unsigned>(date->day)}};
    return std::chrono::sys_days{day}.time_since_epoch().count();
}

// Whole yen in ten-thousandths; a fraction of a yen matches no line.
std::optional<std::int64_t> ticksOf(std::string_view amountText) {
    const auto parsed = parseAmount(amountText);
    if (!parsed.ok()) return std::nullopt;
    return parsed.value.ticks();
}

// A remainder means a fraction of a yen, which no statement amount can equal.
std::optional<std::int64_t> wholeYen(std::int64_t ticks) {
    if (ticks % CurrencyValue::kTicksPerUnit != 0) return std::nullopt;
    return ticks / CurrencyValue::kTicksPerUnit;
}

// A row, or a 税抜経理 pair taken as its entry row with the two amounts summed, that may stand
// for a line typed by hand or imported from the other account of a transfer.
struct BookEntry {
    enum class Kind : std::uint8_t { other, typed, transfer };
    std::size_t position = 0;  // the entry row
    std::optional<std::int64_t> day;
    Kind kind = Kind::other;
    bool onSide[2] = {false, false};
    std::int64_t ticks[2] = {0, 0};  // on each side: the row's, or both rows' of a pair
    // Becomes false once any amount of the entry fails to parse or the sum overflows; such an
    // entry is never a candidate.
    bool amountsRead = true;
    bool hasEntryRow = false;  // false for a pair's tax row whose entry row is not the account's
};

struct BookCandidate {
    std::int64_t day;
    std::size_t position;
    BookEntry::Kind kind;
};

struct CandidateKey {
    BookSide side;
    std::int64_t yen;
    friend bool operator==(const CandidateKey&, const CandidateKey&) = default;
};

struct CandidateKeyHash {
    // The side goes into the low bit, so the two sides of one amount hash apart.
    std::size_t operator()(const CandidateKey& key) const {
        return std::hash<std::int64_t>()(key.yen * 2 + static_cast<std::int64_t>(key.side));
    }
};

// A row with no identity on either side was typed by hand. A row whose import identity is not this
// account's, and that has no counter identity, is taken as the far side of a transfer. Every other
// row, including one already imported for this account, is other and never a candidate.
BookEntry::Kind entryKindOf(const RowAttributesView& attributes, std::string_view account) {
    if (attributes.importId.empty()) {
        return attributes.counterImportId.empty() ? BookEntry::Kind::typed : BookEntry::Kind::other;
    }
    if (attributes.counterImportId.empty() && !isIdentityOfAccount(attributes.importId, account)) {
        return BookEntry::Kind::transfer;
    }
    return BookEntry::Kind::other;
}

// What the journal holds of one account, gathered in one pass.
struct AccountRows {
    std::vector<BookEntry> entries;
    // line -> the first row carrying its identity, and that row's pair link
    std::vector<std::optional<std::size_t>> importedRow;
    std::vector<std::uint32_t> importedLink;
    std::unordered_map<std::uint32_t, std::size_t> pairEntry;  // link -> index in entries
};

AccountRows gatherAccountRows(const Journal& journal, std::string_view account,
                              const std::vector<std::string>& identities) {
    AccountRows rows;
    rows.importedRow.resize(identities.size());
    rows.importedLink.resize(identities.size());
    // An account the journal never names leaves no entries and no line matched by identity.
    const auto accountId = journal.accountNames().find(account);
    if (!accountId) return rows;

    std::unordered_map<std::string_view, std::size_t> lineOfIdentity;
    lineOfIdentity.reserve(identities.size());
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (!identities[i].empty()) lineOfIdentity.emplace(identities[i], i);
    }
    const auto noteIdentity = [&](std::string_view identity, std::size_t position,
                                  std::uint32_t link) {
        if (identity.empty()) return;
        const auto found = lineOfIdentity.find(identity);
        // The first row in journal order keeps the line; a later row with the same identity is
        // ignored.
        if (found == lineOfIdentity.end() || rows.importedRow[found->second]) return;
        rows.importedRow[found->second] = position;
        rows.importedLink[found->second] = link;
    };

    // Pair rows meet under their link, whichever comes first in the journal.
    const auto entryFor = [&](std::uint32_t link) -> BookEntry& {
        // Link 0 means no pair, so each such row gets an entry of its own.
        if (link == 0) return rows.entries.emplace_back();
        // try_emplace records the entry's index only when the link is new, so the pair's second
        // row finds the same entry.
        const auto [at, added] = rows.pairEntry.try_emplace(link, rows.entries.size());
        if (added) rows.entries.emplace_back();
        return rows.entries[at->second];
    };

    for (std::size_t position = 0; position < journal.size(); ++position) {
        const JournalRowView row = journal[position];
        const bool onDebit = row.debitAccountId == *accountId;
        const bool onCredit = row.creditAccountId == *accountId;
        if (!onDebit && !onCredit) continue;
        const RowAttributesView& attributes = row.attributes;
        noteIdentity(attributes.importId, position, attributes.taxLink);
        noteIdentity(attributes.counterImportId, position, attributes.taxLink);

        BookEntry& entry = entryFor(attributes.taxLink);
        // A row marked as tax counts as a tax row only with a nonzero link; otherwise it is
        // treated as an entry row.
        const bool isTaxRow = attributes.taxLink != 0 && attributes.isTaxRow;
        const std::string_view amounts[2] = {row.debitAmount, row.creditAmount};
        const bool on[2] = {onDebit, onCredit};
        for (int side = 0; side < 2; ++side) {
            if (!on[side]) continue;
            const auto ticks = ticksOf(amounts[side]);
            if (!ticks || __builtin_add_overflow(entry.ticks[side], *ticks, &entry.ticks[side])) {
                entry.amountsRead = false;
            }
            // A tax row alone stands for no line: only with its entry row.
            if (!isTaxRow) entry.onSide[side] = true;
        }
        if (!isTaxRow) {
            entry.hasEntryRow = true;
            // Only the entry row sets position, date and kind. A pair is therefore dated and
            // classed by its entry row, whichever of its rows comes first.
            entry.position = position;
            entry.day = dayNumberOf(row.date);
            entry.kind = entryKindOf(attributes, account);
        }
    }
    return rows;
}

// The candidates of each side and amount, by date then journal order.
std::unordered_map<CandidateKey, std::vector<BookCandidate>, CandidateKeyHash> candidatesOf(
    const std::vector<BookEntry>& entries) {
    std::unordered_map<CandidateKey, std::vector<BookCandidate>, CandidateKeyHash> byKey;
    for (const BookEntry& entry : entries) {
        if (entry.kind == BookEntry::Kind::other || !entry.day || !entry.amountsRead) continue;
        for (const BookSide side : {BookSide::debit, BookSide::credit}) {
            const auto s = static_cast<int>(side);
            if (!entry.onSide[s]) continue;
            const auto yen = wholeYen(entry.ticks[s]);
            // An amount with a fraction of a yen drops out on that side only.
            if (!yen) continue;
            byKey[{side, *yen}].push_back({*entry.day, entry.position, entry.kind});
        }
    }
    for (auto& [key, candidates] : byKey) {
        // Sorted by day so that matchKind can binary search for the window's start; journal
        // position breaks ties.
        std::sort(candidates.begin(), candidates.end(),
                  [](const BookCandidate& a, const BookCandidate& b) {
                      return a.day != b.day ? a.day < b.day : a.position < b.position;
                  });
    }
    return byKey;
}

}  // namespace

std::vector<BookMatch> matchAgainstBooks(const LedgerDocument& document, std::string_view account,
                                         const Statement& statement,
                                         const std::vector<std::string>& identities) {
    const auto& lines = statement.lines;
    std::vector<BookMatch> matches(lines.size());
    const Journal& journal = document.journal();
    // Padded with empty identities so that a shorter list still gives one slot per line.
    std::vector<std::string> lineIdentities = identities;
    lineIdentities.resize(lines.size());
    const AccountRows rows = gatherAccountRows(journal, account, lineIdentities);
    std::vector<bool> taken(journal.size(), false);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!rows.importedRow[i]) continue;
        std::size_t position = *rows.importedRow[i];
        // Either row of a pair means the entry.
        if (const std::uint32_t link = rows.importedLink[i]; link != 0) {
            const auto pair = rows.pairEntry.find(link);
            // When the pair's entry row is not in this account, the tax row's own position is
            // kept.
            if (pair != rows.pairEntry.end() && rows.entries[pair->second].hasEntryRow) {
                position = rows.entries[pair->second].position;
            }
        }
        // When two lines' identities lead to one row, only the earlier line in statement order
        // gets it.
        if (taken[position]) continue;
        taken[position] = true;
        matches[i] = {BookMatch::Kind::imported, position};
    }

    const auto candidates = candidatesOf(rows.entries);
    // Lines in date order, so that a download listed newest first matches as one listed oldest
    // first.
    std::vector<std::optional<std::int64_t>> lineDays(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) lineDays[i] = dayNumberOf(lines[i].date);
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps file order among lines of one day. Undated lines sort as day 0 but are
    // skipped in matching.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return lineDays[a].value_or(0) < lineDays[b].value_or(0);
    });

    const auto matchKind = [&](BookEntry::Kind kind, BookMatch::Kind as) {
        for (const std::size_t i : order) {
            const StatementLine& line = lines[i];
            if (matches[i].kind != BookMatch::Kind::none || !lineDays[i] || line.amount() <= 0) {
                continue;
            }
            // Money out of the account is its credit, money in its debit; a card alike.
            const BookSide side = line.moneyOut() ? BookSide::credit : BookSide::debit;
            const auto found = candidates.find({side, line.amount()});
            if (found == candidates.end()) continue;
            const auto& list = found->second;
            const std::int64_t day = *lineDays[i];
            // Starts at the first candidate no earlier than three days before the line; the loop
            // stops past three days after.
            auto at = std::partition_point(list.begin(), list.end(), [&](const BookCandidate& c) {
                return c.day < day - kMatchingDays;
            });
            const BookCandidate* best = nullptr;
            std::int64_t bestDistance = 0;
            for (; at != list.end() && at->day <= day + kMatchingDays; ++at) {
                if (at->kind != kind || taken[at->position]) continue;
                const std::int64_t distance = at->day < day ? day - at->day : at->day - day;
                // The nearest day wins, and at equal distance the earlier journal row. For a line
                // on the 10th, an entry on the 8th beats one on the 13th.
                if (!best || distance < bestDistance ||
                    (distance == bestDistance && at->position < best->position)) {
                    best = &*at;
                    bestDistance = distance;
                }
            }
            if (best == nullptr) continue;
            // Marked taken at once, so a later line with the same side and amount falls to the
            // next nearest entry.
            taken[best->position] = true;
            matches[i] = {as, best->position};
        }
    };
    // Transfers are tried over all lines first, so a typed entry goes only to a line that no
    // transfer fits.
    matchKind(BookEntry::Kind::transfer, BookMatch::Kind::transfer);
    matchKind(BookEntry::Kind::typed, BookMatch::Kind::typed);
    return matches;
}

}  // namespace tallyleaf::bankimport
