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

}  // namespace tallyleaf::bankimport::messages
