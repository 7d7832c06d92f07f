// The one numeric type of amount arithmetic: a signed fixed-point number with four decimal
// places, held as a 64-bit count of ten-thousandths. Every operation that can leave the range
// says so instead of wrapping or clamping.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace tallyleaf {

class CurrencyValue {
public:
    static constexpr std::int64_t kTicksPerUnit = 10000;

    constexpr CurrencyValue() = default;

    static constexpr CurrencyValue fromTicks(std::int64_t ticks) { return CurrencyValue(ticks); }
    // nullopt when units × 10,000 does not fit.
    static std::optional<CurrencyValue> fromUnits(std::int64_t units);

    constexpr std::int64_t ticks() const { return ticks_; }

    std::optional<CurrencyValue> plus(CurrencyValue other) const;
    std::optional<CurrencyValue> minus(CurrencyValue other) const;
    std::optional<CurrencyValue> negated() const;

    friend constexpr auto operator<=>(CurrencyValue, CurrencyValue) = default;

private:
    constexpr explicit CurrencyValue(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

}  // namespace tallyleaf
