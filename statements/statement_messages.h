// The texts with which carrying a year's closing balances into the next year is refused.
#pragma once

namespace tallyleaf::messages {

// Each follows 勘定科目「name」.
inline constexpr const char* kRetainedAccountNotInChart =
    "はありません。当期純利益を振り替える資本の科目を指定してください。";
inline constexpr const char* kRetainedAccountNotCapital =
    "は資本の科目ではありません。当期純利益は資本の科目に振り替えてください。";
// Follows 勘定科目「name」の期首残高「amount」.
inline constexpr const char* kOpeningBalanceTooLong =
    "は20文字を超えるため、期首残高として書き込めません。";

}  // namespace tallyleaf::messages
