#include "tax/row_tax.h"

#include "tax/tax_arithmetic.h"

namespace tallyleaf {

// The tax in a tax-included price is price × r / (100 + r) (消費税法第29条 の税率); 消費税法施行
// 令第70条の10 leaves the rounding of an invoice's tax to the seller, once per rate.
CurrencyValue taxInGross(CurrencyValue gross, int ratePercent, TaxSettings::Rounding rounding) {
    if (ratePercent == 0) return {};
    // The tax is smaller than the gross, so it always fits.
    return *scaleAmount(gross, ratePercent, 100 + ratePercent, rounding);
}

GrossSplit splitGross(CurrencyValue gross, int ratePercent, TaxSettings::Rounding rounding) {
    const auto tax = taxInGross(gross, ratePercent, rounding);
    // Gross and tax have the same sign and the tax is at most a yen over a ninth of the gross,
    // so the difference fits.
    return {*gross.minus(tax), tax};
}

}  // namespace tallyleaf
