/*
 * Table-driven checks of readStatementDate and readStatementAmount, which read one cell of a bank
 * or card statement as a yyyy/mm/dd date or as a whole number of yen. Each test walks a fixed
 * array of cells, compares the optional result with the expected one, and streams the cell into
 * any failure message so the failing input is named. Accepted shapes and refused shapes sit in
 * separate tests, and a refused cell must give std::nullopt rather than some default value.
 */
#include "bankimport/statement_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyleaf::bankimport {
namespace {

// Era years are counted from each era's first year: 令和 1 is 2019, so R07 gives 2019 + 6 = 2025,
// and 平成 31 gives 1989 + 30 = 2019. A two-digit year such as 25/01/15 is expected as 2025, and a
// one-digit month or day is zero-padded in the result.
TEST(StatementValuesTest, ReadsTheDateShapesOfBanksAndCardCompanies) {
    struct Case {
        std::string_view cell;
        // The expected text is always the padded slash form, whatever separators, digits or era
        // the cell used.
        std::string_view date;
    };
    const Case cases[] = {
        {"2025/01/15", "2025/01/15"},
        {"2025/1/5", "2025/01/05"},
        {"2025-01-15", "2025/01/15"},
        {"2025.01.15", "2025/01/15"},
        {"20250115", "2025/01/15"},
        {"25/01/15", "2025/01/15"},
        {"2024/02/29", "2024/02/29"},
        {"2000/2/29", "2000/02/29"},
        {"R07.01.15", "2025/01/15"},
        {"R7.1.15", "2025/01/15"},
        {"r7/1/15", "2025/01/15"},
        {"R01.05.01", "2019/05/01"},
        {"H31.04.30", "2019/04/30"},
        {"H01.01.08", "1989/01/08"},
        {"令和7年1月15日", "2025/01/15"},
        {"令和元年5月1日", "2019/05/01"},
        {"平成31年4月30日", "2019/04/30"},
        {"昭和64年1月7日", "1989/01/07"},
        {"R7年1月15日", "2025/01/15"},
        {"2025年1月15日", "2025/01/15"},
        {"2025年01月05日", "2025/01/05"},
        // Full-width digits and signs, blanks of either width around.
        {"２０２５／０１／１５", "2025/01/15"},
        {"２０２５－０１－１５", "2025/01/15"},
        {"令和７年１月１５日", "2025/01/15"},
        {"Ｒ０７．０１．１５", "2025/01/15"},
        {"２０２５０１１５", "2025/01/15"},
        {" 2025/01/15 ", "2025/01/15"},
        {"\u30002025/01/15\u3000", "2025/01/15"},
        {"\t20250115", "2025/01/15"},
    };
    for (const Case& c : cases) {
        // A nullopt result compares unequal to any expected date, so an accepted shape that fails
        // to parse shows up here.
        EXPECT_EQ(readStatementDate(c.cell), std::optional<std::string>(c.date)) << c.cell;
    }
}

// Each era is bounded by its first and last days. 令和 starts on 2019/05/01, so R01.04.30 is refused
// while H31.04.30 is accepted. 昭和 64 ends on 1989/01/07 and 平成 starts on 1989/01/08, so 昭和64年1月8日
// and 平成元年1月7日 are both refused. 2100/02/29 is refused because a century year is a leap year only
// when divisible by 400, as 2000 is.
TEST(StatementValuesTest, WhatIsNoDayOfTheCalendarOrOfItsEraIsNoDate) {
    const std::string_view cells[] = {
        "",
        "   ",
        "abc",
        "2025",
        "1月15日",
        "2025/01",
        "2025/01/15/",
        "2025/01/15 10:30",
        // Not on the calendar.
        "2025/02/30",
        "2023/02/29",
        "2100/02/29",
        "2025/13/01",
        "2025/00/10",
        "2025/01/00",
        "2025/04/31",
        "0000/01/01",
        "20250230",
        // Shapes half right.
        "2025/01-15",
        "2025.01/15",
        "2025年1月15",
        "2025年1/15",
        "125/01/15",
        "2025/001/15",
        "2025115",
        "202501150",
        "R",
        "令和年1月1日",
        "R100.1.1",
        "元年5月1日",
        "2025年元月1日",
        // Outside the era.
        "R01.04.30",
        "令和元年4月30日",
        "H31.05.01",
        "平成32年1月1日",
        "平成元年1月7日",
        "H00.01.10",
        "昭和64年1月8日",
    };
    for (const std::string_view cell : cells) {
        EXPECT_EQ(readStatementDate(cell), std::nullopt) << cell;
    }
}

// Full-width digits, yen marks and a trailing 円 are ignored. ▲, △, a minus sign of any of three
// forms, or enclosing parentheses make the value negative. A fractional part of only zeros is
// dropped, and a cell with no digits at all, even a lone minus, reads as 0 rather than being
// refused.
TEST(StatementValuesTest, ReadsTheAmountShapesOfBanksAndCardCompanies) {
    struct Case {
        std::string_view cell;
        std::int64_t yen;
    };
    const Case cases[] = {
        {"1234", 1234},
        {"1,234", 1234},
        {"1,234,567", 1234567},
        {"0", 0},
        {"￥1,234", 1234},
        {"¥1,234", 1234},
        {"\\1,234", 1234},
        {"¥ 1,234", 1234},
        {"1,234円", 1234},
        {"１，２３４", 1234},
        {"１２３４円", 1234},
        {"-500", -500},
        {"－500", -500},
        {"−500", -500},  // U+2212, the minus sign
        {"▲500", -500},
        {"△500", -500},
        {"▲ 1,200円", -1200},
        {"+500", 500},
        {"(500)", -500},
        {"（５００）", -500},
        {"-¥500", -500},
        {"¥-500", -500},
        {"1,234.00", 1234},
        {"1234.0", 1234},
        {" 1,000 ", 1000},
        {"\u30001,000\u3000", 1000},
        {"9223372036854775807", 9223372036854775807},
        {"9,223,372,036,854,775,807", 9223372036854775807},
        {"-9223372036854775807", -9223372036854775807},
        // Nothing is 0.
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"－", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readStatementAmount(c.cell), std::optional<std::int64_t>(c.yen)) << c.cell;
    }
}

// The limit is symmetric: 9223372036854775807 and its negation are accepted, but
// -9223372036854775808 is refused even though int64 can hold it.
TEST(StatementValuesTest, RefusesWhatIsNoWholeNumberOfYen) {
    const std::string_view cells[] = {
        "abc",
        "12a",
        "1 000",
        "¥",
        "円",
        "(500",
        "500)",
        "()",
        // Commas that set off no groups of three.
        "1,23",
        "12,3456",
        "1234,567",
        ",123",
        "123,",
        "1,,234",
        // Fractions of a yen.
        "1.5",
        "1.05",
        "1,234.5",
        "1.",
        ".5",
        // Two signs, or one where it stands nowhere.
        "--500",
        "-▲500",
        "(-500)",
        "+-500",
        "500-",
        "¥¥500",
        // Beyond the largest int64, of either sign.
        "9223372036854775808",
        "-9223372036854775808",
        "99999999999999999999",
    };
    for (const std::string_view cell : cells) {
        EXPECT_EQ(readStatementAmount(cell), std::nullopt) << cell;
    }
}

}  // namespace
}  // namespace tallyleaf::bankimport
