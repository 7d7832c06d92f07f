// What an import says: its refusals, states and the proof of its 残高.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallyleaf::bankimport::messages {

inline constexpr const char* kStepImport = "明細の取り込み";

inline constexpr const char* kStateNew = "新規";
inline constexpr const char* kStateDuplicate = "重複";
inline constexpr const char* kStateMatchesTyped = "手入力と一致";
inline constexpr const char* kStateExcluded = "除外";
inline constexpr const char* kStateNeedsReview = "要確認";

inline constexpr const char* kBasisRule = "ルール";
inline constexpr const char* kBasisLearned = "学習";
inline constexpr const char* kBasisUndecided = "未定";

// The proof of the 残高: where two lines' 残高 disagree, and by how much ("3,300").
inline std::string balanceBreak(std::size_t lineBefore, std::size_t lineAfter,
                                std::string_view amount) {
    return "行 " + std::to_string(lineBefore) + " と 行 " + std::to_string(lineAfter) +
           " の間で残高が " + std::string(amount) + " 円合いません";
}

// The rules file's words (NAME.tlyb.rules): its heading, sections, keys and values.
inline constexpr const char* kRulesHeading =
    "# Tallyleaf 明細取り込みのルール。上から順に見て、最初に当てはまったルールが使われます。";
inline constexpr const char* kRulesSectionRule = "ルール";
inline constexpr const char* kRulesSectionLayout = "形式";
inline constexpr const char* kRulesSectionSettings = "設定";
inline constexpr const char* kRulesContains = "含む";
inline constexpr const char* kRulesBeginsWith = "始まる";
inline constexpr const char* kRulesEquals = "一致";
inline constexpr const char* kRulesRegex = "正規表現";
inline constexpr const char* kRulesAmount = "金額";
inline constexpr const char* kRulesDirection = "向き";
inline constexpr const char* kRulesAccount = "口座";
inline constexpr const char* kRulesCounterAccount = "相手科目";
inline constexpr const char* kRulesParty = "取引先";
inline constexpr const char* kRulesTaxCode = "税区分";
inline constexpr const char* kRulesDescription = "適用";
inline constexpr const char* kRulesOut = "出金";  // a direction, and a layout's column
inline constexpr const char* kRulesIn = "入金";
inline constexpr const char* kRulesNoTaxCode = "なし";
inline constexpr const char* kRulesHeader = "見出し";
inline constexpr const char* kRulesDate = "日付";
inline constexpr const char* kRulesStatementDescription = "摘要";
inline constexpr const char* kRulesMemo = "メモ";
inline constexpr const char* kRulesSignedAmount = "入出金";
inline constexpr const char* kRulesBalance = "残高";
inline constexpr const char* kRulesRowId = "番号";
inline constexpr const char* kRulesSuspenseOut = "出金の仮勘定";
inline constexpr const char* kRulesSuspenseIn = "入金の仮勘定";

// What reading the rules file refuses, each said of one line ("12行目: ...").
inline std::string rulesLineProblem(std::size_t line, std::string_view reason) {
    return std::to_string(line) + "行目: " + std::string(reason);
}
inline std::string rulesFileProblem(std::string_view fileName, std::string_view lineProblem) {
    return "ルールファイル「" + std::string(fileName) + "」の" + std::string(lineProblem);
}
inline std::string rulesLineNotUnderstood(std::string_view text) {
    return "「" + std::string(text) +
           "」が分かりません。「項目 = 値」か「[ルール]」のような見出しで書きます";
}
inline std::string rulesUnknownSection(std::string_view text) {
    return "見出し「" + std::string(text) +
           "」が分かりません。[ルール]、[形式 名前]、[設定] のどれかです";
}
inline std::string rulesUnknownKey(std::string_view key, std::string_view section) {
    return "「" + std::string(key) + "」は [" + std::string(section) + "] の項目ではありません";
}
inline constexpr const char* kRulesKeyOutsideSection =
    "項目の前に [ルール] などの見出しがありません";
inline std::string rulesKeyTwice(std::string_view key) {
    return "「" + std::string(key) + "」が二度書かれています";
}
inline std::string rulesEmptyValue(std::string_view key) {
    return "「" + std::string(key) + "」の値がありません";
}
inline constexpr const char* kRulesNoCondition =
    "ルールに条件（含む、始まる、一致、正規表現のどれか）がありません";
inline constexpr const char* kRulesTwoConditions = "ルールの条件は一つだけにしてください";
inline constexpr const char* kRulesNoCounterAccount = "ルールに相手科目がありません";
inline std::string rulesBadAmount(std::string_view value) {
    return "金額「" + std::string(value) +
           "」が読めません。「1,000〜20,000」のように 下限〜上限 で書きます（片方は省けます）";
}
inline std::string rulesBadDirection(std::string_view value) {
    return "向き「" + std::string(value) + "」は「出金」か「入金」で書きます";
}
inline std::string rulesBadTaxCode(std::string_view value) {
    return "税区分「" + std::string(value) + "」が分かりません";
}
inline std::string rulesBadRegex(std::string_view value) {
    return "正規表現「" + std::string(value) + "」が正しくありません";
}
inline constexpr const char* kRulesLayoutWithoutName =
    "形式に名前がありません。[形式 ○○銀行] のように書きます";
inline std::string rulesLayoutTwice(std::string_view name) {
    return "形式「" + std::string(name) + "」が二度あります";
}
inline constexpr const char* kRulesLayoutWithoutHeader = "形式に見出しがありません";
inline std::string rulesColumnNotInHeader(std::string_view field) {
    return "「" + std::string(field) + "」は見出しにありません";
}
inline std::string rulesColumnTwiceInHeader(std::string_view field) {
    return "「" + std::string(field) + "」は見出しに二つあるため、どちらか決められません";
}
inline std::string rulesColumnTaken(std::string_view field) {
    return "「" + std::string(field) + "」はほかの項目にも使われています";
}
inline constexpr const char* kRulesSettingsTwice = "[設定] が二度あります";
inline std::string rulesFileUnreadable(std::string_view fileName) {
    return "ルールファイル「" + std::string(fileName) + "」を読めませんでした。";
}
inline std::string rulesFileNotSaved(std::string_view fileName) {
    return "ルールファイル「" + std::string(fileName) + "」を保存できませんでした。";
}

}  // namespace tallyleaf::bankimport::messages
