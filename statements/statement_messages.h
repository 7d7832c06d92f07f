// The texts of the statements' own checks: why the trial balance's debit and credit totals
// differ, and why carrying a year's closing balances into the next year is refused.
#pragma once

#include <cstddef>

namespace tallyleaf::messages {

inline constexpr const char* kTotalsDisagree =
    "借方合計と貸方合計が一致しません。帳簿が貸借一致していません。";
// Each followed by the rows it names, one a line.
inline constexpr const char* kUnequalRows = "借方金額と貸方金額が異なる仕訳：";
inline constexpr const char* kOneSidedRows = "試算表にない勘定科目を片側に持つ仕訳：";
// Followed by the difference.
inline constexpr const char* kOpeningBalancesDisagree =
    "期首残高の借方（資産）と貸方（負債・資本）が一致しません。差額：";
// After a row's label: its two amounts.
inline constexpr const char* kDebitAmountLabel = "借方金額「";
inline constexpr const char* kCreditAmountLabel = "」、貸方金額「";
inline constexpr const char* kAmountLabelEnd = "」";
// How many rows of each kind are named before the rest are only counted: "ほか N 件".
inline constexpr std::size_t kNamedRowsLimit = 10;
inline constexpr const char* kMoreRowsBefore = "ほか ";
inline constexpr const char* kMoreRowsAfter = " 件";

// Each follows 勘定科目「name」.
inline constexpr const char* kRetainedAccountNotInChart =
    "はありません。当期純利益を振り替える資本の科目を指定してください。";
inline constexpr const char* kRetainedAccountNotCapital =
    "は資本の科目ではありません。当期純利益は資本の科目に振り替えてください。";
// Follows 勘定科目「name」の期首残高「amount」.
inline constexpr const char* kOpeningBalanceTooLong =
    "は20文字を超えるため、期首残高として書き込めません。";

}  // namespace tallyleaf::messages
