// What an import says: its refusals, states and the proof of its 残高.
#pragma once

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

}  // namespace tallyleaf::bankimport::messages
