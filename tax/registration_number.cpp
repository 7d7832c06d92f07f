#include "tax/registration_number.h"

#include <algorithm>

#include "ledger/half_width_input.h"
#include "tax/tax_messages.h"

namespace tallyleaf {
namespace {

constexpr std::size_t kBaseDigits = 12;
constexpr std::string_view kFullWidthT = "Ｔ";
constexpr std::string_view kFullWidthLowerT = "ｔ";

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Blanks an input method or a paste leaves around a number (the ideographic space is already
// half-width here).
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

// 法人番号の指定等に関する省令第2条: check = 9 − (Σ P_n × Q_n mod 9), P_n the n-th digit from
// the lowest of the 12 base digits, Q_n 1 for odd n and 2 for even n.
std::optional<int> corporateNumberCheckDigit(std::string_view baseDigits) {
    if (baseDigits.size() != kBaseDigits || !allDigits(baseDigits)) return std::nullopt;
    int sum = 0;
    for (std::size_t n = 1; n <= kBaseDigits; ++n) {
        const int digit = baseDigits[kBaseDigits - n] - '0';
        sum += digit * (n % 2 == 1 ? 1 : 2);
    }
    return 9 - sum % 9;
}

bool checkDigitMatches(std::string_view thirteenDigits) {
    if (thirteenDigits.size() != kBaseDigits + 1) return false;
    const auto expected = corporateNumberCheckDigit(thirteenDigits.substr(1));
    return expected && thirteenDigits[0] - '0' == *expected;
}

RegistrationNumberReading readRegistrationNumber(std::string_view typed) {
    std::string text{trimmed(toHalfWidthNumberText(typed))};
    RegistrationNumberReading reading;
    if (text.empty()) return reading;
    for (const auto fullWidth : {kFullWidthT, kFullWidthLowerT}) {
        if (text.starts_with(fullWidth)) text.replace(0, fullWidth.size(), "T");
    }
    if (text.starts_with('t')) text[0] = 'T';
    const std::string_view digits = std::string_view(text).substr(1);
    if (!text.starts_with('T') || digits.size() != kBaseDigits + 1 || !allDigits(digits)) {
        reading.refusal = Notice{messages::kRegistrationNumberMalformed, NoticeIcon::warning};
        return reading;
    }
    if (!checkDigitMatches(digits)) {
        reading.warning = Notice{messages::kRegistrationNumberCheckDigit, NoticeIcon::warning};
    }
    reading.number = std::move(text);
    return reading;
}

std::map<std::string, std::string> lastRegistrationNumbers(const Journal& journal) {
    std::map<std::string, std::string> parties;
    for (const JournalRowView row : journal) {
        if (row.attributes.party.empty()) continue;
        std::string& number = parties[std::string(row.attributes.party)];
        // Journal order: a later row's number replaces an earlier one.
        if (!row.attributes.registrationNumber.empty()) {
            number = std::string(row.attributes.registrationNumber);
        }
    }
    return parties;
}

}  // namespace tallyleaf
