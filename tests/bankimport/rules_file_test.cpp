/*
 * Checks the rules file from text to disk: parseRulesText turns text into ImportSettings or a
 * Notice naming the line at fault, rulesText writes settings as text that parses back equal, and
 * loadRulesFile and saveRulesFile carry that text to and from a file kept beside a ledger.
 * parsedSettings and refusalOf unwrap a parse result so each case reads as one comparison.
 * kTelephoneRules and telephoneSettings describe the same settings, once as file text and once
 * built field by field, and several tests reuse the pair.
 */
#include "bankimport/rules_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bankimport/import_messages.h"
#include "ledger/cp932_codec.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::bankimport {
namespace rules_file_test {

using testing::ScratchDirectory;

// Returns the parsed settings. A refusal is reported as a non-fatal failure carrying its text, and
// default settings come back so the caller's comparison still runs and shows the difference.
ImportSettings parsedSettings(std::string_view text) {
    auto parsed = parseRulesText(text);
    if (const auto* notice = std::get_if<Notice>(&parsed)) {
        ADD_FAILURE() << notice->text;
        return {};
    }
    return std::get<ImportSettings>(parsed);
}

// An accepted text yields the marker "(read)" in place of a refusal, so the failure output shows
// that the text was read rather than an empty string.
std::string refusalOf(std::string_view text) {
    const auto parsed = parseRulesText(text);
    const auto* notice = std::get_if<Notice>(&parsed);
    return notice ? notice->text : "(read)";
}

// One rule, one layout and the settings section, key for key the values telephoneSettings builds.
// telephoneSettings sets no suspense accounts, so for the two to compare equal the [設定] lines must
// give what default ImportSettings already hold.
constexpr std::string_view kTelephoneRules =
    "# Tallyleaf 明細取り込みのルール。上から順に見て、最初に当てはまったルールが使われます。\n"
    "[ルール]\n"
    "含む = ﾃﾞﾝﾜﾘﾖｳ\n"
    "金額 = 1000〜20000\n"
    "向き = 出金\n"
    "口座 = 普通預金\n"
    "相手科目 = 通信費\n"
    "取引先 = NTT東日本\n"
    "税区分 = 課税仕入10%\n"
    "適用 = 電話料金\n"
    "\n"
    "[形式 ○○銀行]\n"
    "見出し = 年月日,お取引内容,出金,入金,残高\n"
    "日付 = 年月日\n"
    "摘要 = お取引内容\n"
    "出金 = 出金\n"
    "入金 = 入金\n"
    "残高 = 残高\n"
    "\n"
    "[設定]\n"
    "出金の仮勘定 = 仮払金\n"
    "入金の仮勘定 = 仮受金\n";

// A layout is given as three parts: its name, its header cells, and one ColumnRole per header cell
// in the same order.
ImportSettings telephoneSettings() {
    ImportSettings settings;
    ImportRule rule;
    rule.match = MatchKind::contains;
    rule.pattern = "ﾃﾞﾝﾜﾘﾖｳ";
    rule.minAmount = 1'000;
    rule.maxAmount = 20'000;
    rule.direction = Direction::out;
    rule.account = "普通預金";
    rule.counterAccount = "通信費";
    rule.party = "NTT東日本";
    rule.taxCode = TaxCode::taxablePurchase10;
    rule.description = "電話料金";
    settings.rules.push_back(rule);
    using enum ColumnRole;
    settings.layouts.push_back({"○○銀行",
                                {"年月日", "お取引内容", "出金", "入金", "残高"},
                                {date, description, paidOut, paidIn, balance}});
    return settings;
}

TEST(RulesFileTest, ReadsRulesLayoutsAndSettings) {
    EXPECT_EQ(parsedSettings(kTelephoneRules), telephoneSettings());
    // Empty text, and text of only comments and blank lines, are not refused; both give default
    // settings.
    EXPECT_EQ(parsedSettings(""), ImportSettings{});
    EXPECT_EQ(parsedSettings("# only a comment\n\n"), ImportSettings{});
}

// Every case must give exactly one rule, equal to byRule or to a copy that with() changes. byRule
// leaves match at its default, and the 含む cases compare equal to it, so the default kind is
// contains.
TEST(RulesFileTest, ReadsWhatPeopleWrite) {
    ImportRule byRule;
    byRule.pattern = "ﾃﾞﾝﾜ";
    byRule.counterAccount = "通信費";
    struct Case {
        const char* what;
        std::string text;
        ImportRule rule;
    };
    // Copies byRule and applies one change, so each case states only how it differs from the base
    // rule.
    const auto with = [&](auto change) {
        ImportRule rule = byRule;
        change(rule);
        return rule;
    };
    // The first two cases cover what is accepted around keys and values: a leading byte order
    // mark, CRLF or a lone CR as line end, blank lines, leading blanks and tabs, indented comment
    // lines, and full-width spaces around = and after the value.
    const Case cases[] = {
        {"a byte order mark, CRLF, blanks and indented comments",
         "\xEF\xBB\xBF  # rules\r\n\r\n [ルール] \r\n\t含む=ﾃﾞﾝﾜ\r\n   # 相手科目 = 旅費\r\n"
         "相手科目　=　通信費　\r\n",
         byRule},
        {"lines ended by CR alone", "[ルール]\r含む = ﾃﾞﾝﾜ\r\r相手科目 = 通信費\r", byRule},
        {"keys in any order", "[ルール]\n相手科目 = 通信費\n含む = ﾃﾞﾝﾜ\n", byRule},
        {"a value holding = and #", "[ルール]\n一致 = a=b #1\n相手科目 = 通信費\n",
         with([](ImportRule& r) {
             // 一致 gives the equals kind. The value is everything after the first =, so a later =
             // and a # stay in it instead of starting a comment.
             r.match = MatchKind::equals;
             r.pattern = "a=b #1";
         })},
        {"a lower bound alone, full width",
         "[ルール]\n含む = ﾃﾞﾝﾜ\n金額 = １，０００〜\n相手科目 = 通信費\n",
         with([](ImportRule& r) { r.minAmount = 1'000; })},
        {"an upper bound alone, with ~",
         "[ルール]\n含む = ﾃﾞﾝﾜ\n金額 = ~ 20,000\n相手科目 = 通信費\n",
         with([](ImportRule& r) { r.maxAmount = 20'000; })},
        {"both bounds with ～", "[ルール]\n含む = ﾃﾞﾝﾜ\n金額 = 0～500\n相手科目 = 通信費\n",
         with([](ImportRule& r) {
             // An amount of 0 still counts as a bound. Full-width digits and commas, ~, 〜 and ～
             // are all accepted, and one amount alone sets both bounds, so 5,500 gives a minimum
             // and maximum of 5500.
             r.minAmount = 0;
             r.maxAmount = 500;
         })},
        {"one amount exactly", "[ルール]\n含む = ﾃﾞﾝﾜ\n金額 = 5,500\n相手科目 = 通信費\n",
         with([](ImportRule& r) { r.minAmount = r.maxAmount = 5'500; })},
        {"money in, no 税区分 at all",
         "[ルール]\n始まる = ﾌﾘｺﾐ\n向き = 入金\n相手科目 = 売掛金\n税区分 = なし\n",
         with([](ImportRule& r) {
             // 始まる gives beginsWith and 向き = 入金 gives Direction::in. 税区分 = なし is read as
             // TaxCode::none instead of being refused.
             r.match = MatchKind::beginsWith;
             r.pattern = "ﾌﾘｺﾐ";
             r.direction = Direction::in;
             r.counterAccount = "売掛金";
             r.taxCode = TaxCode::none;
         })},
        {"optional keys left empty",
         "[ルール]\n含む = ﾃﾞﾝﾜ\n取引先 =\n税区分 =\n金額 =\n相手科目 = 通信費\n", byRule},
        {"a regular expression", "[ルール]\n正規表現 = ^ﾃﾞﾝﾜ.*(ﾘﾖｳ|ﾀﾞｲ)$\n相手科目 = 通信費\n",
         with([](ImportRule& r) {
             // 正規表現 keeps the pattern as written, with its anchors, alternation and parentheses.
             r.match = MatchKind::regex;
             r.pattern = "^ﾃﾞﾝﾜ.*(ﾘﾖｳ|ﾀﾞｲ)$";
         })},
    };
    for (const auto& c : cases) {
        const ImportSettings settings = parsedSettings(c.text);
        // ASSERT_EQ returns from the whole test on the first case that gives no rule or several,
        // which keeps rules[0] in range.
        ASSERT_EQ(settings.rules.size(), 1u) << c.what;
        EXPECT_EQ(settings.rules[0], c.rule) << c.what;
    }
}

// Layout keys may come before 見出し, which is split like a CSV record. Blanks around cells are
// trimmed, a quoted cell keeps its comma, a doubled quote inside quotes becomes one, and the
// trailing comma adds an empty cell. A key can name its cell as plain text, comma included, or in
// its quoted spelling.
TEST(RulesFileTest, ReadsALayoutWhateverItsOrder) {
    const ImportSettings settings = parsedSettings(
        "[形式 カード]\n"
        "番号 = No\n"
        "入出金 = 金額\n"
        "見出し = No, 利用日 ,\"利用店名, 備考\",金額,\"\"\"メモ\"\"\",\n"
        "日付 = 利用日\n"
        "摘要 = 利用店名, 備考\n"
        "メモ = \"\"\"メモ\"\"\"\n");
    ASSERT_EQ(settings.layouts.size(), 1u);
    using enum ColumnRole;
    // 番号, 入出金 and メモ give rowId, signedAmount and memo, and the column no key names gets none.
    EXPECT_EQ(settings.layouts[0],
              (StatementLayout{"カード",
                               {"No", "利用日", "利用店名, 備考", "金額", "\"メモ\"", ""},
                               {rowId, date, description, signedAmount, memo, none}}));
}

// Each refusal is rulesLineProblem with a 1-based line number and one reason. A problem of a whole
// section is reported at the section's own line: a rule with no condition or no counter account,
// or a layout with no header. A clash is reported at its second line. A role naming a column the
// header lacks is reported at the role's line, even when 見出し comes later.
TEST(RulesFileTest, RefusesWhatItDoesNotUnderstandNamingTheLine) {
    namespace m = messages;
    struct Case {
        std::string text;
        std::string refusal;
    };
    const std::string rule = "[ルール]\n含む = ﾃﾞﾝﾜ\n相手科目 = 通信費\n";
    // [形式銀行] is an unknown section and not a layout, because no blank parts 形式 from the name.
    // Amounts are refused when the bounds are reversed, only a separator is given, there are no
    // digits, the value is negative, or it has a decimal point.
    const Case cases[] = {
        {"[ルール]\nテキスト\n", m::rulesLineProblem(2, m::rulesLineNotUnderstood("テキスト"))},
        {"[ルール]\n= 通信費\n", m::rulesLineProblem(2, m::rulesLineNotUnderstood("= 通信費"))},
        // A value never holds a CR: rulesText could not write it back.
        {"[ルール]\n含む = a\rb\r\n相手科目 = 通信費\n",
         m::rulesLineProblem(3, m::rulesLineNotUnderstood("b"))},
        {"含む = ﾃﾞﾝﾜ\n", m::rulesLineProblem(1, m::kRulesKeyOutsideSection)},
        {"[ルールズ]\n", m::rulesLineProblem(1, m::rulesUnknownSection("[ルールズ]"))},
        {"[形式銀行]\n見出し = a\n", m::rulesLineProblem(1, m::rulesUnknownSection("[形式銀行]"))},
        {rule + "色 = 赤\n", m::rulesLineProblem(4, m::rulesUnknownKey("色", "ルール"))},
        {"[設定]\n含む = ﾃﾞﾝﾜ\n", m::rulesLineProblem(2, m::rulesUnknownKey("含む", "設定"))},
        {"\n[ルール]\n相手科目 = 通信費\n[設定]\n", m::rulesLineProblem(2, m::kRulesNoCondition)},
        {"[ルール]\n含む = ﾃﾞﾝﾜ\n\n# end\n", m::rulesLineProblem(1, m::kRulesNoCounterAccount)},
        {"[ルール]\n含む = ﾃﾞﾝﾜ\n一致 = ﾃﾞﾝﾜ\n", m::rulesLineProblem(3, m::kRulesTwoConditions)},
        {rule + "相手科目 = 旅費\n", m::rulesLineProblem(4, m::rulesKeyTwice("相手科目"))},
        {"[ルール]\n含む =\n", m::rulesLineProblem(2, m::rulesEmptyValue("含む"))},
        {"[ルール]\n含む = a\n相手科目 =\n",
         m::rulesLineProblem(3, m::rulesEmptyValue("相手科目"))},
        {rule + "金額 = 2000〜1000\n", m::rulesLineProblem(4, m::rulesBadAmount("2000〜1000"))},
        {rule + "金額 = 〜\n", m::rulesLineProblem(4, m::rulesBadAmount("〜"))},
        {rule + "金額 = 千円\n", m::rulesLineProblem(4, m::rulesBadAmount("千円"))},
        {rule + "金額 = -5〜\n", m::rulesLineProblem(4, m::rulesBadAmount("-5〜"))},
        {rule + "金額 = 10.5\n", m::rulesLineProblem(4, m::rulesBadAmount("10.5"))},
        {rule + "向き = 両方\n", m::rulesLineProblem(4, m::rulesBadDirection("両方"))},
        {rule + "税区分 = 課税仕入20%\n",
         m::rulesLineProblem(4, m::rulesBadTaxCode("課税仕入20%"))},
        {"[ルール]\n正規表現 = ﾃﾞﾝﾜ(\n相手科目 = 通信費\n",
         m::rulesLineProblem(2, m::rulesBadRegex("ﾃﾞﾝﾜ("))},
        {"[ルール]\n正規表現 = a\xFF\n", m::rulesLineProblem(2, m::rulesBadRegex("a\xFF"))},
        {"[形式]\n", m::rulesLineProblem(1, m::kRulesLayoutWithoutName)},
        {"[形式 A]\n見出し = a\n[形式 A]\n", m::rulesLineProblem(3, m::rulesLayoutTwice("A"))},
        {"[形式 A]\n日付 = a\n", m::rulesLineProblem(1, m::kRulesLayoutWithoutHeader)},
        {"[形式 A]\n日付 = b\n見出し = a\n",
         m::rulesLineProblem(2, m::rulesColumnNotInHeader("b"))},
        {"[形式 A]\n見出し = a,a\n日付 = a\n",
         m::rulesLineProblem(3, m::rulesColumnTwiceInHeader("a"))},
        {"[形式 A]\n見出し = a,b\n出金 = a\n入金 = a\n",
         m::rulesLineProblem(4, m::rulesColumnTaken("a"))},
        {"[形式 A]\n見出し = a\n並び = a\n",
         m::rulesLineProblem(3, m::rulesUnknownKey("並び", "形式"))},
        {"[設定]\n[設定]\n", m::rulesLineProblem(2, m::kRulesSettingsTwice)},
        {"[設定]\n出金の仮勘定 =\n", m::rulesLineProblem(2, m::rulesEmptyValue("出金の仮勘定"))},
    };
    for (const auto& c : cases) EXPECT_EQ(refusalOf(c.text), c.refusal) << c.text;
    // One message spelled out in full pins the text a user sees: the line number with 行目, the
    // value that failed, and the form an amount must take.
    EXPECT_EQ(refusalOf("[ルール]\n含む = ﾃﾞﾝﾜ\n金額 = abc\n"),
              "3行目: 金額「abc」が読めません。"
              "「1,000〜20,000」のように 下限〜上限 "
              "で書きます（片方は省けます）");
}

// Each settings value must come out of rulesText starting with the heading and must parse back
// equal. The third value holds what a writer must quote or protect: = and # inside values, a
// pattern that begins with #, a regex with backslashes and parentheses, header cells with commas,
// outer blanks, quotes or nothing, and a layout whose only cell is empty.
TEST(RulesFileTest, WritesWhatReadsBackTheSame) {
    std::vector<ImportSettings> table;
    table.push_back({});
    table.push_back(telephoneSettings());
    {
        ImportSettings s;
        const auto add = [&](MatchKind match, std::string pattern, std::string counter) {
            ImportRule rule;
            rule.match = match;
            rule.pattern = std::move(pattern);
            rule.counterAccount = std::move(counter);
            s.rules.push_back(rule);
            // The pointer into s.rules is used at once to set one more field, before the next
            // push_back can reallocate the vector and leave it dangling.
            return &s.rules.back();
        };
        add(MatchKind::equals, "A=B", "雑費")->description = "手数料, 振込 #2 = 660円";
        add(MatchKind::beginsWith, "#ﾌﾘｺﾐ", "売掛金")->direction = Direction::in;
        add(MatchKind::regex, "^(ｶ\\)|ﾕ\\)).*$", "支払手数料")->taxCode = TaxCode::none;
        auto* bounded = add(MatchKind::contains, "ｺﾝﾋﾞﾆ", "消耗品費");
        bounded->maxAmount = 3'000;
        bounded->taxCode = TaxCode::taxablePurchase8Reduced;
        // A lower bound with no upper one.
        add(MatchKind::contains, "ﾔﾁﾝ", "地代家賃")->minAmount = 1'234'567;
        using enum ColumnRole;
        s.layouts.push_back({"A銀行 (CSV)",
                             {"日付", "摘要, 内容", " 金額 ", "\"残高\"", "", "番号"},
                             {date, description, signedAmount, balance, none, rowId}});
        s.layouts.push_back(
            {"B カード", {"利用日", "利用店名", "利用金額"}, {date, memo, paidOut}});
        // Columns without a name: a role on one, and a header of nothing else.
        s.layouts.push_back(
            {"C 信金", {"", "取引日", "内容", "金額"}, {memo, date, description, signedAmount}});
        s.layouts.push_back({"D", {""}, {none}});
        // Suspense accounts other than those kTelephoneRules gives, so they must be written out to
        // survive the round trip.
        s.suspenseOut = "仮払金（銀行）";
        s.suspenseIn = "預り金";
        table.push_back(s);
    }
    for (const auto& settings : table) {
        const std::string text = rulesText(settings);
        EXPECT_TRUE(text.starts_with(messages::kRulesHeading));
        EXPECT_EQ(parsedSettings(text), settings) << text;
    }
}

TEST(RulesFileTest, LivesBesideTheLedger) {
    // The rules path is the whole ledger path with .rules appended; the directory and the ledger's
    // extension are kept.
    EXPECT_EQ(rulesPathFor("/a/b.tlyb"), "/a/b.tlyb.rules");
    EXPECT_EQ(rulesPathFor("帳簿.tlyb"), "帳簿.tlyb.rules");
}

TEST(RulesFileTest, LoadsAndSaves) {
    ScratchDirectory folder;
    const std::string path = folder.file("帳簿.tlyb.rules");
    // A file that does not exist loads as default settings, not as a refusal.
    const auto missing = loadRulesFile(path);
    ASSERT_TRUE(std::holds_alternative<ImportSettings>(missing));
    EXPECT_EQ(std::get<ImportSettings>(missing), ImportSettings{});

    // saveRulesFile gives nullopt when it saved and a Notice when it could not.
    EXPECT_EQ(saveRulesFile(path, telephoneSettings()), std::nullopt);
    const auto loaded = loadRulesFile(path);
    ASSERT_TRUE(std::holds_alternative<ImportSettings>(loaded));
    EXPECT_EQ(std::get<ImportSettings>(loaded), telephoneSettings());
    // After saving, the folder holds the rules file alone, with no other file left beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"帳簿.tlyb.rules"});

    // Saving again keeps the permissions the user gave the file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(saveRulesFile(path, ImportSettings{}), std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Only permission bits are compared; the mask drops the file-type bits of st_mode.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A file in code page 932 loads with its text as UTF-8, giving the same strings a UTF-8 file would
// give.
TEST(RulesFileTest, ReadsAFileSavedInCodePage932) {
    ScratchDirectory folder;
    const std::string path = folder.file("b.tlyb.rules");
    const auto bytes = cp932::encode("[ルール]\n含む = ﾃﾞﾝﾜﾘﾖｳ\n相手科目 = 通信費\n").bytes;
    // encode yields no bytes when the text cannot be encoded, so the test stops before writing.
    ASSERT_TRUE(bytes);
    testing::writeWholeFile(path, *bytes);
    const auto loaded = loadRulesFile(path);
    ASSERT_TRUE(std::holds_alternative<ImportSettings>(loaded));
    ASSERT_EQ(std::get<ImportSettings>(loaded).rules.size(), 1u);
    EXPECT_EQ(std::get<ImportSettings>(loaded).rules[0].pattern, "ﾃﾞﾝﾜﾘﾖｳ");
    EXPECT_EQ(std::get<ImportSettings>(loaded).rules[0].counterAccount, "通信費");
}

// A refusal while loading puts the file's base name, not its full path, in front of the line and
// the reason.
TEST(RulesFileTest, NamesTheFileOfARefusal) {
    ScratchDirectory folder;
    const std::string path = folder.file("b.tlyb.rules");
    testing::writeWholeFile(path, "[ルール]\n含む = ﾃﾞﾝﾜ\n向き = 上\n相手科目 = 通信費\n");
    const auto loaded = loadRulesFile(path);
    ASSERT_TRUE(std::holds_alternative<Notice>(loaded));
    EXPECT_EQ(std::get<Notice>(loaded).text,
              "ルールファイル「b.tlyb.rules」の3行目: 向き「上」は「出金」か「入金」で書きます");
}

// A directory standing where the file should be can be neither loaded nor saved over, and each
// Notice names only the last part of the path.
TEST(RulesFileTest, TellsWhatItCannotReadOrWrite) {
    ScratchDirectory folder;
    const std::string asFolder = folder.file("folder.tlyb.rules");
    std::filesystem::create_directory(asFolder);
    const auto loaded = loadRulesFile(asFolder);
    ASSERT_TRUE(std::holds_alternative<Notice>(loaded));
    EXPECT_EQ(std::get<Notice>(loaded).text, messages::rulesFileUnreadable("folder.tlyb.rules"));
    const auto saved = saveRulesFile(asFolder, telephoneSettings());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text, messages::rulesFileNotSaved("folder.tlyb.rules"));
    // The failed save leaves the directory where it was.
    EXPECT_TRUE(std::filesystem::is_directory(asFolder));
    // A parent folder that does not exist also refuses the save. value_or gives an empty Notice if
    // the save succeeds, so the comparison fails instead of reading an empty optional.
    EXPECT_EQ(saveRulesFile(folder.file("none/b.tlyb.rules"), {}).value_or(Notice{}).text,
              messages::rulesFileNotSaved("b.tlyb.rules"));

    // Permission bits do not stop root, so the refusals below would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes whatever the permissions say";
    const std::string path = folder.file("b.tlyb.rules");
    ASSERT_EQ(saveRulesFile(path, telephoneSettings()), std::nullopt);
    const std::string before = testing::readWholeFile(path);
    // With the folder read-only but the file itself still writable, the save is refused and the
    // file keeps its earlier content byte for byte.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    EXPECT_TRUE(saveRulesFile(path, ImportSettings{}));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(testing::readWholeFile(path), before);
    // A file with no permissions at all cannot be read, so loading gives a Notice.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_TRUE(std::holds_alternative<Notice>(loadRulesFile(path)));
}

}  // namespace rules_file_test
}  // namespace tallyleaf::bankimport
