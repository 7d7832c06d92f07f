// The names of the steps that undo and redo take back, as the 編集 menu shows them, and the
// refusals of a journal entry or correction.
#pragma once

// The amount refusals (kAmountNotNumeric, kAmountTooLarge) are shared with the journal search and
// the command-line tool.
#include <string>
#include <string_view>

#include "ledger/ledger_messages.h"

namespace tallyleaf::messages {

// A journal row's step is followed by the row's date and debit account.
inline constexpr const char* kStepAddEntry = "仕訳の追加";
inline constexpr const char* kStepCorrectEntry = "仕訳の訂正";
inline constexpr const char* kStepDeleteEntry = "仕訳の削除";
inline constexpr const char* kStepChangeChart = "勘定科目の変更";
inline constexpr const char* kStepChangeCompany = "基礎情報の変更";

inline constexpr const char* kFillEveryInput = "すべての項目を入力してください。";
// Follows the account name.
inline constexpr const char* kNotInAccountList =
    "は勘定科目のリストにありません。リストに追加するか、違う勘定科目で処理してください。";
inline constexpr const char* kAmountsDiffer = "借方と貸方の金額が異なります。";

inline std::string taxCodeUnknown(std::string_view label) {
    return "「" + std::string(label) + "」は税区分のリストにありません。リストから選んでください。";
}

// 税抜経理 books the tax on an account of the chart, which must be there.
inline std::string taxAccountMissing(std::string_view account) {
    return "税抜経理では消費税額を勘定科目「" + std::string(account) +
           "」に記帳しますが、この科目が勘定科目のリストにありません。勘定科目設定で追加してくださ"
           "い。";
}

}  // namespace tallyleaf::messages
