// The texts with which the report settings dialog, the reports and the balance of an account
// refuse and report; the command-line tool prints the same ones.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kNoJournal = "仕訳がないので集計できません";
inline constexpr const char* kNothingInRange = "集計対象がありません。";
inline constexpr const char* kBadRange = "日付を正しく設定してください。";
// The journal search's amount range, its lower end above its upper.
inline constexpr const char* kBadAmountRange = "金額を正しく設定してください。";
inline constexpr const char* kUnreadableData = "集計できないデータがあります。";
// Follows a date text in 「」.
inline constexpr const char* kNotReadableAsDate = "は日付として読めません。";

// Follow the typed name: one not in the report settings dialog's list, one not in the chart.
inline constexpr const char* kNotListed = "はリストにありません。";
inline constexpr const char* kNotInChart = "は勘定科目のリストにありません。";

// Whole-ledger printing: the question before it starts and the word at its end.
inline constexpr const char* kConfirmWholeLedgerPrinting =
    "本当に全科目全ページ印刷してもよろしいでしょうか？（勘定科目一覧にある科目をすべて印刷するので"
    "時間とインク、紙を大量消費します。）";
inline constexpr const char* kAllPrinted = "すべて印刷しました。";

}  // namespace tallyleaf::messages
