// The texts with which the report settings dialog, the reports and the balance of an account
// refuse and report; the command-line tool prints the same ones.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kNoJournal = "仕訳がないので集計できません";
inline constexpr const char* kNothingInRange = "集計対象がありません。";
inline constexpr const char* kBadRange = "日付を正しく設定してください。";
inline constexpr const char* kUnreadableData = "集計できないデータがあります。";
// Follows a date text in 「」.
inline constexpr const char* kNotReadableAsDate = "は日付として読めません。";

// Follow the typed name: one not in the report settings dialog's list, one not in the chart.
inline constexpr const char* kNotListed = "はリストにありません。";
inline constexpr const char* kNotInChart = "は勘定科目のリストにありません。";

}  // namespace tallyleaf::messages
