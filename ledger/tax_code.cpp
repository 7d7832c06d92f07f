/*
 * Describes the tax codes with one table whose rows follow the enum's byte values 0 to 10. Each
 * query reads its row through infoOf.
 */
#include "ledger/tax_code.h"

#include <cstddef>

namespace tallyleaf {
namespace {

struct CodeInfo {
    std::string_view label;
    int rate;
    bool sales;
    bool purchase;
    // Set only for the two purchase codes with 経過措置, 7 and 8.
    bool transitional;
};

// Indexed by the code's byte.
constexpr std::array<CodeInfo, kAllTaxCodes.size()> kCodes{{
    {"", 0, false, false, false},
    {"課税売上10%", 10, true, false, false},
    {"課税売上8%（軽減）", 8, true, false, false},
    {"免税売上", 0, true, false, false},
    {"非課税売上", 0, true, false, false},
    {"課税仕入10%", 10, false, true, false},
    {"課税仕入8%（軽減）", 8, false, true, false},
    {"課税仕入10%（経過措置）", 10, false, true, true},
    {"課税仕入8%（軽減・経過措置）", 8, false, true, true},
    {"非課税仕入", 0, false, true, false},
    {"不課税", 0, false, false, false},
}};

// There is no bounds check: the code must come from the enum or from taxCodeFromByte.
const CodeInfo& infoOf(TaxCode code) { return kCodes[static_cast<std::size_t>(code)]; }

}  // namespace

std::string_view taxCodeLabel(TaxCode code) { return infoOf(code).label; }

std::optional<TaxCode> taxCodeFromLabel(std::string_view label) {
    for (const auto code : kAllTaxCodes) {
        // Row 0 has the empty label, so "" gives none.
        if (infoOf(code).label == label) return code;
    }
    return std::nullopt;
}

std::optional<TaxCode> taxCodeFromByte(std::uint8_t value) {
    // Every byte from 0 to 10 has a row, so only bytes 11 and above are refused.
    if (value >= kCodes.size()) return std::nullopt;
    return static_cast<TaxCode>(value);
}

bool isSalesCode(TaxCode code) { return infoOf(code).sales; }
bool isPurchaseCode(TaxCode code) { return infoOf(code).purchase; }
int taxRatePercent(TaxCode code) { return infoOf(code).rate; }
bool isTransitionalPurchase(TaxCode code) { return infoOf(code).transitional; }

}  // namespace tallyleaf
