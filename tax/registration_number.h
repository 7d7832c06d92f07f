// A 登録番号 (適格請求書発行事業者の登録番号) as the user types it: "T" and 13 digits, the digits
// those of the 法人番号 for a company, and a number of the same shape for a sole proprietor.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/journal.h"
#include "ledger/notice.h"

namespace tallyleaf {

struct RegistrationNumberReading {
    // "T" and 13 half-width digits; empty when nothing was typed or the text is refused.
    std::string number;
    std::optional<Notice> refusal;  // not "T" and 13 digits
    // The check digit does not match: a mistyped number, most likely, but the tax office's list
    // is the authority, so the number is kept.
    std::optional<Notice> warning;
};

// Full-width digits and "Ｔ", and a lower-case "t", are read as their half-width upper-case
// forms; blanks around are dropped.
RegistrationNumberReading readRegistrationNumber(std::string_view typed);

// The check digit of 12 base digits; nullopt when the text is not 12 half-width digits.
std::optional<int> corporateNumberCheckDigit(std::string_view baseDigits);

// Whether the first of 13 half-width digits is the check digit of the other 12.
bool checkDigitMatches(std::string_view thirteenDigits);

// Each 取引先 of the journal with the 登録番号 it was last booked with (empty when it never had
// one): what choosing a known counterparty fills in.
std::map<std::string, std::string> lastRegistrationNumbers(const Journal& journal);

}  // namespace tallyleaf
