/*
 * Checks RuleSet::firstMatch, compileRulePattern and ruleFromCorrection. A rule compares folded
 * texts by contains, beginsWith, equals or regex, then checks amount bounds, direction and
 * account, and the first rule in order that holds decides. The holds helper wraps one rule in a
 * RuleSet and asks only whether an index comes back. ruleFromCorrection turns a user's correction
 * of a single line into a rule whose pattern is the part of the folded description expected to
 * repeat.
 */
#include "bankimport/import_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyleaf::bankimport {
namespace import_rules_test {

// Only the match kind, pattern and counter account are set, so the other conditions stay at their
// defaults.
ImportRule ruleOf(MatchKind match, std::string pattern, std::string counter = "消耗品費") {
    ImportRule rule;
    rule.match = match;
    rule.pattern = std::move(pattern);
    rule.counterAccount = std::move(counter);
    return rule;
}

// Every line shares the line number, date and two empty strings. paidOut fills the out side and
// leaves in at 0, paidIn does the reverse, and the balance is left empty.
StatementLine paidOut(std::string description, std::int64_t yen) {
    return {1, "2025/04/10", std::move(description), "", yen, 0, std::nullopt, ""};
}
StatementLine paidIn(std::string description, std::int64_t yen) {
    return {1, "2025/04/10", std::move(description), "", 0, yen, std::nullopt, ""};
}

// The account defaults to 普通預金, which no rule built by ruleOf restricts.
bool holds(const ImportRule& rule, const StatementLine& line,
           std::string_view account = "普通預金") {
    return RuleSet({rule}).firstMatch(account, line).has_value();
}

struct TextCase {
    MatchKind match;
    std::string_view pattern;
    std::string_view description;
    bool holds;
};

TEST(ImportRulesTest, EachKindComparesTheFoldedTexts) {
    // Patterns are compared with the folded description. For regex they are used as written, and
    // counting is by character: ﾃﾞﾝﾜﾘﾖｳ is eight half-width characters but folds to デンワリヨウ, six,
    // so .{6} matches and .{8} does not. A half-width or upper-case regex therefore never meets
    // the folded text.
    const TextCase cases[] = {
        // Full-width and half-width, small and large kana, case and blanks alike.
        {MatchKind::contains, "ﾃﾞﾝﾜ", "デンワリヨウ　１２ガツブン", true},
        {MatchKind::contains, "デンワ", "ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ", true},
        {MatchKind::contains, "ＡＭＡＺＯＮ", "Amazon.co.jp", true},
        {MatchKind::contains, "ショウジ", "振込 ｶ)ｻﾄｳ ｼﾖｳｼﾞ", true},
        {MatchKind::contains, "ﾃﾞﾝｷ", "ﾃﾞﾝﾜﾘﾖｳ", false},
        {MatchKind::contains, "ﾃﾝﾜ", "ﾃﾞﾝﾜﾘﾖｳ", false},  // テ is not デ
        {MatchKind::beginsWith, "振込 ｶ)", "振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", true},
        {MatchKind::beginsWith, "ｶ)ﾔﾏﾀﾞ", "振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", false},
        {MatchKind::equals, "ﾘ ｿ ｸ", "リソク", true},
        {MatchKind::equals, "ﾘｿｸ", "ﾘｿｸ ﾌﾂｳ", false},
        // A regular expression, as written, counts the folded text's characters, not its bytes.
        {MatchKind::regex, "^デンワ.ヨウ$", "ﾃﾞﾝﾜﾘﾖｳ", true},
        {MatchKind::regex, "^.{6}$", "ﾃﾞﾝﾜﾘﾖｳ", true},
        {MatchKind::regex, "^.{8}$", "ﾃﾞﾝﾜﾘﾖｳ", false},
        {MatchKind::regex, "\\d{2}ガツ", "ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ", true},
        {MatchKind::regex, "^amazon\\.co", "Amazon.co.jp", true},
        {MatchKind::regex, "カ\\)ヤマダ", "振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", true},
        {MatchKind::regex, "^振込カ\\)", "振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", true},
        // Written otherwise than the folded text reads, it finds nothing.
        {MatchKind::regex, "ﾃﾞﾝﾜ", "デンワリヨウ", false},
        {MatchKind::regex, "^AMAZON", "Amazon.co.jp", false},
        {MatchKind::regex, "[デンワ", "ﾃﾞﾝﾜﾘﾖｳ", false},  // fails to compile: never matches
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holds(ruleOf(c.match, std::string(c.pattern)),
                        paidOut(std::string(c.description), 100)),
                  c.holds)
            << c.pattern << " / " << c.description;
    }
}

