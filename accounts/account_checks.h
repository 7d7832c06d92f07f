// The checks that the chart window's add and the change dialog's change run on the six inputs
// of an account, the test that keeps an account in use from being deleted, and their messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "accounts/working_chart.h"
#include "ledger/journal.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

namespace messages {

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

}  // namespace messages

// The add's checks in their order (inputs filled, code and amount numeric, code and name
// unused), stopping at the first failure: its message, or nullopt when the account may join.
// class3 may be empty.
std::optional<std::string> checkNewAccount(const AccountRow& inputs, const WorkingChart& chart);

// The change's checks: inputs filled, code and amount numeric. Another account's code or name
// may be taken.
std::optional<std::string> checkChangedAccount(const AccountRow& inputs);

// Whether some journal row names the account as its debit or credit account (exact text).
bool journalNamesAccount(const Journal& journal, std::string_view name);

}  // namespace tallyleaf
