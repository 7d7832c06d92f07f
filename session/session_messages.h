// The names of the steps that undo and redo take back, as the 編集 menu shows them.
#pragma once

namespace tallyleaf::messages {

// A journal row's step is followed by the row's date and debit account.
inline constexpr const char* kStepAddEntry = "仕訳の追加";
inline constexpr const char* kStepCorrectEntry = "仕訳の訂正";
inline constexpr const char* kStepDeleteEntry = "仕訳の削除";
inline constexpr const char* kStepChangeChart = "勘定科目の変更";
inline constexpr const char* kStepChangeCompany = "基礎情報の変更";

}  // namespace tallyleaf::messages
