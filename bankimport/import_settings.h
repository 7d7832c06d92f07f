// What a ledger's imports follow, kept beside it in NAME.tlyb.rules: the ordered rules that set
// a line's counter account, the layouts the user mapped, and the suspense accounts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bankimport/statement_layout.h"
#include "ledger/tax_code.h"

namespace tallyleaf::bankimport {

enum class Direction : std::uint8_t { any, out, in };

enum class MatchKind : std::uint8_t { contains, beginsWith, equals, regex };

// A condition on a line and what it sets. The condition is on the folded description
// (description_folding.h), the pattern folded alike (a regular expression as written).
struct ImportRule {
    MatchKind match = MatchKind::contains;
    std::string pattern;
    std::optional<std::int64_t> minAmount;  // yen, inclusive
    std::optional<std::int64_t> maxAmount;
    Direction direction = Direction::any;
    std::string account;  // only lines of this statement account; empty: any

    std::string counterAccount;
    std::string party;                 // 取引先; empty: none
    std::optional<TaxCode> taxCode;    // nullopt: the counter account's default
    std::string description;           // 適用; empty: the statement's description

    friend bool operator==(const ImportRule&, const ImportRule&) = default;
};

inline constexpr const char* kDefaultSuspenseOut = "仮払金";
inline constexpr const char* kDefaultSuspenseIn = "仮受金";

struct ImportSettings {
    std::vector<ImportRule> rules;  // the first that holds wins
    std::vector<StatementLayout> layouts;
    std::string suspenseOut = kDefaultSuspenseOut;  // where money out that nothing decides goes
    std::string suspenseIn = kDefaultSuspenseIn;

    friend bool operator==(const ImportSettings&, const ImportSettings&) = default;
};

}  // namespace tallyleaf::bankimport
