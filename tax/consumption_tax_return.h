// The figures of the consumption-tax return (national tax and 地方消費税) from a period's sums,
// in three columns: 本則課税, 簡易課税 and the 小規模特例 (2割特例, 3割特例). Every figure is whole
// yen; the sums may carry the fractions a ledger's texts hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ledger/attributes.h"
#include "ledger/currency_value.h"

namespace tallyleaf {

// The rates of the return, in the order of its sums' arrays: standard, then reduced.
inline constexpr std::array<int, 2> kTaxRates{10, 8};

// The purchases at one rate and one deductible share (100 for a supplier with a 登録番号, the
// 経過措置 share by the row's date otherwise).
struct PurchaseSum {
    int ratePercent = 10;
    int sharePercent = 100;
    CurrencyValue gross;  // tax included
    CurrencyValue tax;    // the rows' own tax (積上げ)
};

// What the journal walk fills: plain sums, the period and the settings.
struct TaxReturnInput {
    // Taxable sales, tax included, by 事業区分 (index 0 is 第一種) and rate (index of kTaxRates).
    std::array<std::array<CurrencyValue, kTaxRates.size()>, kLastBusinessType> taxableSales{};
    CurrencyValue exportSales;           // 免税売上
    CurrencyValue exemptSales;           // 非課税売上
    std::vector<PurchaseSum> purchases;  // one per rate and share
    int firstDay = 0;                    // yyyymmdd, the period's first and last days
    int lastDay = 0;
    TaxSettings::Entity entity = TaxSettings::Entity::soleProprietor;  // already decided
    TaxSettings::PurchaseTax purchaseTax = TaxSettings::PurchaseTax::perRow;

    // Each adds to its sum; false (nothing added) when the sum would leave CurrencyValue's range
    // or the rate, share or business type is none the return knows.
    bool addTaxableSale(std::uint8_t businessType, int ratePercent, CurrencyValue gross);
    bool addExportSale(CurrencyValue amount);
    bool addExemptSale(CurrencyValue amount);
    bool addPurchase(int ratePercent, int sharePercent, CurrencyValue gross, CurrencyValue tax);
};

// Which 小規模特例 the period falls under; none shows the 2割特例's figures for comparison.
enum class SmallBusinessRule { twentyPercent, thirtyPercent, none };
std::string_view smallBusinessRuleLabel(SmallBusinessRule rule);  // 2割特例, 3割特例, 対象外

struct ReturnColumn {
    CurrencyValue taxBase;        // 課税標準額
    CurrencyValue salesTax;       // 消費税額
    CurrencyValue deductibleTax;  // 控除対象仕入税額
    CurrencyValue netTax;         // 差引税額; negative: a refund
    CurrencyValue localTax;       // 地方消費税額
    CurrencyValue payable;        // 納付税額
    friend bool operator==(const ReturnColumn&, const ReturnColumn&) = default;
};

// 課税売上割合 = (taxable sales without tax + 免税売上) / (that + 非課税売上), kept as the two
// sums so that nothing is lost to rounding; with no sales at all it counts as 100%.
struct TaxableSalesRatio {
    CurrencyValue taxable;
    CurrencyValue total;
    bool belowNinetyFivePercent() const;
    // In hundredths of a percent, rounded down as the return prints it: 9512 is 95.12%.
    std::int64_t basisPoints() const;
};

struct ConsumptionTaxReturn {
    ReturnColumn standard;       // 本則課税
    ReturnColumn simplified;     // 簡易課税
    ReturnColumn smallBusiness;  // 小規模特例
    SmallBusinessRule rule = SmallBusinessRule::none;
    TaxableSalesRatio ratio;
};

// nullopt when a figure leaves CurrencyValue's range.
std::optional<ConsumptionTaxReturn> computeConsumptionTaxReturn(const TaxReturnInput& input);

}  // namespace tallyleaf
