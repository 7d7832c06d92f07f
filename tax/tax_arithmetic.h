// The exact arithmetic of the tax figures: a fraction of an amount, rounded to a unit of yen.
// No floating point: products are taken in 128 bits, so a ledger's largest amounts times a rate
// never wrap.
#pragma once

#include <cstdint>
#include <optional>

#include "ledger/attributes.h"
#include "ledger/currency_value.h"

namespace tallyleaf {

__extension__ using Int128 = __int128;

// numerator / denominator (denominator > 0), the magnitude rounded to a whole number as the
// rounding says and the sign kept: −2.5 rounded down is −2, half up −3.
Int128 roundedQuotient(Int128 numerator, Int128 denominator, TaxSettings::Rounding rounding);

// amount × numerator / denominator, rounded to a multiple of unitYen (1, 100 or 1,000) the same
// way; nullopt when the result leaves CurrencyValue's range.
std::optional<CurrencyValue> scaleAmount(CurrencyValue amount, Int128 numerator, Int128 denominator,
                                         TaxSettings::Rounding rounding, std::int64_t unitYen = 1);

// Whole yen as a CurrencyValue; nullopt beyond its range.
std::optional<CurrencyValue> yenValue(Int128 yen);

}  // namespace tallyleaf