struct ConditionCase {
    const char* what;
    StatementLine line;
    std::string_view account;
    bool holds;
};

// Both bounds hold: 1000 and 5000 pass, while 999 and 5001 fail. A paid-in line fails direction
// out, and another account fails the 未払金 condition. The second rule has no account, so it holds on
// any account but still checks direction.
TEST(ImportRulesTest, AmountBoundsAreInclusiveAndDirectionAndAccountMustAgree) {
    ImportRule rule = ruleOf(MatchKind::contains, "ｱｽｸﾙ");
    rule.minAmount = 1000;
    rule.maxAmount = 5000;
    rule.direction = Direction::out;
    rule.account = "未払金";
    const ConditionCase cases[] = {
        {"lowest", paidOut("ｱｽｸﾙ", 1000), "未払金", true},
        {"highest", paidOut("ｱｽｸﾙ", 5000), "未払金", true},
        {"below", paidOut("ｱｽｸﾙ", 999), "未払金", false},
        {"above", paidOut("ｱｽｸﾙ", 5001), "未払金", false},
        {"a refund", paidIn("ｱｽｸﾙ", 3000), "未払金", false},
        {"another account", paidOut("ｱｽｸﾙ", 3000), "普通預金", false},
    };
    for (const auto& c : cases) EXPECT_EQ(holds(rule, c.line, c.account), c.holds) << c.what;

    ImportRule anywhere = ruleOf(MatchKind::contains, "ｱｽｸﾙ");
    anywhere.direction = Direction::in;
    EXPECT_TRUE(holds(anywhere, paidIn("ｱｽｸﾙ", 3000), "未払金"));
    EXPECT_TRUE(holds(anywhere, paidIn("ｱｽｸﾙ", 3000), "普通預金"));
    EXPECT_FALSE(holds(anywhere, paidOut("ｱｽｸﾙ", 3000), "普通預金"));
}

// At 128000 the line clears the first rule's minimum, giving index 0. At 2980 it falls to rule 1.
// ｱｽｸﾙ misses both AMAZON rules and meets rule 2, whose empty beginsWith pattern holds on any
// text. An empty set, or an equals pattern that folds to アスクルカ) rather than アスクル, gives nullopt.
TEST(ImportRulesTest, TheFirstRuleThatHoldsDecides) {
    ImportRule large = ruleOf(MatchKind::contains, "AMAZON", "工具器具備品");
    large.minAmount = 100000;
    const RuleSet rules({large, ruleOf(MatchKind::contains, "AMAZON", "消耗品費"),
                         ruleOf(MatchKind::beginsWith, "", "雑費")});
    EXPECT_EQ(rules.firstMatch("未払金", paidOut("AMAZON.CO.JP", 128000)), 0u);
    EXPECT_EQ(rules.firstMatch("未払金", paidOut("AMAZON.CO.JP", 2980)), 1u);
    EXPECT_EQ(rules.firstMatch("未払金", paidOut("ｱｽｸﾙ", 2980)), 2u);

    const RuleSet none({});
    EXPECT_EQ(none.firstMatch("未払金", paidOut("ｱｽｸﾙ", 2980)), std::nullopt);
    const RuleSet other({ruleOf(MatchKind::equals, "ｱｽｸﾙ ｶ)")});
    EXPECT_EQ(other.firstMatch("未払金", paidOut("ｱｽｸﾙ", 2980)), std::nullopt);
}

// An unclosed group and a {2,1} range, whose minimum exceeds its maximum, are refused at compile
// time. A plain alternation compiles.
TEST(ImportRulesTest, APatternThatDoesNotCompileIsKnownBeforeAnyLine) {
    EXPECT_FALSE(compileRulePattern("(デンワ"));
    EXPECT_FALSE(compileRulePattern("a{2,1}"));
    EXPECT_TRUE(compileRulePattern("デンワ|デンキ"));
}

