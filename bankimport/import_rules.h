// The user's rules, tried in order on each line: the first whose condition holds decides.
#pragma once

#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/import_settings.h"
#include "bankimport/statement.h"

namespace tallyleaf::bankimport {

// Compiled once. contains, beginsWith and equals compare the folded pattern with the folded
// description (description_folding.h); a regular expression (ECMAScript), as written, is searched
// in the folded description a character at a time, so `.` is one kana.
class RuleSet {
public:
    explicit RuleSet(const std::vector<ImportRule>& rules);
    ~RuleSet();
    RuleSet(RuleSet&&) noexcept;
    RuleSet& operator=(RuleSet&&) noexcept;

    // The first rule that holds for the line of the account's statement; nullopt when none.
    std::optional<std::size_t> firstMatch(std::string_view account,
                                          const StatementLine& line) const;

private:
    struct Compiled;
    std::vector<Compiled> compiled_;
};

// A rule's regular expression as the rules compile it; nullopt when it does not compile, and such
// a rule never matches. Neither does one longer than 1,000 characters or with a back-reference
// (\1), and no regular expression is searched in a folded description longer than 1,000
// characters: the search must keep to the stack and finish.
std::optional<std::wregex> compileRulePattern(std::string_view pattern);

// The rule one correction in the preview makes: lines of this account and direction whose folded
// description contains the part of this one that stays the same month after month (its longest
// run without digits, at least two characters), else equals it whole, set what the user chose.
ImportRule ruleFromCorrection(std::string_view account, const StatementLine& line,
                              std::string counterAccount, std::string party,
                              std::optional<TaxCode> taxCode, std::string description);

}  // namespace tallyleaf::bankimport
