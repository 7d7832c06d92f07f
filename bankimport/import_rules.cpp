#include "bankimport/import_rules.h"

#include <algorithm>
#include <utility>

#include "bankimport/code_points.h"
#include "bankimport/description_folding.h"
#include "ledger/utf8_text.h"

namespace tallyleaf::bankimport {
namespace {

std::wstring wideTextOf(std::string_view utf8) {
    const std::u32string points = codePointsOf(utf8);
    return {points.begin(), points.end()};
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// libstdc++ compiles a pattern by recursion as deep as the pattern is long, and by default
// searches depth first, recursing for each character of the text and each state of the pattern
// on the way: a long pattern, or a long description from a statement, overflowed the stack. So
// the search goes breadth first, which recurses only as deep as the pattern and takes polynomial
// time (it cannot follow a back-reference: a pattern with one does not compile), and both are
// held to lengths people write and banks give; searching a longer text could take minutes.
constexpr std::size_t kMaxPatternCharacters = 1000;
constexpr std::size_t kMaxSearchedCharacters = 1000;
constexpr auto kPatternSyntax = std::regex::ECMAScript | std::regex_constants::__polynomial;

}  // namespace

struct RuleSet::Compiled {
    MatchKind match = MatchKind::contains;
    std::string foldedPattern;
    std::optional<std::wregex> regex;
    std::optional<std::int64_t> minAmount;
    std::optional<std::int64_t> maxAmount;
    Direction direction = Direction::any;
    std::string account;
};

RuleSet::RuleSet(const std::vector<ImportRule>& rules) {
    compiled_.reserve(rules.size());
    for (const ImportRule& rule : rules) {
        Compiled compiled;
        compiled.match = rule.match;
        if (rule.match == MatchKind::regex) {
            compiled.regex = compileRulePattern(rule.pattern);
        } else {
            compiled.foldedPattern = foldDescription(rule.pattern);
        }
        compiled.minAmount = rule.minAmount;
        compiled.maxAmount = rule.maxAmount;
        compiled.direction = rule.direction;
        compiled.account = rule.account;
        compiled_.push_back(std::move(compiled));
    }
}

RuleSet::~RuleSet() = default;
RuleSet::RuleSet(RuleSet&&) noexcept = default;
RuleSet& RuleSet::operator=(RuleSet&&) noexcept = default;

std::optional<std::size_t> RuleSet::firstMatch(std::string_view account,
                                               const StatementLine& line) const {
    // Folded once a line, and only when a rule comes to its text.
    std::optional<std::string> folded;
    std::optional<std::wstring> wide;
    for (std::size_t i = 0; i < compiled_.size(); ++i) {
        const Compiled& rule = compiled_[i];
        if (!rule.account.empty() && rule.account != account) continue;
        if (rule.direction == Direction::out && !line.moneyOut()) continue;
        if (rule.direction == Direction::in && line.moneyOut()) continue;
        if (rule.minAmount && line.amount() < *rule.minAmount) continue;
        if (rule.maxAmount && line.amount() > *rule.maxAmount) continue;
        if (!folded) folded = foldDescription(line.description);
        bool holds = false;
        switch (rule.match) {
            case MatchKind::contains:
                holds = folded->find(rule.foldedPattern) != std::string::npos;
                break;
            case MatchKind::beginsWith:
                holds = folded->starts_with(rule.foldedPattern);
                break;
            case MatchKind::equals:
                holds = *folded == rule.foldedPattern;
                break;
            case MatchKind::regex:
                if (!rule.regex) break;
                if (!wide) wide = wideTextOf(*folded);
                if (wide->size() > kMaxSearchedCharacters) break;
                try {
                    holds = std::regex_search(*wide, *rule.regex);
                } catch (const std::regex_error&) {
                    holds = false;  // too complex to decide: as if it failed to compile
                }
                break;
        }
        if (holds) return i;
    }
    return std::nullopt;
}

std::optional<std::wregex> compileRulePattern(std::string_view pattern) {
    const std::wstring wide = wideTextOf(pattern);
    if (wide.size() > kMaxPatternCharacters) return std::nullopt;
    // A byte that is no character in a pattern is a typing accident, not something to match.
    if (std::any_of(wide.begin(), wide.end(), [](wchar_t c) {
            return byteStoodFor(static_cast<char32_t>(c)).has_value();
        })) {
        return std::nullopt;
    }
    try {
        return std::wregex(wide, kPatternSyntax);
    } catch (const std::regex_error&) {
        return std::nullopt;
    }
}

ImportRule ruleFromCorrection(std::string_view account, const StatementLine& line,
                              std::string counterAccount, std::string party,
                              std::optional<TaxCode> taxCode, std::string description) {
    const std::string folded = foldDescription(line.description);
    std::string_view steady;
    std::size_t steadyLength = 0;
    for (std::size_t at = 0; at < folded.size();) {
        if (isAsciiDigit(folded[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < folded.size() && !isAsciiDigit(folded[end])) ++end;
        const std::string_view run = std::string_view(folded).substr(at, end - at);
        if (const auto length = utf8::characterCount(run); length > steadyLength) {
            steady = run;
            steadyLength = length;
        }
        at = end;
    }
    ImportRule rule;
    if (steadyLength >= 2) {
        rule.match = MatchKind::contains;
        rule.pattern = std::string(steady);
    } else {
        rule.match = MatchKind::equals;
        rule.pattern = folded;
    }
    rule.direction = line.moneyOut() ? Direction::out : Direction::in;
    rule.account = std::string(account);
    rule.counterAccount = std::move(counterAccount);
    rule.party = std::move(party);
    rule.taxCode = taxCode;
    rule.description = std::move(description);
    return rule;
}

}  // namespace tallyleaf::bankimport