// A statement's cell is as long as its file makes it, and a rules file's pattern as long as its
// line: neither may run the compiling or the search out of stack.
TEST(ImportRulesTest, LongTextsAndPatternsKeepToTheStack) {
    // 振込 (2 characters), 994 x's and ｼﾖｳｼﾞ folded to シヨウジ (4 characters) make exactly 1,000 folded
    // characters. One more x passes the limit.
    const std::string longest = "振込" + std::string(994, 'x') + "ｼﾖｳｼﾞ";  // 1,000 folded
    // One hundred nested groups around x, repeated by +, must both compile and match the longest
    // text.
    const std::string nested =
        "^振込" + std::string(100, '(') + "x" + std::string(100, ')') + "+シヨウジ$";
    EXPECT_TRUE(holds(ruleOf(MatchKind::regex, nested), paidIn(longest, 10)));
    // No bank writes a longer one: a regular expression is not searched in it, the rest are.
    EXPECT_FALSE(holds(ruleOf(MatchKind::regex, "^振込"), paidIn(longest + "x", 10)));
    EXPECT_TRUE(holds(ruleOf(MatchKind::beginsWith, "振込"), paidIn(longest + "x", 10)));

    // Here a character is a byte, so 1,000 is the largest pattern accepted. 1,001 is refused, as
    // are 100,000 nested groups and any back-reference.
    EXPECT_TRUE(compileRulePattern(std::string(1'000, 'a')));
    EXPECT_FALSE(compileRulePattern(std::string(1'001, 'a')));
    EXPECT_FALSE(compileRulePattern(std::string(100'000, '(') + std::string(100'000, ')')));
    EXPECT_FALSE(compileRulePattern("(ab)\\1"));  // a back-reference
}

struct CorrectionCase {
    std::string_view description;
    MatchKind match;
    std::string_view pattern;
};

// Figures split the folded description into runs, and the longest becomes a contains pattern. On a
// tie the first run wins: カード beats シブヤ, both three long. Where the runs are as short as in A1, or
// absent as in 2025, the rule instead asks for the whole folded text with equals.
TEST(ImportRulesTest, ACorrectionKeepsThePartThatStaysTheSame) {
    const CorrectionCase cases[] = {
        {"ﾃﾞﾝﾜﾘﾖｳ 11ｶﾞﾂﾌﾞﾝ", MatchKind::contains, "デンワリヨウ"},
        {"振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", MatchKind::contains, "振込カ)ヤマダシヨウジ"},
        {"ATM ｼﾊﾗｲ 1878", MatchKind::contains, "atmシハライ"},
        {"ｶｰﾄﾞ 1/15 ｼﾌﾞﾔ", MatchKind::contains, "カード"},  // the first of equal runs
        {"A1", MatchKind::equals, "a1"},
        {"2025", MatchKind::equals, "2025"},
    };
    for (const auto& c : cases) {
        const ImportRule rule = ruleFromCorrection(
            "普通預金", paidOut(std::string(c.description), 10), "通信費", "", std::nullopt, "");
        EXPECT_EQ(rule.match, c.match) << c.description;
        EXPECT_EQ(rule.pattern, c.pattern) << c.description;
    }
}

// The rule takes its side (out), the statement's account, counter account, party, tax code and
// description from the correction, and it sets no amount bounds. So next month's 8,210 still
// matches, while money in or another account does not.
TEST(ImportRulesTest, ACorrectionCatchesTheSamePayeeNextMonthOnTheSameSideOfTheSameAccount) {
    const ImportRule rule =
        ruleFromCorrection("普通預金", paidOut("ﾃﾞﾝﾜﾘﾖｳ 11ｶﾞﾂﾌﾞﾝ", 7980), "通信費",
                           "ひかり通信株式会社", TaxCode::taxablePurchase10, "電話料金");
    EXPECT_EQ(rule.direction, Direction::out);
    EXPECT_EQ(rule.account, "普通預金");
    EXPECT_EQ(rule.counterAccount, "通信費");
    EXPECT_EQ(rule.party, "ひかり通信株式会社");
    EXPECT_EQ(rule.taxCode, TaxCode::taxablePurchase10);
    EXPECT_EQ(rule.description, "電話料金");
    EXPECT_FALSE(rule.minAmount || rule.maxAmount);

    EXPECT_TRUE(holds(rule, paidOut("ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ", 8210)));
    EXPECT_TRUE(holds(rule, paidOut("デンワリヨウ　１ガツブン", 8210)));
    EXPECT_FALSE(holds(rule, paidIn("ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ", 8210)));
    EXPECT_FALSE(holds(rule, paidOut("ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ", 8210), "未払金"));

    // A receipt gives direction in. ｻﾄｳ ｼﾖｳｼﾞ with a blank inside still folds to the learned
    // pattern, while ﾔﾏﾀﾞ does not.
    const ImportRule in = ruleFromCorrection("普通預金", paidIn("振込 ｶ)ｻﾄｳｼﾖｳｼﾞ", 420000),
                                             "売掛金", "株式会社佐藤商事", std::nullopt, "");
    EXPECT_EQ(in.direction, Direction::in);
    EXPECT_TRUE(holds(in, paidIn("振込　ｶ)ｻﾄｳ ｼﾖｳｼﾞ", 380000)));
    EXPECT_FALSE(holds(in, paidIn("振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", 380000)));
}

}  // namespace import_rules_test
}  // namespace tallyleaf::bankimport
