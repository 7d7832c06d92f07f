// The texts with which the chart of accounts window and the account change dialog refuse, ask
// and report.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kFillEveryAccountInput = "未入力があります。すべて入力してください。";
inline constexpr const char* kCodeAndAmountNotNumeric =
    "コードと金額は半角数字のみを使って入力してください。";
// The change dialog names only the code, though it tests the opening balance too.
inline constexpr const char* kCodeNotNumeric = "コードは半角数字のみを使って入力してください。";
inline constexpr const char* kCodeOrNameTaken = "同じコードならびに勘定科目名は使えません。";
inline constexpr const char* kSelectAccountToChange =
    "リストから変更したいアイテムを選択してください。";
inline constexpr const char* kSelectAccountToDelete =
    "リストから削除したいアイテムを選択してください。";
// Both follow the account name.
inline constexpr const char* kConfirmDeleteAccount = "を削除してもよろしいでしょうか";
inline constexpr const char* kAccountUsedInJournal = "は仕訳で使用されているので削除できません";
inline constexpr const char* kAccountLeftWorkingCopy =
    "この勘定科目は勘定科目の一覧から削除されたか、一覧の画面が閉じられたため、変更できません。";

}  // namespace tallyleaf::messages
