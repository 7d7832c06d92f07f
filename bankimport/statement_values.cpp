/*
 * Reads dates and yen amounts out of statement cells. Each reader first folds the cell with
 * halfWidthCell, which walks it as UTF-8 through decodeAt, then trims plain spaces, the only blank
 * left after folding. readStatementDate tries an eight-digit date, then an optional era mark
 * followed by year, month and day. It checks the result against the era's span and the Gregorian
 * calendar and writes it as YYYY/MM/DD. readStatementAmount peels off signs, currency marks, 円 and
 * a zero fraction, then reads the digits and their comma groups into an int64.
 */
#include "bankimport/statement_values.h"

#include <array>
#include <limits>

namespace tallyleaf::bankimport {
namespace {

struct DecodedCharacter {
    char32_t code = 0;
    std::size_t length = 1;  // 0 never; a byte that starts no character counts as one
    bool valid = false;
};

// Decodes one UTF-8 character from the length bits of its lead byte and the six low bits of each
// continuation byte. A bad lead byte, a cut-off sequence or a wrong continuation gives the invalid
// default of length 1. Example: E3 80 80 gives U+3000 with length 3.
DecodedCharacter decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return {lead, 1, true};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {};
    }
    if (at + length > text.size()) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length, true};
}

// Writes at most three bytes, enough for code points below U+10000; its one call here passes
// U+00A5, written as C2 A5.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Only the ASCII space is checked, because halfWidthCell has already turned the ideographic space,
// the no-break space and the tab into it.
bool isBlank(char c) { return c == ' '; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool consumeSuffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return false;
    text.remove_suffix(suffix.size());
    return true;
}

// One to maxDigits digits; nullopt when none stand there.
std::optional<int> consumeNumber(std::string_view& text, std::size_t maxDigits) {
    std::size_t count = 0;
    int value = 0;
    while (count < text.size() && isDigit(text[count])) {
        // A run longer than maxDigits is refused whole rather than split: "12345" with a limit of
        // 4 gives nullopt and leaves text as it was.
        if (count == maxDigits) return std::nullopt;
        value = value * 10 + (text[count] - '0');
        ++count;
    }
    if (count == 0) return std::nullopt;
    text.remove_prefix(count);
    return value;
}

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
    friend constexpr auto operator<=>(const Ymd&, const Ymd&) = default;
};

bool isOnCalendar(const Ymd& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
        return false;
    }
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = date.month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(date.month - 1)];
    return date.day <= days;
}

struct Era {
    std::string_view kanji;
    char letter;
    int yearBefore;  // the Western year of the era's year 0
    Ymd first;
    Ymd last;
};

// Reiwa is tried first and runs to 9999/12/31. Each span starts on the era's first day, so Heisei
// 1 covers only 1989/01/08 to 1989/12/31.
constexpr std::array<Era, 3> kEras = {{
    {"令和", 'R', 2018, {2019, 5, 1}, {9999, 12, 31}},
    {"平成", 'H', 1988, {1989, 1, 8}, {2019, 4, 30}},
    {"昭和", 'S', 1925, {1926, 12, 25}, {1989, 1, 7}},
}};

const Era* consumeEra(std::string_view& text) {
    for (const Era& era : kEras) {
        if (consume(text, era.kanji)) return &era;
        // letter + 32 is the letter's lower case, so "r07.01.15" reads like "R07.01.15".
        if (!text.empty() && (text.front() == era.letter || text.front() == era.letter + 32)) {
            text.remove_prefix(1);
            return &era;
        }
    }
    return nullptr;
}

// Zero-pads each part, so {2025, 1, 5} gives "2025/01/05"; the eleventh char of the buffer is
// never returned.
std::string formatYmd(const Ymd& date) {
    std::array<char, 11> text{};
    const auto put = [&](std::size_t at, int value, int digits) {
        for (int k = digits - 1; k >= 0; --k) {
            text[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    put(0, date.year, 4);
    text[4] = '/';
    put(5, date.month, 2);
    text[7] = '/';
    put(8, date.day, 2);
    return std::string(text.data(), 10);
}

// The year, month and day as written, before the era and the calendar are looked at.
std::optional<Ymd> readYmd(std::string_view text, const Era* era) {
    Ymd date;
    std::size_t yearDigits = 0;
    // 元 stands for year 1 only after an era; "元年" alone is no date.
    if (era && consume(text, "元")) {
        date.year = 1;
    } else {
        const std::size_t before = text.size();
        const auto year = consumeNumber(text, 4);
        if (!year) return std::nullopt;
        date.year = *year;
        yearDigits = before - text.size();
        // With an era the year has one or two digits, without one two or four, so "2025" and "25"
        // read but "202" does not.
        if (era ? yearDigits > 2 : (yearDigits != 2 && yearDigits != 4)) return std::nullopt;
    }
    const bool kanji = consume(text, "年");
    char separator = 0;
    if (!kanji) {
        if (text.empty() || (text.front() != '/' && text.front() != '-' && text.front() != '.')) {
            return std::nullopt;
        }
        separator = text.front();
        text.remove_prefix(1);
    }
    const auto month = consumeNumber(text, 2);
    if (!month) return std::nullopt;
    // The separator after the month must match the first one, so "2025/01-15" is refused; the
    // kanji form needs 月 and then 日.
    if (kanji ? !consume(text, "月") : !consume(text, std::string_view(&separator, 1))) {
        return std::nullopt;
    }
    const auto day = consumeNumber(text, 2);
    if (!day) return std::nullopt;
    if (kanji && !consume(text, "日")) return std::nullopt;
    // Anything left over, such as a time after the day, refuses the date.
    if (!text.empty()) return std::nullopt;
    date.month = *month;
    date.day = *day;
    // A two-digit Western year falls in this century: "25/01/15" is 2025.
    if (!era && yearDigits == 2) date.year += 2000;
    return date;
}

std::optional<Ymd> readCompactDate(std::string_view text) {
    // Exactly eight digits, split 4-2-2: "20250115" is 2025, 1, 15.
    if (text.size() != 8) return std::nullopt;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t k = at; k < at + length; ++k) value = value * 10 + (text[k] - '0');
        return value;
    };
    return Ymd{number(0, 4), number(4, 2), number(6, 2)};
}

}  // namespace

