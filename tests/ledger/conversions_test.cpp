/*
 * Tests the ledger's text conversions against tables of cases: whether text is numeric, reading
 * amounts into fixed-point ticks and writing them back as whole yen, reformatting amount text, and
 * reading and writing calendar dates. The tick cases show 10,000 ticks to the yen, for example
 * "1,234" gives 12340000. Each loop streams the input in quotes, so a failure names its case.
 */
#include "ledger/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tallyleaf {
namespace {

using namespace std::string_view_literals;

// With 10,000 ticks to the yen, these bounds are the amounts 922,337,203,685,477.5807 and
// -922,337,203,685,477.5808.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Accepted: an optional sign, blanks or tabs around the number, commas between digit groups of any
// size, and a fraction only with digits on both sides of the dot. Size is not checked here.
TEST(IsNumericTextTest, AcceptsSignedDigitsWithCommasAndAFraction) {
    const std::string_view numeric[] = {
        "0",
        "12000",
        "1,234",
        "-1,234",
        "+7",
        "-0",
        "007",
        "1,2,3",  // groups need not be of three
        "12,34,567",
        "0.5",
        "1,234.5678",
        "1.234567890123",
        "  -500  ",
        "\t42\t",
        "123456789012345678901234567890",  // numeric even though no amount holds it
    };
    for (const auto text : numeric) EXPECT_TRUE(isNumericText(text)) << '"' << text << '"';
}

TEST(IsNumericTextTest, RejectsEverythingElse) {
    // "5\0"sv keeps the NUL inside the view's length. Built from a plain literal it would stop at
    // the NUL and be read as the numeric "5".
    const std::string_view notNumeric[] = {
        "",       "   ",   "-",    "+",      ".",     ".5",   "-.5", "5.",      "1.2.3",
        "1.2,3",  ",123",  "123,", "1,,234", "1,.5",  "--5",  "+-5", "- 5",     "5-",
        "1 000",  "12a",   "0x1F", "1e5",    "(100)", "¥100", "$5",  "1,234円",
        "１２３",  // full-width digits
        "　5",     // full-width blank
        "\n5",    "5\0"sv,
    };
    for (const auto text : notNumeric) EXPECT_FALSE(isNumericText(text)) << '"' << text << '"';
}

// Digits beyond the fourth decimal place decide the rounding, and halves go away from zero.
// "1.00005" is 10000.5 ticks and gives 10001, "-1.00005" gives -10001, and "-0.00004" gives 0.
// Rounding comes before the range check: ".58074999" rounds down to kMax, while ".58075" rounds up
// one tick past it and is out of range.
TEST(ParseAmountTest, ReadsExactlyAndRoundsHalfAwayFromZero) {
    struct Case {
        std::string_view text;
        AmountParseStatus status;
        std::int64_t ticks;
    };
    using enum AmountParseStatus;
    const Case cases[] = {
        {"1,234", ok, 12340000},
        {"-500", ok, -5000000},
        {"12000", ok, 120000000},
        {" +7 ", ok, 70000},
        {"1,2,3", ok, 1230000},
        {"-0", ok, 0},
        {"0.1", ok, 1000},
        {"1.2345", ok, 12345},
        {"1.00005", ok, 10001},
        {"1.0000499999", ok, 10000},
        {"-1.00005", ok, -10001},
        {"-1.0000499999", ok, -10000},
        {"0.00005", ok, 1},
        {"-0.00004", ok, 0},
        {"2.99995", ok, 30000},
        {"999.99995", ok, 10000000},
        {"1.000000000000000000000000001", ok, 10000},
        {"0000000000000000000000001", ok, 10000},
        {"922,337,203,685,477.5807", ok, kMax},
        {"922337203685477.58074999", ok, kMax},
        {"-922,337,203,685,477.5808", ok, kMin},
        {"-922337203685477.58084999", ok, kMin},
        {"", notNumeric, 0},
        {"abc", notNumeric, 0},
        {"1e5", notNumeric, 0},
        {"922337203685477.5808", outOfRange, 0},
        {"922337203685477.58075", outOfRange, 0},
        {"-922337203685477.5809", outOfRange, 0},
        {"-922337203685477.58085", outOfRange, 0},
        {"999,999,999,999,999", outOfRange, 0},
        {"999999999999999.9999", outOfRange, 0},
        {"1000000000000000", outOfRange, 0},
        {"99999999999999999999", outOfRange, 0},
        // 2^64 and 2^64 ticks: a 64-bit accumulator would wrap these to zero.
        {"18446744073709551616", outOfRange, 0},
        {"-1,844,674,407,370,955.1616", outOfRange, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseAmount(c.text);
        EXPECT_EQ(parsed.status, c.status) << '"' << c.text << '"';
        // Ticks are compared only when both the expected and the actual status are ok. A status
        // mismatch has already been reported above, and a failed parse's value is not specified.
        if (c.status == ok && parsed.ok()) {
            EXPECT_EQ(parsed.value.ticks(), c.ticks) << '"' << c.text << '"';
        }
    }
}

// Ticks are rounded to whole yen with halves away from zero: 25000 ticks is 2.5 yen and gives "3",
// not the even "2". At the ends, kMax (.5807) and kMin (-.5808) both round one yen outward, so
// kMin and kMin + 1 print alike.
TEST(FormatAmountTest, RoundsToWholeYenWithGroupedDigits) {
    struct Case {
        std::int64_t ticks;
        std::string_view text;
    };
    const Case cases[] = {
        {0, "0"},
        {9990000, "999"},
        {10000000, "1,000"},
        {120000000, "12,000"},
        {-12340000, "-1,234"},
        {1234567890000, "123,456,789"},
        {4999, "0"},
        {5000, "1"},
        {15000, "2"},
        {25000, "3"},  // not rounded to even
        {-5000, "-1"},
        {-25000, "-3"},
        {-4999, "0"},  // no negative zero
        {9999999, "1,000"},
        {kMax, "922,337,203,685,478"},
        {kMin + 1, "-922,337,203,685,478"},
        {kMin, "-922,337,203,685,478"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatAmount(CurrencyValue::fromTicks(c.ticks)), c.text) << c.ticks;
    }
}

// Numeric text within range is rewritten as formatAmount writes it. For example, " -1234.5 " loses
// its blanks, and -1234.5 rounds away from zero to -1,235. Text that is not numeric, including
// blank text, full-width digits and an amount too large to hold, comes back unchanged.
TEST(FormatAmountTextTest, FormatsNumbersAndLeavesOtherTextsAlone) {
    struct Case {
        std::string_view text;
        std::string_view formatted;
    };
    const Case cases[] = {
        {"1234", "1,234"},
        {"12,000", "12,000"},
        {"1,2,3", "123"},
        {" -1234.5 ", "-1,235"},
        {"0.4", "0"},
        {"", ""},
        {"  ", "  "},
        {"abc", "abc"},
        {"１２３", "１２３"},
        {"1,234円", "1,234円"},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatAmountText(c.text), c.formatted) << c.text;
}

// Accepted dates have a four-digit year and one- or two-digit month and day, joined by all slashes
// or all hyphens. Blanks, signs, other separators and full-width digits are refused. The day must
// exist in that month, and year 0 is refused. Each case also checks that isDateText agrees with
// whether parseDateText returns a date.
TEST(ParseDateTextTest, ReadsTheListedFormsOfRealDates) {
    struct Case {
        std::string_view text;
        std::optional<CalendarDate> date;
    };
    const std::optional<CalendarDate> none;
    const Case cases[] = {
        {"2004/01/10", CalendarDate{2004, 1, 10}},
        {"2004/1/5", CalendarDate{2004, 1, 5}},
        {"2004-1-5", CalendarDate{2004, 1, 5}},
        {"2004-01-05", CalendarDate{2004, 1, 5}},
        {"2004/12/31", CalendarDate{2004, 12, 31}},
        {"2004/4/30", CalendarDate{2004, 4, 30}},
        {"2004/02/29", CalendarDate{2004, 2, 29}},
        {"2000/2/29", CalendarDate{2000, 2, 29}},
        {"0001/01/01", CalendarDate{1, 1, 1}},
        {"9999/12/31", CalendarDate{9999, 12, 31}},
        {"2003/02/29", none},
        {"1900/2/29", none},
        {"2004/04/31", none},
        {"2004/13/01", none},
        {"2004/00/10", none},
        {"2004/01/00", none},
        {"2004/01/32", none},
        {"0000/01/01", none},
        {"2004/1-5", none},
        {"2004-1/5", none},
        {"04/01/05", none},
        {"204/01/05", none},
        {"20040/1/5", none},
        {"2004/001/05", none},
        {"2004/01/005", none},
        {"2004/01/05 ", none},
        {" 2004/01/05", none},
        {"2004.01.05", none},
        {"20040105", none},
        {"2004年1月5日", none},
        {"1/5", none},
        {"2004/01/", none},
        {"2004//05", none},
        {"2004/1/5/", none},
        {"+2004/1/5", none},
        {"2004/+1/5", none},
        {"２００４/01/05", none},
        {"", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDateText(c.text), c.date) << '"' << c.text << '"';
        EXPECT_EQ(isDateText(c.text), c.date.has_value()) << '"' << c.text << '"';
    }
}

// Every month 1 to 12 is paired with every day 1 to 31, and only real dates are counted, so the
// total is the year's length. The cases follow the Gregorian rule: 1900 and 2100 have 365 days
// while 2000 and 2400 have 366, because a century is a leap year only when divisible by 400.
TEST(ParseDateTextTest, KnowsTheGregorianLeapYears) {
    struct Case {
        int year;
        int days;
    };
    const Case cases[] = {{1, 365},    {1900, 365}, {2000, 366}, {2003, 365},
                          {2004, 366}, {2100, 365}, {2400, 366}, {9999, 365}};
    for (const auto& c : cases) {
        int days = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                // The bool from isDateText adds 1 for each real date and 0 for each impossible
                // one.
                days +=
                    isDateText(formatDate(CalendarDate{c.year, month, day}, DatePattern::slashed));
            }
        }
        EXPECT_EQ(days, c.days) << c.year;
    }
}

