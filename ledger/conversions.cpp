/*
 * Converts ledger texts to amounts and dates and back. splitNumber is the single validator behind
 * isNumericText and parseAmount. parseAmount turns its parts into a four-decimal tick count, and
 * formatAmount rounds ticks back to whole units with thousands commas. parseDateText reads year,
 * month and day with one separator and checks the day against the month, and formatDate writes
 * them padded; the text overloads chain the two.
 */
#include "ledger/conversions.h"

#include <cstdint>
#include <limits>

namespace tallyleaf {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A numeric text taken apart: the digits of each side without their commas.
struct NumberParts {
    bool negative = false;
    std::string integerDigits;
    // A view into the text given to splitNumber, valid only while that text lives; the integer
    // digits are copied because their commas are dropped.
    std::string_view fractionDigits;
};

// Only spaces and tabs are trimmed. " -1,234.50 " gives negative, "1234", "50"; "1,,2", "12," and
// "5." fail.
std::optional<NumberParts> splitNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    const std::string_view body = text.substr(begin, end - begin);

    NumberParts parts;
    std::size_t at = 0;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
        parts.negative = body[at] == '-';
        ++at;
    }
    // A digit must come first after any sign, so "", "-" and ".5" fail.
    if (at >= body.size() || !isDigit(body[at])) return std::nullopt;
    while (at < body.size()) {
        if (isDigit(body[at])) {
            parts.integerDigits.push_back(body[at]);
            ++at;
        } else if (body[at] == ',' && at + 1 < body.size() && isDigit(body[at + 1])) {
            // Only ever reached after a digit, so the comma stands between two digits.
            ++at;
        } else {
            break;
        }
    }
    if (at < body.size() && body[at] == '.') {
        const std::size_t fractionBegin = ++at;
        while (at < body.size() && isDigit(body[at])) ++at;
        if (at == fractionBegin) return std::nullopt;
        parts.fractionDigits = body.substr(fractionBegin, at - fractionBegin);
    }
    // Anything left over, such as a second point or a letter, fails the whole text.
    if (at != body.size()) return std::nullopt;
    return parts;
}

constexpr std::uint64_t kMaxPositiveTicks =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
// The negative side reaches one tick further than the positive side.
constexpr std::uint64_t kMaxNegativeTicks = kMaxPositiveTicks + 1;
constexpr std::size_t kFractionPlaces = 4;
// 15 integer digits times 10,000 plus a rounded-up fraction still fits in 64 unsigned bits;
// anything longer is beyond the range anyway.
constexpr std::size_t kMaxIntegerDigits = 15;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads 'minDigits' to 'maxDigits' digits from text[at]; advances 'at'.
std::optional<int> readNumber(std::string_view text, std::size_t& at, std::size_t minDigits,
                              std::size_t maxDigits) {
    // Stops after maxDigits even when more digits follow; the caller then finds a digit where it
    // wants a separator or the end, and fails.
    int value = 0;
    std::size_t count = 0;
    while (count < maxDigits && at < text.size() && isDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    if (count < minDigits) return std::nullopt;
    return value;
}

// A value wider than width is written whole, not cut.
void appendPadded(std::string& out, int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

bool isNumericText(std::string_view text) { return splitNumber(text).has_value(); }

// "1,234.56785" gives integer 1234 and fraction "56785"; four places make 12345678 ticks, and the
// fifth digit 5 rounds that up to 12345679.
ParsedAmount parseAmount(std::string_view text) {
    const auto parts = splitNumber(text);
    if (!parts) return {AmountParseStatus::notNumeric, {}};

    std::string_view integer = parts->integerDigits;
    while (integer.size() > 1 && integer.front() == '0') integer.remove_prefix(1);
    // Leading zeros are removed first so they do not count; more than 15 digits are refused before
    // any multiplying can overflow.
    if (integer.size() > kMaxIntegerDigits) return {AmountParseStatus::outOfRange, {}};

    std::uint64_t magnitude = 0;
    for (const char c : integer) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    const std::string_view fraction = parts->fractionDigits;
    for (std::size_t place = 0; place < kFractionPlaces; ++place) {
        magnitude *= 10;
        if (place < fraction.size()) magnitude += static_cast<unsigned>(fraction[place] - '0');
    }
    // Rounding the magnitude up from a fifth-place 5 rounds an exact half away from zero.
    if (fraction.size() > kFractionPlaces && fraction[kFractionPlaces] >= '5') ++magnitude;

    if (magnitude > (parts->negative ? kMaxNegativeTicks : kMaxPositiveTicks)) {
        return {AmountParseStatus::outOfRange, {}};
    }
    // Unsigned to signed conversion is modular, which turns 2^63 into the minimum exactly.
    const auto ticks = static_cast<std::int64_t>(parts->negative ? 0 - magnitude : magnitude);
    return {AmountParseStatus::ok, CurrencyValue::fromTicks(ticks)};
}

// Rounding works on the magnitude, so a remainder of at least half a unit moves away from zero on
// either sign.
std::string formatAmount(CurrencyValue value) {
    const std::int64_t ticks = value.ticks();
    const bool negative = ticks < 0;
    // Work on the unsigned magnitude: the minimum has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    constexpr auto kPerUnit = static_cast<std::uint64_t>(CurrencyValue::kTicksPerUnit);
    std::uint64_t units = magnitude / kPerUnit;
    if (magnitude % kPerUnit >= kPerUnit / 2) ++units;

    const std::string digits = std::to_string(units);
    std::string out;
    // A value that rounds to zero is written 0, not -0.
    if (negative && units != 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes index i when the digits left from i are a multiple of three: 1234567
        // becomes "1,234,567".
        if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string formatAmountText(std::string_view text) {
    const auto parsed = parseAmount(text);
    return parsed.ok() ? formatAmount(parsed.value) : std::string(text);
}

// "2004-1-5" passes; "2004/1-5" fails because the second separator must match the first.
std::optional<CalendarDate> parseDateText(std::string_view text) {
    std::size_t at = 0;
    const auto year = readNumber(text, at, 4, 4);
    if (!year || at >= text.size() || (text[at] != '/' && text[at] != '-')) return std::nullopt;
    const char separator = text[at++];
    const auto month = readNumber(text, at, 1, 2);
    if (!month || at >= text.size() || text[at] != separator) return std::nullopt;
    ++at;
    const auto day = readNumber(text, at, 1, 2);
    // Unlike amounts, no blanks are trimmed: the day must end the text.
    if (!day || at != text.size()) return std::nullopt;

    // The month is range-checked before daysInMonth indexes its table.
    if (*year < 1 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

bool isDateText(std::string_view text) { return parseDateText(text).has_value(); }

// The compact pattern drops the slashes: {2004, 1, 5} becomes "20040105".
std::string formatDate(const CalendarDate& date, DatePattern pattern) {
    const bool slashed = pattern == DatePattern::slashed;
    std::string out;
    out.reserve(10);
    appendPadded(out, date.year, 4);
    if (slashed) out.push_back('/');
    appendPadded(out, date.month, 2);
    if (slashed) out.push_back('/');
    appendPadded(out, date.day, 2);
    return out;
}

std::optional<std::string> formatDate(std::string_view dateText, DatePattern pattern) {
    const auto date = parseDateText(dateText);
    if (!date) return std::nullopt;
    return formatDate(*date, pattern);
}

}  // namespace tallyleaf
