// The texts of undo and redo: the names of the steps and the 編集 menu that takes them back.
#pragma once

namespace tallyleaf::messages {

// Steps; a journal row's step is followed by the row's date and debit account.
inline constexpr const char* kStepAddEntry = "仕訳の追加";
inline constexpr const char* kStepCorrectEntry = "仕訳の訂正";
inline constexpr const char* kStepDeleteEntry = "仕訳の削除";
inline constexpr const char* kStepChangeChart = "勘定科目の変更";
inline constexpr const char* kStepChangeCompany = "基礎情報の変更";

inline constexpr const char* kEditMenu = "編集(&E)";
inline constexpr const char* kUndo = "元に戻す";
inline constexpr const char* kRedo = "やり直し";
// Joins a menu item and the step it takes back: "元に戻す: 仕訳の追加 2004/01/16 消耗品費".
inline constexpr const char* kStepSeparator = ": ";

}  // namespace tallyleaf::messages
