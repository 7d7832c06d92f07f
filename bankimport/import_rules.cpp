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

std::size_t utf8LengthAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) length = 2;
    if ((lead & 0xF0) == 0xE0) length = 3;
    if ((lead & 0xF8) == 0xF0) length = 4;
    return std::min(length, text.size() - at);
}

// ASCII and its full-width forms may be a regular expression's syntax (（ folds to a group's
// parenthesis, Ｄ after a backslash to a class); only the rest is folded.
bool mayBeSyntax(std::string_view character) {
    if (character.size() == 1) return true;
    const std::u32string point = codePointsOf(character);
    return point.size() == 1 && point[0] >= 0xFF01 && point[0] <= 0xFF5E;
}

std::string foldedRegexText(std::string_view pattern) {
    std::string out;
    std::size_t runStart = 0;
    std::size_t at = 0;
    const auto foldRun = [&] { out += foldDescription(pattern.substr(runStart, at - runStart)); };
    while (at < pattern.size()) {
        const std::size_t length = utf8LengthAt(pattern, at);
        const std::string_view character = pattern.substr(at, length);
        if (mayBeSyntax(character)) {
            foldRun();
            out += character;
            runStart = at + length;
        }
        at += length;
    }
    foldRun();
    return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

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
    try {
        return std::wregex(wideTextOf(foldedRegexText(pattern)),
                           std::regex::ECMAScript | std::regex::icase);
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
