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

// Reading a statement file. The built-in layouts' names (the command line's --layout takes them).
inline constexpr const char* kLayoutBank = "銀行明細";
inline constexpr const char* kLayoutBankSigned = "銀行明細（入出金額）";
inline constexpr const char* kLayoutCard = "カード明細";

inline constexpr const char* kStatementUtf16 =
    "UTF-16 で保存された明細は読み込めません。UTF-8 か Shift_JIS (CP932) の CSV として保存し直して"
    "ください。";
inline constexpr const char* kStatementNotText =
    "明細のファイルではありません。銀行やカード会社の CSV ファイルを選んでください。";
inline constexpr const char* kStatementEmpty = "明細のファイルが空です。";

// A statement's refusals of a row name its line as the journal CSV's do: 「12行目: …」.
inline std::string statementLinePrefix(std::size_t line) { return std::to_string(line) + "行目: "; }
inline std::string unclosedQuote(std::size_t line) {
    return statementLinePrefix(line) + "引用符 (\") が閉じていません。";
}
inline std::string unknownLayoutName(std::string_view name) {
    return "取り込みの形式「" + std::string(name) + "」はありません。";
}
inline std::string namedLayoutHeaderMissing(std::string_view name, std::size_t recordsSearched) {
    return "ファイルの最初の " + std::to_string(recordsSearched) + " 行に、取り込みの形式「" +
           std::string(name) + "」の見出しの行がありません。";
}
// The column is named by its header cell: 「12行目: 日付「2025/13/01」が読めません。」
inline std::string cellUnreadable(std::size_t line, std::string_view column,
                                  std::string_view cell) {
    return statementLinePrefix(line) + std::string(column) + "「" + std::string(cell) +
           "」が読めません。";
}
inline std::string cellMissing(std::size_t line, std::string_view column) {
    return statementLinePrefix(line) + std::string(column) + "がありません。";
}
inline std::string bothDirections(std::size_t line) {
    return statementLinePrefix(line) + "出金と入金の両方に金額があります。";
}
inline std::string noMoney(std::size_t line) {
    return statementLinePrefix(line) + "金額がありません。";
}
inline std::string tooFewCells(std::size_t line, std::size_t needed, std::size_t found) {
    return statementLinePrefix(line) + "項目が足りません (見出しの " + std::to_string(needed) +
           " 項目目まで読むところ、この行は " + std::to_string(found) + " 項目です)。";
}
// A column whose header cell is blank is named by what it holds.
inline constexpr const char* kColumnDate = "日付";
inline constexpr const char* kColumnAmount = "金額";
inline constexpr const char* kColumnBalance = "残高";

}  // namespace tallyleaf::bankimport::messages
