/*
 * Reads and writes the import settings as sectioned text: [rule] sections, named layout sections
 * and one settings section, each holding key = value lines. RulesParser walks the text a line at a
 * time and hands each key to the reader for the current section. It checks each section as a whole
 * in finishSection when the next heading or the end of the text arrives, and appends the finished
 * rule or layout to its public settings. rulesText writes the same sections back, and the file
 * functions add reading from disk and a save that replaces the file by rename. The first refusal
 * ends parsing and names its line.
 */
#include "bankimport/rules_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bankimport/import_messages.h"
#include "bankimport/import_rules.h"
#include "ledger/conversions.h"
#include "ledger/csv_reader.h"
#include "ledger/currency_value.h"
#include "ledger/file_replacement.h"
#include "ledger/half_width_input.h"
#include "ledger/tax_code.h"

namespace tallyleaf::bankimport {
namespace {

namespace text = messages;

// Trimmed like an ASCII blank, so a value typed with full-width spacing still matches keys and
// section names.
constexpr std::string_view kIdeographicSpace = "\u3000";
// The first sign is the one rulesText writes; readAmountRange splits at the first sign of this
// list that it finds.
constexpr std::string_view kRangeSigns[] = {"〜", "～", "~"};

// Loops at each end so that mixed runs such as space, ideographic space, tab are all removed; an
// all-blank input returns empty.
std::string_view trimRulesBlanks(std::string_view s) {
    for (;;) {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
            s.remove_prefix(1);
        } else if (s.starts_with(kIdeographicSpace)) {
            s.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
            s.remove_suffix(1);
        } else if (s.ends_with(kIdeographicSpace)) {
            s.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return s;
}

// The roles a layout's keys name, in the order a written file lists them.
struct RoleKey {
    ColumnRole role;
    const char* key;
};
// rulesText writes the roles in this order; reading matches a key by its text, so any order reads.
constexpr RoleKey kRoleKeys[] = {
    {ColumnRole::date, text::kRulesDate},
    {ColumnRole::description, text::kRulesStatementDescription},
    {ColumnRole::memo, text::kRulesMemo},
    {ColumnRole::paidOut, text::kRulesOut},
    {ColumnRole::paidIn, text::kRulesIn},
    {ColumnRole::signedAmount, text::kRulesSignedAmount},
    {ColumnRole::balance, text::kRulesBalance},
    {ColumnRole::rowId, text::kRulesRowId},
};

struct ConditionKey {
    MatchKind match;
    const char* key;
};
// A rule takes exactly one of these; rulesText writes only the one whose kind equals the rule's
// match.
constexpr ConditionKey kConditionKeys[] = {
    {MatchKind::contains, text::kRulesContains},
    {MatchKind::beginsWith, text::kRulesBeginsWith},
    {MatchKind::equals, text::kRulesEquals},
    {MatchKind::regex, text::kRulesRegex},
};

// 見出し's fields: commas between, each trimmed; one in double quotes is taken as it stands,
// commas and blanks too.
std::string headerField(std::string_view raw) {
    raw = trimRulesBlanks(raw);
    // Fewer than two characters, or not quoted at both ends, is taken as written; a lone quote
    // stays a quote.
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return std::string(raw);
    std::string field;
    const auto inside = raw.substr(1, raw.size() - 2);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        field += inside[i];
        // A doubled quote inside becomes one: the raw text "a""b" (with its outer quotes) gives
        // the field a"b.
        if (inside[i] == '"' && i + 1 < inside.size() && inside[i + 1] == '"') ++i;
    }
    return field;
}

// A comma inside quotes does not split: 日付,"a,b", 金額 gives three fields, the middle one a,b. A
// trailing comma gives an empty last field.
std::vector<std::string> splitHeaderFields(std::string_view value) {
    std::vector<std::string> fields;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A quote flips the quoted state even mid-field, so a field counts as quoted only between
        // paired quotes.
        if (value[i] == '"') quoted = !quoted;  // a doubled quote toggles twice
        if (value[i] == ',' && !quoted) {
            fields.push_back(headerField(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    fields.push_back(headerField(value.substr(start)));
    return fields;
}

// An empty field is written "" too: a key with nothing after its = is refused, and a column
// without a name may still hold a role or be the whole header.
std::string headerFieldText(std::string_view field) {
    // Quotes are needed when the field is empty, holds a comma or a quote, or has blanks at either
    // end that trimming would drop on reading.
    const bool needsQuotes = field.empty() ||
                             field.find_first_of(",\"") != std::string_view::npos ||
                             trimRulesBlanks(field).size() != field.size();
    if (!needsQuotes) return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        // Each quote is doubled, so a"b is written as "a""b" and headerField turns it back into
        // a"b.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

struct AmountBound {
    // False when the side had text that is not a whole, non-negative yen amount.
    bool read = false;
    std::optional<std::int64_t> yen;  // nullopt: the side was left out
};

// An empty side reads as left out; a side is refused when it does not parse, is negative, or has a
// fraction of a yen (ticks not a whole multiple of kTicksPerUnit).
AmountBound amountBound(std::string_view side) {
    side = trimRulesBlanks(side);
    if (side.empty()) return {true, std::nullopt};
    const auto parsed = parseAmount(side);
    if (!parsed.ok() || parsed.value < CurrencyValue() ||
        parsed.value.ticks() % CurrencyValue::kTicksPerUnit != 0) {
        return {};
    }
    return {true, parsed.value.ticks() / CurrencyValue::kTicksPerUnit};
}

// "1,000〜20,000", either side may be left out; a single amount is that amount exactly.
bool readAmountRange(std::string_view value, ImportRule& rule) {
    const std::string halfWidth = toHalfWidthNumberText(value);
    const std::string_view range = halfWidth;
    // Refused when either side fails to read, when both sides are left out, or when low exceeds
    // high. For example, "1000〜" sets the minimum to 1000 and leaves the maximum unset.
    for (const auto sign : kRangeSigns) {
        const auto at = range.find(sign);
        if (at == std::string_view::npos) continue;
        const auto low = amountBound(range.substr(0, at));
        const auto high = amountBound(range.substr(at + sign.size()));
        if (!low.read || !high.read || (!low.yen && !high.yen) ||
            (low.yen && high.yen && *low.yen > *high.yen)) {
            return false;
        }
        rule.minAmount = low.yen;
        rule.maxAmount = high.yen;
        return true;
    }
    // No range sign: one amount sets both bounds, so "500" gives 500 to 500; an empty or
    // unreadable amount is refused.
    const auto exact = amountBound(range);
    if (!exact.read || !exact.yen) return false;
    rule.minAmount = rule.maxAmount = exact.yen;
    return true;
}

std::string yenText(std::int64_t yen) {
    const auto value = CurrencyValue::fromUnits(yen);
    // Falls back to plain digits when fromUnits yields nothing for this yen count.
    return value ? formatAmount(*value) : std::to_string(yen);
}

struct RulesRefusal {
    // Counted from 1, in the text after the leading three bytes are stripped.
    std::size_t line;
    std::string reason;
};

class RulesParser {
public:
    std::optional<RulesRefusal> read(std::string_view content) {
        if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
        std::size_t number = 0;
        // A CR ends a line as an LF does, alone or before one: the writer keeps both out of a
        // value, and an editor of old saves CR alone.
        for (std::size_t start = 0; start <= content.size();) {
            auto end = content.find_first_of("\r\n", start);
            if (end == std::string_view::npos) end = content.size();
            if (auto refusal =
                    readLine(++number, trimRulesBlanks(content.substr(start, end - start)))) {
                return refusal;
            }
            // Skips both characters of a CRLF so it ends one line, not two: in "a\r\nb" the first
            // line ends at 1 and the next starts at 3.
            start = end + (content.substr(end).starts_with("\r\n") ? 2 : 1);
        }
        // Closes whatever section the text ended in, so the last section is checked like the
        // others.
        return finishSection();
    }

    // Filled in section order by finishSection and readSettingsKey; a caller takes it only after
    // read returns no refusal.
    ImportSettings settings;

private:
    enum class Section : std::uint8_t { none, rule, layout, settings };
    struct Named {
        std::string field;
        std::size_t line;
    };

    std::optional<RulesRefusal> readLine(std::size_t number, std::string_view line) {
        // A line is checked after trimming, so an indented # still marks a comment.
        if (line.empty() || line.front() == '#') return std::nullopt;
        if (line.front() == '[' && line.back() == ']') {
            // The heading closes the section before it; a refusal from that section names the
            // section's own heading line, not this line.
            if (auto refusal = finishSection()) return refusal;
            return startSection(number, line);
        }
        const auto equals = line.find('=');
        // No = at all, or = as the first character (no key), makes the line unreadable.
        if (equals == std::string_view::npos || equals == 0) {
            return RulesRefusal{number, text::rulesLineNotUnderstood(line)};
        }
        const auto key = trimRulesBlanks(line.substr(0, equals));
        const auto value = trimRulesBlanks(line.substr(equals + 1));
        if (section_ == Section::none) return RulesRefusal{number, text::kRulesKeyOutsideSection};
        // keysSeen_ is emptied at each heading, so a key may come once per section; two different
        // condition keys are caught separately by hasCondition_.
        if (std::find(keysSeen_.begin(), keysSeen_.end(), key) != keysSeen_.end()) {
            return RulesRefusal{number, text::rulesKeyTwice(key)};
        }
        keysSeen_.emplace_back(key);
        std::optional<std::string> reason;
        switch (section_) {
            case Section::rule:
                reason = readRuleKey(key, value);
                break;
            case Section::layout:
                reason = readLayoutKey(number, key, value);
                break;
            case Section::settings:
                reason = readSettingsKey(key, value);
                break;
            case Section::none:
                break;
        }
        if (reason) return RulesRefusal{number, std::move(*reason)};
        return std::nullopt;
    }

    std::optional<RulesRefusal> startSection(std::size_t number, std::string_view line) {
        // Every heading resets the seen keys and records its line, which finishSection uses for
        // refusals about the whole section.
        const auto inside = trimRulesBlanks(line.substr(1, line.size() - 2));
        sectionLine_ = number;
        keysSeen_.clear();
        if (inside == text::kRulesSectionRule) {
            section_ = Section::rule;
            // A rule section may repeat; each one starts from a default rule and yields one rule.
            rule_ = {};
            hasCondition_ = false;
            return std::nullopt;
        }
        if (inside == text::kRulesSectionSettings) {
            if (settingsSeen_) return RulesRefusal{number, text::kRulesSettingsTwice};
            settingsSeen_ = true;
            section_ = Section::settings;
            return std::nullopt;
        }
        const std::string_view layoutWord = text::kRulesSectionLayout;
        if (inside.starts_with(layoutWord)) {
            const auto rest = inside.substr(layoutWord.size());
            const auto name = trimRulesBlanks(rest);
            // The name stands apart from the word: [形式銀行] is no layout.
            if (!rest.empty() && name.size() == rest.size()) {
                return RulesRefusal{number, text::rulesUnknownSection(line)};
            }
            if (name.empty()) return RulesRefusal{number, text::kRulesLayoutWithoutName};
            // Only layouts already finished are compared, by exact name, so two sections with the
            // same name are refused at the second heading.
            for (const auto& layout : settings.layouts) {
                if (layout.name == name) return RulesRefusal{number, text::rulesLayoutTwice(name)};
            }
            section_ = Section::layout;
            layout_ = {std::string(name), {}, {}};
            hasHeader_ = false;
            roles_.clear();
            return std::nullopt;
        }
        return RulesRefusal{number, text::rulesUnknownSection(line)};
    }

    std::optional<std::string> readRuleKey(std::string_view key, std::string_view value) {
        for (const auto& condition : kConditionKeys) {
            if (key != condition.key) continue;
            if (hasCondition_) return text::kRulesTwoConditions;
            if (value.empty()) return text::rulesEmptyValue(key);
            // The pattern is compiled now, so a bad pattern is refused with its line number
            // instead of failing when rules are applied.
            if (condition.match == MatchKind::regex && !compileRulePattern(value)) {
                return text::rulesBadRegex(value);
            }
            hasCondition_ = true;
            rule_.match = condition.match;
            rule_.pattern = std::string(value);
            return std::nullopt;
        }
        if (key == text::kRulesAmount) {
            // An empty amount, direction or tax code leaves that part of the rule unset; only the
            // counter account refuses an empty value.
            if (!value.empty() && !readAmountRange(value, rule_))
                return text::rulesBadAmount(value);
        } else if (key == text::kRulesDirection) {
            if (value == text::kRulesOut) {
                rule_.direction = Direction::out;
            } else if (value == text::kRulesIn) {
                rule_.direction = Direction::in;
            } else if (!value.empty()) {
                return text::rulesBadDirection(value);
            }
        } else if (key == text::kRulesAccount) {
            rule_.account = std::string(value);
        } else if (key == text::kRulesCounterAccount) {
            if (value.empty()) return text::rulesEmptyValue(key);
            rule_.counterAccount = std::string(value);
        } else if (key == text::kRulesParty) {
            rule_.party = std::string(value);
        } else if (key == text::kRulesTaxCode) {
            // The word for no tax code sets TaxCode::none, which differs from leaving the key out,
            // where taxCode stays unset; rulesText writes the two apart the same way.
            if (value == text::kRulesNoTaxCode) {
                rule_.taxCode = TaxCode::none;
            } else if (!value.empty()) {
                const auto code = taxCodeFromLabel(value);
                if (!code) return text::rulesBadTaxCode(value);
                rule_.taxCode = *code;
            }
        } else if (key == text::kRulesDescription) {
            rule_.description = std::string(value);
        } else {
            return text::rulesUnknownKey(key, text::kRulesSectionRule);
        }
        return std::nullopt;
    }

    std::optional<std::string> readLayoutKey(std::size_t number, std::string_view key,
                                             std::string_view value) {
        if (key == text::kRulesHeader) {
            if (value.empty()) return text::rulesEmptyValue(key);
            // The header may follow the role keys in the section; roles are matched against it
            // only when the section closes.
            layout_.header = splitHeaderFields(value);
            hasHeader_ = true;
            return std::nullopt;
        }
        for (const auto& role : kRoleKeys) {
            if (key != role.key) continue;
            if (value.empty()) return text::rulesEmptyValue(key);
            // Named as 見出し writes it: in quotes where blanks or quotes belong to it.
            roles_.push_back({role.role, {headerField(value), number}});
            return std::nullopt;
        }
        return text::rulesUnknownKey(key, text::kRulesSectionLayout);
    }

    std::optional<std::string> readSettingsKey(std::string_view key, std::string_view value) {
        // Points at the setting a key names, so that the empty check and the assignment are
        // written once for both keys.
        std::string* account = nullptr;
        if (key == text::kRulesSuspenseOut) {
            account = &settings.suspenseOut;
        } else if (key == text::kRulesSuspenseIn) {
            account = &settings.suspenseIn;
        } else {
            return text::rulesUnknownKey(key, text::kRulesSectionSettings);
        }
        if (value.empty()) return text::rulesEmptyValue(key);
        *account = std::string(value);
        return std::nullopt;
    }

    // A section is checked whole once its last line is read: its keys may come in any order.
    std::optional<RulesRefusal> finishSection() {
        // section_ is reset before any check, so after a refusal the parser holds no open section.
        const Section finished = section_;
        section_ = Section::none;
        if (finished == Section::rule) {
            if (!hasCondition_) return RulesRefusal{sectionLine_, text::kRulesNoCondition};
            if (rule_.counterAccount.empty()) {
                return RulesRefusal{sectionLine_, text::kRulesNoCounterAccount};
            }
            settings.rules.push_back(std::move(rule_));
        } else if (finished == Section::layout) {
            if (!hasHeader_) return RulesRefusal{sectionLine_, text::kRulesLayoutWithoutHeader};
            // Every column starts with no role; a role name must equal exactly one header field,
            // exactly and without folding.
            layout_.columns.assign(layout_.header.size(), ColumnRole::none);
            for (const auto& [role, named] : roles_) {
                std::optional<std::size_t> column;
                for (std::size_t i = 0; i < layout_.header.size(); ++i) {
                    if (layout_.header[i] != named.field) continue;
                    if (column) {
                        return RulesRefusal{named.line,
                                            text::rulesColumnTwiceInHeader(named.field)};
                    }
                    column = i;
                }
                if (!column)
                    return RulesRefusal{named.line, text::rulesColumnNotInHeader(named.field)};
                // Two role keys that name the same column are refused, because a column holds a
                // single role.
                if (layout_.columns[*column] != ColumnRole::none) {
                    return RulesRefusal{named.line, text::rulesColumnTaken(named.field)};
                }
                layout_.columns[*column] = role;
            }
            settings.layouts.push_back(std::move(layout_));
        }
        return std::nullopt;
    }

    Section section_ = Section::none;
    // The heading line of the open section, where a refusal about the section as a whole is
    // reported.
    std::size_t sectionLine_ = 0;
    std::vector<std::string> keysSeen_;
    ImportRule rule_;
    bool hasCondition_ = false;
    StatementLayout layout_;
    bool hasHeader_ = false;
    // Role keys waiting to be matched with the header, each with the line that named it.
    std::vector<std::pair<ColumnRole, Named>> roles_;
    bool settingsSeen_ = false;
};

// One line a value: a line end inside one would end it early.
std::string oneLine(std::string_view value) {
    // The writer's values go onto one line, so line ends are turned into spaces instead of
    // starting a new line.
    std::string line(value);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

void writeKey(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    // Reading trims the blanks around =, so " = " does not become part of the key or the value.
    out += " = ";
    out += oneLine(value);
    out += '\n';
}

}  // namespace

std::string rulesPathFor(std::string_view ledgerPath) { return std::string(ledgerPath) + ".rules"; }

std::variant<ImportSettings, Notice> parseRulesText(std::string_view content) {
    RulesParser parser;
    if (const auto refusal = parser.read(content)) {
        return Notice{text::rulesLineProblem(refusal->line, refusal->reason), NoticeIcon::error};
    }
    // Settings are handed over only when no line was refused.
    return std::move(parser.settings);
}

std::string rulesText(const ImportSettings& settings) {
    std::string out = text::kRulesHeading;
    out += '\n';
    for (const ImportRule& rule : settings.rules) {
        out += "\n[";
        out += text::kRulesSectionRule;
        out += "]\n";
        for (const auto& condition : kConditionKeys) {
            // Only the condition key matching the rule's match kind is written, with the rule's
            // pattern as its value.
            if (condition.match == rule.match) writeKey(out, condition.key, rule.pattern);
        }
        if (rule.minAmount || rule.maxAmount) {
            // A bound that is left out is written as an empty side; an exact amount is written as
            // "500〜500", which reads back with both bounds at 500.
            writeKey(out, text::kRulesAmount,
                     (rule.minAmount ? yenText(*rule.minAmount) : "") + kRangeSigns[0].data() +
                         (rule.maxAmount ? yenText(*rule.maxAmount) : ""));
        }
        if (rule.direction != Direction::any) {
            writeKey(out, text::kRulesDirection,
                     rule.direction == Direction::out ? text::kRulesOut : text::kRulesIn);
        }
        if (!rule.account.empty()) writeKey(out, text::kRulesAccount, rule.account);
        // Always written, because reading refuses a rule section without a counter account.
        writeKey(out, text::kRulesCounterAccount, rule.counterAccount);
        if (!rule.party.empty()) writeKey(out, text::kRulesParty, rule.party);
        if (rule.taxCode) {
            writeKey(out, text::kRulesTaxCode,
                     *rule.taxCode == TaxCode::none ? std::string_view(text::kRulesNoTaxCode)
                                                    : taxCodeLabel(*rule.taxCode));
        }
        if (!rule.description.empty()) writeKey(out, text::kRulesDescription, rule.description);
    }
    for (const StatementLayout& layout : settings.layouts) {
        out += "\n[";
        out += text::kRulesSectionLayout;
        out += ' ';
        out += oneLine(layout.name);
        out += "]\n";
        std::string header;
        for (std::size_t i = 0; i < layout.header.size(); ++i) {
            if (i > 0) header += ',';
            header += headerFieldText(layout.header[i]);
        }
        writeKey(out, text::kRulesHeader, header);
        for (const auto& role : kRoleKeys) {
            // Each role is written with the header text of the first column holding it, and
            // indices past either vector are not read.
            for (std::size_t i = 0; i < layout.columns.size() && i < layout.header.size(); ++i) {
                if (layout.columns[i] != role.role) continue;
                // Quoted as the header writes it, so that finishSection finds the same field again
                // after reading.
                writeKey(out, role.key, headerFieldText(layout.header[i]));
                break;
            }
        }
    }
    // The settings section is written last and once, since reading refuses a second one.
    out += "\n[";
    out += text::kRulesSectionSettings;
    out += "]\n";
    writeKey(out, text::kRulesSuspenseOut, settings.suspenseOut);
    writeKey(out, text::kRulesSuspenseIn, settings.suspenseIn);
    return out;
}

std::variant<ImportSettings, Notice> loadRulesFile(const std::string& path) {
    const std::string name = fileNameOf(path);
    FileDescriptor fd(openRegularForReading(path));
    if (!fd.valid()) {
        // errno is read right after the open fails; a missing file means nothing has been set yet,
        // so the defaults are returned.
        if (errno == ENOENT) return ImportSettings{};
        return Notice{text::rulesFileUnreadable(name), NoticeIcon::error};
    }
    const auto bytes = readWholeFile(fd.get());
    if (!bytes) return Notice{text::rulesFileUnreadable(name), NoticeIcon::error};
    // A file saved in code page 932 by an editor reads as well as UTF-8.
    auto parsed = parseRulesText(csvTextOf(*bytes));
    if (auto* notice = std::get_if<Notice>(&parsed)) {
        // The refusal's text, which already names its line, is wrapped with the file's name.
        notice->text = text::rulesFileProblem(name, notice->text);
    }
    return parsed;
}

std::optional<Notice> saveRulesFile(const std::string& path, const ImportSettings& settings) {
    const std::string content = rulesText(settings);
    // The file is the user's to share and keep in version control: it keeps its permissions.
    mode_t mode = 0644;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        mode = status.st_mode & 07777;
    }
    ScratchFile scratch;
    // Short-circuits in order: create the scratch file, set its mode, write, flush, then rename it
    // over the path; a failure at any step stops there and gives the notice.
    if (scratch.create(path + ".") && ::fchmod(scratch.fd(), mode) == 0 &&
        writeAt(scratch.fd(), content, 0) && scratch.flush() && scratch.putInPlace(path)) {
        return std::nullopt;
    }
    return Notice{text::rulesFileNotSaved(fileNameOf(path)), NoticeIcon::error};
}

}  // namespace tallyleaf::bankimport
