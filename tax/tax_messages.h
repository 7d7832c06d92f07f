// The texts of the consumption tax: what a 登録番号 check says, and the labels of the return.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kRegistrationNumberMalformed =
    "登録番号は「T」と13桁の数字で入力してください。";
inline constexpr const char* kRegistrationNumberCheckDigit =
    "登録番号の「T」の次の1桁（チェックデジット）が残りの12桁と合いません。"
    "番号に誤りがないかご確認ください。";

// The return's lines and columns.
inline constexpr const char* kTaxBase = "課税標準額";
inline constexpr const char* kSalesTax = "消費税額";
inline constexpr const char* kDeductiblePurchaseTax = "控除対象仕入税額";
inline constexpr const char* kNetTax = "差引税額";
inline constexpr const char* kLocalTax = "地方消費税額";
inline constexpr const char* kTaxPayable = "納付税額";
inline constexpr const char* kTaxableSalesRatio = "課税売上割合";
inline constexpr const char* kSmallBusinessRuleLine = "適用";
inline constexpr const char* kStandardMethod = "本則課税";
inline constexpr const char* kSimplifiedMethod = "簡易課税";
inline constexpr const char* kSmallBusinessMethod = "小規模特例";
// What the 適用 line of the 小規模特例 column says.
inline constexpr const char* kTwentyPercentRule = "2割特例";
inline constexpr const char* kThirtyPercentRule = "3割特例";
inline constexpr const char* kNoSmallBusinessRule = "対象外";

}  // namespace tallyleaf::messages
