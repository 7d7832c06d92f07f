// The user's rules, tried in order on each line: the first whose condition holds decides.
#pragma once

#include <cstddef>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

#include "bankimport/import_settings.h"
#include "bankimport/statement.h"

namespace tallyleaf::bankimport {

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

// The rule one correction in the preview makes: this description (folded, whole) in this
// direction, for this account, sets what the user chose.
ImportRule ruleFromCorrection(std::string_view account, const StatementLine& line,
                              std::string counterAccount, std::string party,
                              std::optional<TaxCode> taxCode, std::string description);

}  // namespace tallyleaf::bankimport
