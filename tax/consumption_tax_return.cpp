#include "tax/consumption_tax_return.h"

#include <algorithm>

#include "tax/tax_arithmetic.h"
#include "tax/tax_messages.h"

namespace tallyleaf {
namespace {

using Rounding = TaxSettings::Rounding;

struct RateRule {
    int percent;
    // The national part of the rate (the rest is 地方消費税): 7.8% and 6.24% (消費税法第29条).
    std::int64_t nationalNumerator;
    std::int64_t nationalDenominator;
};
constexpr std::array<RateRule, kTaxRates.size()> kRateRules{{{10, 78, 1000}, {8, 624, 10000}}};

// 簡易課税のみなし仕入率, 第一種 to 第六種 (消費税法第37条, 同法施行令第57条).
constexpr std::array<std::int64_t, kLastBusinessType> kDeemedPurchaseRates{90, 80, 70, 60, 50, 40};

// The 2割特例 covers every period with a day from 2023-10-01 to 2026-09-30 (平成28年改正法附則
// 第51条の2); the 3割特例 a sole proprietor's 2027 and 2028 (令和8年度税制改正).
constexpr int kTwentyPercentFirstDay = 20231001;
constexpr int kTwentyPercentLastDay = 20260930;
constexpr int kThirtyPercentFirstDay = 20270101;
constexpr int kThirtyPercentLastDay = 20281231;

std::optional<std::size_t> rateIndex(int ratePercent) {
    const auto at = std::find(kTaxRates.begin(), kTaxRates.end(), ratePercent);
    if (at == kTaxRates.end()) return std::nullopt;
    return static_cast<std::size_t>(at - kTaxRates.begin());
}

bool addTo(CurrencyValue& sum, CurrencyValue amount) {
    const auto total = sum.plus(amount);
    if (!total) return false;
    sum = *total;
    return true;
}

// ticks × numerator / denominator in whole yen, the magnitude rounded down to a multiple of unit.
Int128 floorYen(Int128 ticks, Int128 numerator, Int128 denominator, Int128 unit = 1) {
    return roundedQuotient(ticks * numerator, denominator * CurrencyValue::kTicksPerUnit * unit,
                           Rounding::down) *
           unit;
}

Int128 ticksOf(Int128 yen) { return yen * CurrencyValue::kTicksPerUnit; }

// The taxable sales without tax at one rate, to the yen.
Int128 netSalesYen(const TaxReturnInput& input, std::size_t rate) {
    Int128 gross = 0;
    for (const auto& byRate : input.taxableSales) gross += byRate[rate].ticks();
    return floorYen(gross, 100, 100 + kRateRules[rate].percent);
}

bool touches(const TaxReturnInput& input, int firstDay, int lastDay) {
    return input.firstDay <= lastDay && input.lastDay >= firstDay;
}

// 控除対象仕入税額 of 本則課税 before 課税売上割合 (消費税法第30条; 積上げ and 割戻し as 同法施行令
// 第46条 allows), each rate and share rounded down on its own.
std::optional<Int128> purchaseTaxYen(const TaxReturnInput& input) {
    Int128 deduction = 0;
    for (const auto& sum : input.purchases) {
        const auto rate = rateIndex(sum.ratePercent);
        if (!rate) return std::nullopt;
        const auto& rule = kRateRules[*rate];
        if (input.purchaseTax == TaxSettings::PurchaseTax::perRow) {
            // The national part of a row's tax is 78/100 of it at either rate.
            deduction += floorYen(sum.tax.ticks(), 78 * sum.sharePercent, 100 * 100);
        } else {
            deduction += floorYen(sum.gross.ticks(), rule.nationalNumerator * sum.sharePercent,
                                  rule.nationalDenominator * (100 + rule.percent));
        }
    }
    return deduction;
}

// 簡易課税: with one 事業区分 its みなし仕入率 (消費税法第37条第1項); with several, each rate
// weighted by the tax on that type's sales (同法施行令第57条第2項), or, where one type or two
// make 75% of the sales without tax, the rates of 同条第3項: whichever deducts most, as the
// taxpayer may choose. Each type's sales and tax are taken to the yen, as the return's 付表 does.
Int128 simplifiedDeductionYen(const TaxReturnInput& input, Int128 salesTax) {
    std::array<Int128, kLastBusinessType> tax{};
    std::array<Int128, kLastBusinessType> sales{};
    Int128 totalTax = 0;
    Int128 totalSales = 0;
    for (std::size_t type = 0; type < tax.size(); ++type) {
        for (std::size_t rate = 0; rate < kRateRules.size(); ++rate) {
            const auto& rule = kRateRules[rate];
            const Int128 gross = input.taxableSales[type][rate].ticks();
            tax[type] += floorYen(gross, rule.nationalNumerator * 100,
                                  rule.nationalDenominator * (100 + rule.percent));
            sales[type] += floorYen(gross, 100, 100 + rule.percent);
        }
        totalTax += tax[type];
        totalSales += sales[type];
    }
    if (totalTax <= 0) return 0;
    // The deduction when each type's tax is taken at the rate `rateOf` gives it.
    const auto deductionAt = [&](auto rateOf) {
        Int128 weighted = 0;
        for (std::size_t type = 0; type < tax.size(); ++type) weighted += tax[type] * rateOf(type);
        return roundedQuotient(salesTax * weighted, totalTax * 100, Rounding::down);
    };
    Int128 best = deductionAt([](std::size_t type) { return kDeemedPurchaseRates[type]; });
    const auto atLeastThreeQuarters = [&](Int128 part) {
        return totalSales > 0 && part * 4 >= totalSales * 3;
    };
    // Types are numbered from the highest rate down, so of two the first has the higher.
    for (std::size_t first = 0; first < tax.size(); ++first) {
        if (tax[first] == 0) continue;
        if (atLeastThreeQuarters(sales[first])) {
            best = std::max(best,
                            deductionAt([&](std::size_t) { return kDeemedPurchaseRates[first]; }));
        }
        for (std::size_t second = first + 1; second < tax.size(); ++second) {
            if (tax[second] == 0 || !atLeastThreeQuarters(sales[first] + sales[second])) continue;
            best = std::max(best, deductionAt([&](std::size_t type) {
                                return kDeemedPurchaseRates[type == first ? first : second];
                            }));
        }
    }
    return best;
}

// Periods shorter than a year are brought to a year's sales for the 5億円 test: months counted
// by the calendar, part of a month as a whole one (消費税法第30条第6項).
Int128 annualSales(const TaxReturnInput& input, Int128 sales) {
    if (input.firstDay <= 0 || input.lastDay < input.firstDay) return sales;
    const int months = (input.lastDay / 10000 - input.firstDay / 10000) * 12 +
                       (input.lastDay / 100 % 100 - input.firstDay / 100 % 100) +
                       (input.lastDay % 100 >= input.firstDay % 100 ? 1 : 0);
    if (months <= 0 || months >= 12) return sales;
    return sales * 12 / months;
}

struct Figures {
    Int128 taxBase;
    Int128 salesTax;
    Int128 deduction;
};

std::optional<ReturnColumn> columnOf(const Figures& figures) {
    Int128 net = figures.salesTax - figures.deduction;
    Int128 local = 0;
    if (net >= 0) {
        // 国税通則法第119条第1項: a tax payable is rounded down to 100 yen; 地方消費税 is 22/78 of
        // the national tax (地方税法第72条の83), rounded down the same way (地方税法第20条の4の2).
        net = net / 100 * 100;
        local = floorYen(ticksOf(net), 22, 78, 100);
    } else {
        // A refund (控除不足還付税額) is paid to the yen, and so is its 地方消費税.
        local = floorYen(ticksOf(net), 22, 78);
    }
    const auto taxBase = yenValue(figures.taxBase);
    const auto salesTax = yenValue(figures.salesTax);
    const auto deduction = yenValue(figures.deduction);
    const auto netTax = yenValue(net);
    const auto localTax = yenValue(local);
    const auto payable = yenValue(net + local);
    if (!taxBase || !salesTax || !deduction || !netTax || !localTax || !payable) {
        return std::nullopt;
    }
    return ReturnColumn{*taxBase, *salesTax, *deduction, *netTax, *localTax, *payable};
}

}  // namespace

bool TaxReturnInput::addTaxableSale(std::uint8_t businessType, int ratePercent,
                                    CurrencyValue gross) {
    const auto rate = rateIndex(ratePercent);
    if (!rate || businessType == kNoBusinessType || businessType > kLastBusinessType) return false;
    return addTo(taxableSales[businessType - 1][*rate], gross);
}

bool TaxReturnInput::addExportSale(CurrencyValue amount) { return addTo(exportSales, amount); }

bool TaxReturnInput::addExemptSale(CurrencyValue amount) { return addTo(exemptSales, amount); }

bool TaxReturnInput::addPurchase(int ratePercent, int sharePercent, CurrencyValue gross,
                                 CurrencyValue tax) {
    if (!rateIndex(ratePercent) || sharePercent < 0 || sharePercent > 100) return false;
    auto sum = std::find_if(purchases.begin(), purchases.end(), [&](const PurchaseSum& s) {
        return s.ratePercent == ratePercent && s.sharePercent == sharePercent;
    });
    if (sum == purchases.end()) {
        purchases.push_back({ratePercent, sharePercent, {}, {}});
        sum = purchases.end() - 1;
    }
    auto grossSum = sum->gross.plus(gross);
    auto taxSum = sum->tax.plus(tax);
    if (!grossSum || !taxSum) return false;
    sum->gross = *grossSum;
    sum->tax = *taxSum;
    return true;
}

std::string_view smallBusinessRuleLabel(SmallBusinessRule rule) {
    switch (rule) {
        case SmallBusinessRule::twentyPercent:
            return messages::kTwentyPercentRule;
        case SmallBusinessRule::thirtyPercent:
            return messages::kThirtyPercentRule;
        case SmallBusinessRule::none:
            break;
    }
    return messages::kNoSmallBusinessRule;
}

bool TaxableSalesRatio::belowNinetyFivePercent() const {
    if (total.ticks() == 0) return false;
    return Int128{taxable.ticks()} * 100 < Int128{total.ticks()} * 95;
}

std::int64_t TaxableSalesRatio::basisPoints() const {
    if (total.ticks() == 0) return 10000;
    return static_cast<std::int64_t>(
        roundedQuotient(Int128{taxable.ticks()} * 10000, total.ticks(), Rounding::down));
}

std::optional<ConsumptionTaxReturn> computeConsumptionTaxReturn(const TaxReturnInput& input) {
    // 課税標準額: each rate's sales without tax, rounded down to 1,000 yen (国税通則法第118条
    // 第1項 on the 課税標準 of 消費税法第28条・第45条); its 消費税額 rounded down to the yen.
    Int128 taxBase = 0;
    Int128 salesTax = 0;
    Int128 netSales = 0;
    for (std::size_t rate = 0; rate < kRateRules.size(); ++rate) {
        const Int128 net = netSalesYen(input, rate);
        const Int128 base = net / 1000 * 1000;
        netSales += net;
        taxBase += base;
        salesTax += floorYen(ticksOf(base), kRateRules[rate].nationalNumerator,
                             kRateRules[rate].nationalDenominator);
    }

    ConsumptionTaxReturn result;
    const auto netSalesValue = yenValue(netSales);
    if (!netSalesValue) return std::nullopt;
    const auto taxable = netSalesValue->plus(input.exportSales);
    const auto total = taxable ? taxable->plus(input.exemptSales) : std::nullopt;
    if (!taxable || !total) return std::nullopt;
    result.ratio = {*taxable, *total};

    // 消費税法第30条第2項: under 95%, or with a year's 課税売上高 over 5億円, only the share of the
    // purchases' tax that 課税売上割合 gives (一括比例配分方式, 同条第2項第2号).
    const auto purchaseTax = purchaseTaxYen(input);
    if (!purchaseTax) return std::nullopt;
    Int128 standardDeduction = *purchaseTax;
    constexpr Int128 kFullDeductionSalesLimitYen = 500'000'000;
    if (result.ratio.belowNinetyFivePercent() ||
        annualSales(input, Int128{result.ratio.taxable.ticks()}) >
            kFullDeductionSalesLimitYen * CurrencyValue::kTicksPerUnit) {
        standardDeduction = roundedQuotient(standardDeduction * result.ratio.taxable.ticks(),
                                            result.ratio.total.ticks(), Rounding::down);
    }

    if (touches(input, kTwentyPercentFirstDay, kTwentyPercentLastDay)) {
        result.rule = SmallBusinessRule::twentyPercent;
    } else if (input.entity == TaxSettings::Entity::soleProprietor &&
               touches(input, kThirtyPercentFirstDay, kThirtyPercentLastDay)) {
        result.rule = SmallBusinessRule::thirtyPercent;
    }
    const std::int64_t smallBusinessRate =
        result.rule == SmallBusinessRule::thirtyPercent ? 70 : 80;

    const auto standard = columnOf({taxBase, salesTax, standardDeduction});
    const auto simplified = columnOf({taxBase, salesTax, simplifiedDeductionYen(input, salesTax)});
    const auto small = columnOf(
        {taxBase, salesTax, roundedQuotient(salesTax * smallBusinessRate, 100, Rounding::down)});
    if (!standard || !simplified || !small) return std::nullopt;
    result.standard = *standard;
    result.simplified = *simplified;
    result.smallBusiness = *small;
    return result;
}

}  // namespace tallyleaf
