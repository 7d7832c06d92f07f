/*
 * Rounds exact fractions of amounts using 128-bit integers only. scaleAmount multiplies the
 * amount's ticks by the numerator and divides by denominator × ticks per unit × unitYen, so
 * roundedQuotient yields a count of unitYen units. yenValue then scales that count back to ticks
 * and refuses anything outside int64.
 */
#include "tax/tax_arithmetic.h"

#include <limits>

namespace tallyleaf {

Int128 roundedQuotient(Int128 numerator, Int128 denominator, TaxSettings::Rounding rounding) {
    const bool negative = numerator < 0;
    const Int128 magnitude = negative ? -numerator : numerator;
    Int128 quotient = magnitude / denominator;
    const Int128 remainder = magnitude % denominator;
    switch (rounding) {
        case TaxSettings::Rounding::down:
            break;
        case TaxSettings::Rounding::halfUp:
            // A remainder whose double reaches the denominator is at least a half: 7 / 2 leaves
            // remainder 1, and 1 × 2 ≥ 2, so 3 becomes 4.
            if (remainder * 2 >= denominator) ++quotient;
            break;
        case TaxSettings::Rounding::up:
            if (remainder != 0) ++quotient;
            break;
    }
    return negative ? -quotient : quotient;
}

std::optional<CurrencyValue> yenValue(Int128 yen) {
    const Int128 ticks = yen * CurrencyValue::kTicksPerUnit;
    if (ticks > std::numeric_limits<std::int64_t>::max() ||
        ticks < std::numeric_limits<std::int64_t>::min()) {
        return std::nullopt;
    }
    return CurrencyValue::fromTicks(static_cast<std::int64_t>(ticks));
}

std::optional<CurrencyValue> scaleAmount(CurrencyValue amount, Int128 numerator, Int128 denominator,
                                         TaxSettings::Rounding rounding, std::int64_t unitYen) {
    const Int128 units =
        roundedQuotient(Int128{amount.ticks()} * numerator,
                        denominator * CurrencyValue::kTicksPerUnit * unitYen, rounding);
    return yenValue(units * unitYen);
}

}  // namespace tallyleaf