std::string halfWidthCell(std::string_view cell) {
    std::string result;
    result.reserve(cell.size());
    for (std::size_t at = 0; at < cell.size();) {
        const DecodedCharacter c = decodeAt(cell, at);
        // A byte that starts no valid character is copied as it is, and the walk moves on by one
        // byte.
        if (!c.valid) {
            result += cell[at++];
            continue;
        }
        const char32_t code = c.code;
        // Full-width ASCII lies 0xFEE0 above ASCII: "１" (U+FF11) becomes "1" and "（" becomes "(".
        if (code >= 0xFF01 && code <= 0xFF5E) {
            result += static_cast<char>(code - 0xFEE0);
        } else if (code == U'\u3000' || code == U'\u00A0' || code == U'\t') {
            result += ' ';
        } else if (code == U'\u2212') {
            result += '-';
        } else if (code == U'\uFFE5') {
            appendUtf8(result, U'\u00A5');
        } else {
            result.append(cell.substr(at, c.length));
        }
        at += c.length;
    }
    return result;
}

std::optional<std::string> readStatementDate(std::string_view cell) {
    const std::string folded = halfWidthCell(cell);
    std::string_view text = trimmed(folded);
    std::optional<Ymd> date = readCompactDate(text);
    // An eight-digit cell is decided here, so "20251301" is refused without trying the other
    // shapes.
    if (date) return isOnCalendar(*date) ? std::optional(formatYmd(*date)) : std::nullopt;

    const Era* era = consumeEra(text);
    date = readYmd(text, era);
    if (!date) return std::nullopt;
    if (era) {
        // "R00.01.01" reads as year 0, which no era has.
        if (date->year < 1) return std::nullopt;
        date->year += era->yearBefore;
        // The bounds are whole dates, compared by year, then month, then day. "H31.04.30" becomes
        // 2019/04/30 and reads; "H31.05.01" falls after Heisei's last day and is refused.
        if (*date < era->first || *date > era->last) return std::nullopt;
    }
    if (!isOnCalendar(*date)) return std::nullopt;
    return formatYmd(*date);
}

std::optional<std::int64_t> readStatementAmount(std::string_view cell) {
    const std::string folded = halfWidthCell(cell);
    std::string_view text = trimmed(folded);
    if (text.empty() || text == "-") return 0;

    bool negative = false;
    bool hasSign = false;
    // Parentheses make the figure negative and count as its sign, so "(-500)" is refused.
    if (text.front() == '(' && text.back() == ')') {
        text = trimmed(text.substr(1, text.size() - 2));
        negative = hasSign = true;
    }
    const auto consumeSign = [&] {
        for (const std::string_view minus : {"-", "▲", "△", "▼"}) {
            if (consume(text, minus)) {
                negative = true;
                return true;
            }
        }
        return consume(text, "+");
    };
    bool hasCurrency = false;
    // A sign and a currency mark may come in either order, each once, with spaces between them:
    // "-¥500" and "¥ -500" both read as -500.
    for (;;) {
        if (!hasSign && consumeSign()) {
            hasSign = true;
        } else if (!hasCurrency && (consume(text, "¥") || consume(text, "\\"))) {
            hasCurrency = true;
        } else {
            break;
        }
        text = trimmed(text);
    }
    // 円 may close the figure: "1,234 円" reads as 1234.
    if (consumeSuffix(text, "円")) text = trimmed(text);

    const std::size_t point = text.find('.');
    // A fraction must be all zeros: "500.00" reads as 500, while "500.5" and "500." are refused.
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (fraction.empty()) return std::nullopt;
        for (const char c : fraction) {
            if (c != '0') return std::nullopt;
        }
        text = text.substr(0, point);
    }
    if (text.empty()) return std::nullopt;

    // Commas, where there are any, set off groups of three digits.
    const bool grouped = text.find(',') != std::string_view::npos;
    constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    std::size_t digitsInGroup = 0;
    bool firstGroup = true;
    for (const char c : text) {
        if (c == ',') {
            // The first group holds one to three digits and every later group exactly three, so
            // "1234,567" and ",123" are refused.
            if (digitsInGroup == 0 || (!firstGroup && digitsInGroup != 3) ||
                (firstGroup && digitsInGroup > 3)) {
                return std::nullopt;
            }
            firstGroup = false;
            digitsInGroup = 0;
            continue;
        }
        if (!isDigit(c)) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Stops before value * 10 + digit could pass INT64_MAX, so the cast below and the negation
        // stay in range.
        if (value > (kLimit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++digitsInGroup;
    }
    // When commas were used the last group must also have three digits, so "12,34" and "1,2345"
    // are refused.
    if (digitsInGroup == 0 || (grouped && digitsInGroup != 3)) return std::nullopt;
    const auto amount = static_cast<std::int64_t>(value);
    return negative ? -amount : amount;
}

}  // namespace tallyleaf::bankimport
