// The consumption tax inside one row's amount. Amounts come in as CurrencyValue because a
// ledger's texts may carry decimals; the tax is always whole yen (the rounding is to the yen), so
// the net amount keeps whatever fraction the gross had.
#pragma once

#include <optional>

#include "ledger/attributes.h"
#include "ledger/currency_value.h"

namespace tallyleaf {

// gross × r / (100 + r) at r percent (10 or 8), rounded to the yen as the ledger's 端数処理 says;
// a negative gross (a return, a correction) gives a negative tax of the same size as its
// positive. 0 for r = 0.
CurrencyValue taxInGross(CurrencyValue gross, int ratePercent, TaxSettings::Rounding rounding);

// A gross amount split for 税抜経理: the net on the account, the tax on 仮払消費税 / 仮受消費税.
struct GrossSplit {
    CurrencyValue net;
    CurrencyValue tax;
    friend bool operator==(const GrossSplit&, const GrossSplit&) = default;
};
GrossSplit splitGross(CurrencyValue gross, int ratePercent, TaxSettings::Rounding rounding);

}  // namespace tallyleaf
