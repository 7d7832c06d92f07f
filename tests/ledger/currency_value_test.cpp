/*
 * Checks CurrencyValue's fixed-point arithmetic. fromUnits multiplies a unit count by 10000 into
 * ticks and returns nullopt when the product leaves int64, while fromTicks takes a raw tick count
 * as it is. plus, minus and negated return an optional that is empty on overflow rather than
 * wrapping, and ticksOf flattens such an optional to its tick count so that each case is one
 * EXPECT_EQ.
 */
#include "ledger/currency_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace tallyleaf {
namespace {

// The int64 extremes: the fromUnits cases divide them by 10000 to find the largest and smallest
// unit counts that still fit, and the arithmetic cases hand them straight to fromTicks as tick
// counts.
constexpr std::int64_t kLargestUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSmallestUnits = std::numeric_limits<std::int64_t>::min();

// A failed operation and an expected nullopt both come out as nullopt here and so compare equal.
std::optional<std::int64_t> ticksOf(std::optional<CurrencyValue> value) {
    if (!value) return std::nullopt;
    return value->ticks();
}

TEST(CurrencyValueTest, FromUnitsScalesAndRefusesWhatDoesNotFit) {
    struct Case {
        std::int64_t units;
        std::optional<std::int64_t> ticks;
    };
    // Edge trace: INT64_MAX / 10000 = 922337203685477 units gives 9223372036854770000 ticks, which
    // is still under 9223372036854775807, while one unit more would pass it and must yield
    // nullopt; the minimum side truncates toward zero in the same way.
    const Case cases[] = {
        {0, 0},
        {12000, 120000000},
        {-500, -5000000},
        {kLargestUnits / 10000, kLargestUnits / 10000 * 10000},
        {kLargestUnits / 10000 + 1, std::nullopt},
        {kSmallestUnits / 10000, kSmallestUnits / 10000 * 10000},
        {kSmallestUnits / 10000 - 1, std::nullopt},
        {kLargestUnits, std::nullopt},
        {kSmallestUnits, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticksOf(CurrencyValue::fromUnits(c.units)), c.ticks) << "units " << c.units;
    }
}

TEST(CurrencyValueTest, ArithmeticIsExactAndReportsOverflow) {
    enum class Op { plus, minus };
    struct Case {
        std::int64_t a;
        Op op;
        std::int64_t b;
        std::optional<std::int64_t> result;
    };
    // Edge trace: -1 - INT64_MAX lands exactly on INT64_MIN and fits, while -2 - INT64_MAX is one
    // below it and must give nullopt; INT64_MIN + INT64_MAX is -1.
    const Case cases[] = {
        {1, Op::plus, 2, 3},
        // 0.1 + 0.2 is exactly 0.3, unlike in binary floating point.
        {1000, Op::plus, 2000, 3000},
        {-5000, Op::plus, 5000, 0},
        {kLargestUnits, Op::plus, 0, kLargestUnits},
        {kLargestUnits, Op::plus, 1, std::nullopt},
        {kSmallestUnits, Op::plus, -1, std::nullopt},
        {kSmallestUnits, Op::plus, kLargestUnits, -1},
        {0, Op::minus, kLargestUnits, -kLargestUnits},
        {-1, Op::minus, kLargestUnits, kSmallestUnits},
        {-2, Op::minus, kLargestUnits, std::nullopt},
        {kLargestUnits, Op::minus, -1, std::nullopt},
        {kSmallestUnits, Op::minus, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto a = CurrencyValue::fromTicks(c.a);
        const auto b = CurrencyValue::fromTicks(c.b);
        // Both operands are built with fromTicks, so the expected results are tick counts and not
        // scaled units.
        const auto result = c.op == Op::plus ? a.plus(b) : a.minus(b);
        EXPECT_EQ(ticksOf(result), c.result) << c.a << (c.op == Op::plus ? " + " : " - ") << c.b;
    }
}

TEST(CurrencyValueTest, NegationFailsOnlyForTheMinimum) {
    EXPECT_EQ(ticksOf(CurrencyValue::fromTicks(12345).negated()), -12345);
    EXPECT_EQ(ticksOf(CurrencyValue::fromTicks(kLargestUnits).negated()), -kLargestUnits);
    EXPECT_EQ(ticksOf(CurrencyValue::fromTicks(0).negated()), 0);
    // INT64_MIN has no positive counterpart in int64, so negating it cannot fit and yields
    // nullopt.
    EXPECT_EQ(CurrencyValue::fromTicks(kSmallestUnits).negated(), std::nullopt);
}

TEST(CurrencyValueTest, OrdersBySignedValue) {
    const auto low = CurrencyValue::fromTicks(-10000);
    // A default-constructed value serves as zero; the last assertion checks that it equals
    // fromTicks(0).
    const auto zero = CurrencyValue();
    const auto high = CurrencyValue::fromTicks(1);
    EXPECT_LT(low, zero);
    EXPECT_LT(zero, high);
    EXPECT_LT(CurrencyValue::fromTicks(kSmallestUnits), low);
    EXPECT_EQ(zero, CurrencyValue::fromTicks(0));
}

}  // namespace
}  // namespace tallyleaf
