/*
 * Each operation works in 64 bits through the compiler's overflow-checking builtins and returns
 * nullopt instead of a wrapped result.
 */
#include "ledger/currency_value.h"

namespace tallyleaf {

std::optional<CurrencyValue> CurrencyValue::fromUnits(std::int64_t units) {
    std::int64_t ticks = 0;
    // For example, 12 units become 120,000 ticks.
    if (__builtin_mul_overflow(units, kTicksPerUnit, &ticks)) return std::nullopt;
    return CurrencyValue(ticks);
}

std::optional<CurrencyValue> CurrencyValue::plus(CurrencyValue other) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) return std::nullopt;
    return CurrencyValue(sum);
}

std::optional<CurrencyValue> CurrencyValue::minus(CurrencyValue other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) return std::nullopt;
    return CurrencyValue(difference);
}

// The result is zero minus the value, so the lowest tick count, whose negation does not fit, gives
// nullopt.
std::optional<CurrencyValue> CurrencyValue::negated() const { return CurrencyValue().minus(*this); }

}  // namespace tallyleaf
