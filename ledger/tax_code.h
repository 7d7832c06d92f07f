// The 税区分 of a journal row and the default of an account: which consumption-tax treatment the
// row's amount gets. Stored as one byte in the row's attributes, so the numbers never change.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tallyleaf {

enum class TaxCode : std::uint8_t {
    none = 0,
    taxableSales10 = 1,
    taxableSales8Reduced = 2,
    exportSales = 3,  // 免税売上
    exemptSales = 4,  // 非課税売上
    taxablePurchase10 = 5,
    taxablePurchase8Reduced = 6,
    taxablePurchase10Transitional = 7,  // from a supplier without a 登録番号
    taxablePurchase8ReducedTransitional = 8,
    exemptPurchase = 9,  // 非課税仕入
    outOfScope = 10,     // 不課税
};

// Every code, in the order the choosers list them; none (blank) first.
inline constexpr std::array<TaxCode, 11> kAllTaxCodes{
    TaxCode::none,
    TaxCode::taxableSales10,
    TaxCode::taxableSales8Reduced,
    TaxCode::exportSales,
    TaxCode::exemptSales,
    TaxCode::taxablePurchase10,
    TaxCode::taxablePurchase8Reduced,
    TaxCode::taxablePurchase10Transitional,
    TaxCode::taxablePurchase8ReducedTransitional,
    TaxCode::exemptPurchase,
    TaxCode::outOfScope,
};

// The label shown and written ("課税売上10%"); empty for none.
std::string_view taxCodeLabel(TaxCode code);
// The code a label names; nullopt for a text that is no label. The empty text is none.
std::optional<TaxCode> taxCodeFromLabel(std::string_view label);
// The code a stored byte holds; nullopt for a byte no code has.
std::optional<TaxCode> taxCodeFromByte(std::uint8_t value);

// A sales code applies to a row's credit amount, a purchase code to its debit amount.
bool isSalesCode(TaxCode code);
bool isPurchaseCode(TaxCode code);
// The codes on which tax is charged, and its rate in percent (10 or 8); 0 for the others.
int taxRatePercent(TaxCode code);
inline bool isTaxable(TaxCode code) { return taxRatePercent(code) != 0; }
// A purchase from a supplier without a 登録番号, whose tax is deducted only in part.
bool isTransitionalPurchase(TaxCode code);

}  // namespace tallyleaf