// Both patterns pad the year to four digits and the month and day to two, so {1, 2, 3} becomes
// "0001/02/03" and "00010203".
TEST(FormatDateTest, WritesBothPatternsWithPaddedFields) {
    struct Case {
        CalendarDate date;
        std::string_view slashed;
        std::string_view compact;
    };
    const Case cases[] = {
        {{2004, 1, 5}, "2004/01/05", "20040105"},
        {{2004, 12, 31}, "2004/12/31", "20041231"},
        {{1, 2, 3}, "0001/02/03", "00010203"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDate(c.date, DatePattern::slashed), c.slashed);
        EXPECT_EQ(formatDate(c.date, DatePattern::compact), c.compact);
    }
}

// The text overload reformats any date that parseDateText accepts. It returns nullopt for text
// parseDateText refuses, such as the nonexistent 2004/2/30, and for empty text.
TEST(FormatDateTest, FormatsDateTextsAndRefusesOthers) {
    EXPECT_EQ(formatDate("2004/1/5", DatePattern::slashed), "2004/01/05");
    EXPECT_EQ(formatDate("2004/1/5", DatePattern::compact), "20040105");
    EXPECT_EQ(formatDate("2004-12-31", DatePattern::slashed), "2004/12/31");
    EXPECT_EQ(formatDate("2004/2/30", DatePattern::compact), std::nullopt);
    EXPECT_EQ(formatDate("", DatePattern::slashed), std::nullopt);
}

}  // namespace
}  // namespace tallyleaf
