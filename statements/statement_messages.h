// The texts with which the trial balance says why its debit and credit totals differ.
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

}  // namespace tallyleaf::messages
