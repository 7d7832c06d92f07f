// What an import says: its refusals, states and the proof of its 残高.
#pragma once

#include <cstddef>
#include <string>

namespace tallyleaf::bankimport::messages {

// A refusal about one line of the statement file starts so.
inline std::string linePrefix(std::size_t line) { return std::to_string(line) + "行目: "; }

inline constexpr const char* kStepImport = "明細の取り込み";

inline constexpr const char* kStateNew = "新規";
inline constexpr const char* kStateDuplicate = "重複";
inline constexpr const char* kStateMatchesTyped = "手入力と一致";
inline constexpr const char* kStateExcluded = "除外";
inline constexpr const char* kStateNeedsReview = "要確認";

inline constexpr const char* kBasisRule = "ルール";
inline constexpr const char* kBasisLearned = "学習";
inline constexpr const char* kBasisUndecided = "未定";

inline constexpr const char* kBooksChangedSincePreview =
    "帳簿が取り込みの確認の後に変わりました。もう一度読み込んでください。";
inline constexpr const char* kAmountTooLarge = "金額が大きすぎます。";

// A refusal of the statement file's reader, named by the file.
inline std::string inStatementFile(const std::string& path, const std::string& refusal) {
    return "明細ファイル「" + path + "」の" + refusal;
}
inline std::string unknownLayoutText(const std::string& path) {
    return "明細ファイル「" + path +
           "」の見出し行が、知っている形式のどれとも合いません。取り込みの画面で列を対応づけるか、"
           "ルールファイルに形式を書いて --layout で指定してください。";
}
inline std::string accountNotInChart(const std::string& account) {
    return "勘定科目「" + account + "」が勘定科目表にありません。";
}
// After an import: the statement's last 残高 beside the books' balance on its date.
inline std::string closingBalanceText(const std::string& date, const std::string& statement,
                                      const std::string& books) {
    return date + " の残高: 明細 " + statement + " 円、帳簿 " + books + " 円";
}
inline std::string closingDifferenceText(const std::string& difference) {
    return "（差額 " + difference + " 円）";
}

}  // namespace tallyleaf::bankimport::messages
