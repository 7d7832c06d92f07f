// The text-to-number and text-to-date conversions that every check and computation shares.
// Amounts and dates live in the ledger as texts; they become numbers and dates only here.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/currency_value.h"

namespace tallyleaf {

// Optional blanks around, an optional sign, digits with commas between them, and an optional
// decimal point followed by at least one digit. Nothing else (no currency signs, no exponents).
bool isNumericText(std::string_view text);

enum class AmountParseStatus {
    ok,
    notNumeric,  // empty, or fails isNumericText
    outOfRange,  // numeric, but beyond what CurrencyValue holds
};

struct ParsedAmount {
    AmountParseStatus status = AmountParseStatus::notNumeric;
    CurrencyValue value;  // meaningful only when status is ok

    bool ok() const { return status == AmountParseStatus::ok; }
};

// Reads the text as isNumericText does and rounds to four decimal places, an exact half away
// from zero.
ParsedAmount parseAmount(std::string_view text);

// The pattern "#,##0": rounded to a whole number (an exact half away from zero), commas between
// groups of three digits, a leading minus sign when negative.
std::string formatAmount(CurrencyValue value);

// The pattern "#,##0" applied to a text, as the amount boxes do when they lose the focus:
// a numeric text is converted and formatted; any other text (including the empty text and a
// number out of range) comes back unchanged.
std::string formatAmountText(std::string_view text);

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend constexpr auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// A four-digit year, then month and day of one or two digits, separated by slashes or by
// hyphens (one kind of separator in one date): 2004/1/5, 2004/01/05, 2004-1-5. The month must be
// 1 to 12 and the day must exist in that month (Gregorian leap years).
bool isDateText(std::string_view text);
std::optional<CalendarDate> parseDateText(std::string_view text);

enum class DatePattern {
    slashed,  // "yyyy/mm/dd"
    compact,  // "yyyymmdd"
};

std::string formatDate(const CalendarDate& date, DatePattern pattern);
// nullopt when the text does not pass isDateText.
std::optional<std::string> formatDate(std::string_view dateText, DatePattern pattern);

}  // namespace tallyleaf
