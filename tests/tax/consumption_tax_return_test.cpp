/*
 * Checks computeConsumptionTaxReturn against returns worked out by hand. Each test fills a
 * TaxReturnInput through its add methods and its period and setting fields, then computes it. It
 * then compares the standard, simplified and small-business columns, the chosen small-business
 * rule and the taxable-sales ratio. Amounts are written as text and parsed by yen, so the expected
 * figures read as on a paper return. The add methods refuse input by returning false, and the
 * computation returns something false when a sum leaves the range, so each call is wrapped in an
 * assertion.
 */
#include "tax/consumption_tax_return.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

// Only the parsed value is kept and a failed parse is not reported here, so every literal in these
// tests must be text parseAmount accepts.
CurrencyValue yen(const char* text) { return parseAmount(text).value; }

// The arguments come in the order the return shows them: tax base, sales tax, deduction, net tax,
// local tax, then the amount payable.
ReturnColumn returnColumn(const char* taxBase, const char* salesTax, const char* deduction,
                          const char* netTax, const char* localTax, const char* payable) {
    return {yen(taxBase), yen(salesTax), yen(deduction), yen(netTax), yen(localTax), yen(payable)};
}

// A sole proprietor's 2025: sales at both rates in two 事業区分, interest received, purchases
// from registered suppliers and one unregistered one.
TaxReturnInput yearOfSales() {
    TaxReturnInput input;
    input.firstDay = 20250101;
    input.lastDay = 20251231;
    // The arguments are business type, rate and the tax-included amount. 5,500,000 at 10% is
    // 5,000,000 without tax and 1,080,000 at 8% is 1,000,000; with the 10,000 exempt sale the
    // ratio's total becomes 6,010,000.
    EXPECT_TRUE(input.addTaxableSale(5, 10, yen("5,500,000")));
    EXPECT_TRUE(input.addTaxableSale(2, 8, yen("1,080,000")));
    EXPECT_TRUE(input.addExemptSale(yen("10,000")));
    // Rounded down row by row, the rows' tax is a little under 10/110 of their sum.
    EXPECT_TRUE(input.addPurchase(10, 100, yen("2,200,000"), yen("199,995")));
    EXPECT_TRUE(input.addPurchase(8, 100, yen("540,000"), yen("40,000")));
    // The second argument of addPurchase is the deductible share in percent. 80 gives the
    // unregistered supplier's row only 80% of its 78% national part: 10,000 × 78% × 80% = 6,240.
    EXPECT_TRUE(input.addPurchase(10, 80, yen("110,000"), yen("10,000")));
    return input;
}

TEST(ConsumptionTaxReturnTest, AYearWorkedOutByHand) {
    const auto result = computeConsumptionTaxReturn(yearOfSales());
    // The computation returns something false when it refuses, so the test stops here rather than
    // reading an empty result.
    ASSERT_TRUE(result);
    // 課税標準額 5,000,000 + 1,000,000; 消費税額 390,000 + 62,400.
    // 積上げ: 199,995 × 78% = 155,996; 40,000 × 78% = 31,200; 10,000 × 78% × 80% = 6,240.
    // 差引 258,964 → 258,900; 地方 258,900 × 22/78 = 73,023 → 73,000.
    EXPECT_EQ(result->standard,
              returnColumn("6,000,000", "452,400", "193,436", "258,900", "73,000", "331,900"));
    // 簡易: (390,000 × 50% + 62,400 × 80%) = 244,920; 差引 207,480 → 207,400;
    // 地方 58,497 → 58,400.
    EXPECT_EQ(result->simplified,
              returnColumn("6,000,000", "452,400", "244,920", "207,400", "58,400", "265,800"));
    // 2割特例 (2025 is within it): 452,400 × 80% = 361,920; 差引 90,480 → 90,400;
    // 地方 25,497 → 25,400.
    EXPECT_EQ(result->rule, SmallBusinessRule::twentyPercent);
    EXPECT_EQ(result->smallBusiness,
              returnColumn("6,000,000", "452,400", "361,920", "90,400", "25,400", "115,800"));
    // 6,000,000 / 6,010,000.
    EXPECT_EQ(result->ratio.taxable, yen("6,000,000"));
    EXPECT_EQ(result->ratio.total, yen("6,010,000"));
    // 6,000,000 / 6,010,000 is 0.99833…, so 9983 basis points; that is not below 95%, which is why
    // the full 193,436 stands as the standard deduction.
    EXPECT_EQ(result->ratio.basisPoints(), 9983);
    EXPECT_FALSE(result->ratio.belowNinetyFivePercent());
}

TEST(ConsumptionTaxReturnTest, FromTotalsTheDeductionFollowsTheGross) {
    auto input = yearOfSales();
    // From totals, the deduction is worked from each rate's gross rather than from the rows' own
    // tax. Here that gives 193,440, against 193,436 from the rows, which were rounded down one by
    // one.
    input.purchaseTax = TaxSettings::PurchaseTax::fromTotals;
    const auto result = computeConsumptionTaxReturn(input);
    ASSERT_TRUE(result);
    // 2,200,000 × 7.8/110 = 156,000; 540,000 × 6.24/108 = 31,200; 110,000 × 7.8/110 × 80%.
    EXPECT_EQ(result->standard.deductibleTax, yen("193,440"));
}

TEST(ConsumptionTaxReturnTest, TheTaxOfficesExampleOfAnUnregisteredSupplier) {
    // ¥11,000 at 10% on 2025-05-01: 1,000 × 78/100 × 80% = ¥624, by either method.
    for (const auto method :
         {TaxSettings::PurchaseTax::perRow, TaxSettings::PurchaseTax::fromTotals}) {
        TaxReturnInput input;
        input.firstDay = input.lastDay = 20250501;
        input.purchaseTax = method;
        // The row's tax of 1,000 is exactly 10/110 of its gross, so the per-row and from-totals
        // methods meet at the same 624.
        ASSERT_TRUE(input.addPurchase(10, 80, yen("11,000"), yen("1,000")));
        const auto result = computeConsumptionTaxReturn(input);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->standard.deductibleTax, yen("624"));
    }
}

TEST(ConsumptionTaxReturnTest, TaxBaseIsRoundedDownToAThousandYenPerRate) {
    TaxReturnInput input;
    input.firstDay = 20250101;
    input.lastDay = 20251231;
    // Each rate's base is rounded down to the thousand before the two are added: 999,000 + 1,000 =
    // 1,000,000. Rounding the sum 1,001,998.16 instead would give 1,001,000.
    ASSERT_TRUE(input.addTaxableSale(5, 10, yen("1,099,999")));  // 999,999.09 without tax
    ASSERT_TRUE(input.addTaxableSale(5, 8, yen("2,159")));       // 1,999.07 without tax
    const auto result = computeConsumptionTaxReturn(input);
    ASSERT_TRUE(result);
    // 999,000 × 7.8% = 77,922; 1,000 × 6.24% = 62.4 → 62.
    EXPECT_EQ(result->standard.taxBase, yen("1,000,000"));
    EXPECT_EQ(result->standard.salesTax, yen("77,984"));
}

TEST(ConsumptionTaxReturnTest, UnderNinetyFivePercentOnlyTheTaxableShareIsDeducted) {
    struct RatioCase {
        const char* exemptSales;
        const char* deduction;
    };
    // Taxable sales without tax 950,000; purchases' national tax 39,000.
    const RatioCase cases[] = {
        {"0", "39,000"},
        {"50,000", "39,000"},   // exactly 95%
        {"50,001", "37,049"},   // 39,000 × 950,000 / 1,000,001 = 37,049.96
        {"950,000", "19,500"},  // 50%
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exemptSales);
        TaxReturnInput input;
        input.firstDay = 20250101;
        input.lastDay = 20251231;
        // With no exempt sale the ratio is 100%; each case changes only the exempt sum, and so
        // only the ratio's total, while the purchase stays the same.
        ASSERT_TRUE(input.addTaxableSale(5, 10, yen("1,045,000")));
        ASSERT_TRUE(input.addExemptSale(yen(c.exemptSales)));
        ASSERT_TRUE(input.addPurchase(10, 100, yen("550,000"), yen("50,000")));
        const auto result = computeConsumptionTaxReturn(input);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->standard.deductibleTax, yen(c.deduction));
    }
}

TEST(ConsumptionTaxReturnTest, ExportSalesCountAsTaxableInTheRatio) {
    TaxReturnInput input;
    // 110,000 at 10% adds 100,000 to the taxable side and the 900,000 export counts in full,
    // giving 1,000,000 of 1,050,000, about 95.2%, so 9523.
    ASSERT_TRUE(input.addTaxableSale(5, 10, yen("110,000")));
    ASSERT_TRUE(input.addExportSale(yen("900,000")));
    ASSERT_TRUE(input.addExemptSale(yen("50,000")));
    const auto result = computeConsumptionTaxReturn(input);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ratio.taxable, yen("1,000,000"));
    EXPECT_EQ(result->ratio.total, yen("1,050,000"));
    EXPECT_EQ(result->ratio.basisPoints(), 9523);
}

TEST(ConsumptionTaxReturnTest, ARefundIsShownToTheYen) {
    TaxReturnInput input;
    input.firstDay = 20250101;
    input.lastDay = 20251231;
    // With only a purchase, the tax base and sales tax are zero and the net tax goes negative.
    // Both the net and local tax are truncated toward zero to the yen rather than to the hundred,
    // so -9,629 and -2,715 make -12,344.
    ASSERT_TRUE(input.addPurchase(10, 100, yen("135,795"), yen("12,345")));
    const auto result = computeConsumptionTaxReturn(input);
    ASSERT_TRUE(result);
    // 12,345 × 78% = 9,629.1; 地方 9,629 × 22/78 = 2,715.9.
    EXPECT_EQ(result->standard, returnColumn("0", "0", "9,629", "-9,629", "-2,715", "-12,344"));
    // With no sales at all, the ratio reads as full rather than dividing by a zero total.
    EXPECT_EQ(result->ratio.basisPoints(), 10000);
}

TEST(ConsumptionTaxReturnTest, SimplifiedTaxWithOneBusinessTypeTakesItsRate) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {1, "351,000"}, {2, "312,000"}, {3, "273,000"},
        {4, "234,000"}, {5, "195,000"}, {6, "156,000"},
    };
    for (const auto& [type, deduction] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        TaxReturnInput input;
        // With a single type, the simplified deduction is that type's rate of the 390,000: 90% for
        // type 1, falling by ten points each type down to 40% for type 6.
        ASSERT_TRUE(input.addTaxableSale(type, 10, yen("5,500,000")));  // 消費税額 390,000
        const auto result = computeConsumptionTaxReturn(input);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->simplified.deductibleTax, yen(deduction));
    }
}

struct BusinessMixCase {
    const char* what;
    std::vector<std::pair<std::uint8_t, const char*>> salesByType;  // tax included, at 10%
    const char* deduction;
};

TEST(ConsumptionTaxReturnTest, SimplifiedTaxWithSeveralTypesTakesTheBestTheLawAllows) {
    const BusinessMixCase cases[] = {
        // 消費税額 452,400 (390,000 of type 5, 62,400 of type 2 at 8%, see yearOfSales): the
        // weighted rate; type 5 makes 83% but its rate is the lower.
        {"weighted", {}, "244,920"},
        // Type 1 makes 80%: 90% on everything (702,000) beats the weighted 82% (639,600).
        {"one type", {{1, "8,800,000"}, {5, "2,200,000"}}, "702,000"},
        // Types 1 and 2 make 76%: type 1's tax at 90%, the rest at 80% (655,200), against the
        // weighted 580,320.
        {"two types", {{1, "4,400,000"}, {2, "3,960,000"}, {6, "2,640,000"}}, "655,200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty sales list reuses yearOfSales; every other case starts from an empty input, so
        // only its own sales count.
        TaxReturnInput input = c.salesByType.empty() ? yearOfSales() : TaxReturnInput{};
        for (const auto& [type, gross] : c.salesByType) {
            ASSERT_TRUE(input.addTaxableSale(type, 10, yen(gross)));
        }
        const auto result = computeConsumptionTaxReturn(input);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->simplified.deductibleTax, yen(c.deduction));
    }
}

TEST(ConsumptionTaxReturnTest, OverFiveHundredMillionAYearTheRatioAppliesAbove95Percent) {
    struct LargeSalesCase {
        int firstDay;
        int lastDay;
        const char* deduction;
    };
    const LargeSalesCase cases[] = {
        // 280,000,000 in a year: the whole 780,000.
        {20250101, 20251231, "780,000"},
        // The same in six months is 560,000,000 a year: 780,000 × 280/282.8.
        {20250401, 20250930, "772,277"},
        // Six months and a day count as seven: 480,000,000 a year.
        {20250401, 20251001, "780,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastDay);
        TaxReturnInput input;
        input.firstDay = c.firstDay;
        input.lastDay = c.lastDay;
        // The amounts are the same in every case: 280,000,000 without tax against 2,800,000 exempt
        // is about 99%, above 95%, and 1,000,000 of purchase tax gives 780,000 at 78%. Only the
        // sales scaled to a year from the period's length decide whether the ratio still cuts the
        // deduction.
        ASSERT_TRUE(input.addTaxableSale(5, 10, yen("308,000,000")));
        ASSERT_TRUE(input.addExemptSale(yen("2,800,000")));
        ASSERT_TRUE(input.addPurchase(10, 100, yen("11,000,000"), yen("1,000,000")));
        const auto result = computeConsumptionTaxReturn(input);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ratio.belowNinetyFivePercent());
        EXPECT_EQ(result->standard.deductibleTax, yen(c.deduction));
    }
}

struct SmallBusinessCase {
    int firstDay;
    int lastDay;
    TaxSettings::Entity entity;
    SmallBusinessRule rule;
};

TEST(ConsumptionTaxReturnTest, TheSmallBusinessRuleFollowsThePeriodAndTheEntity) {
    constexpr auto kSole = TaxSettings::Entity::soleProprietor;
    constexpr auto kCompany = TaxSettings::Entity::corporation;
    const SmallBusinessCase cases[] = {
        {20230101, 20230930, kSole, SmallBusinessRule::none},
        {20230101, 20231231, kSole, SmallBusinessRule::twentyPercent},
        {20230401, 20240331, kCompany, SmallBusinessRule::twentyPercent},
        {20260101, 20261231, kSole, SmallBusinessRule::twentyPercent},
        {20260930, 20260930, kCompany, SmallBusinessRule::twentyPercent},
        {20261001, 20270930, kCompany, SmallBusinessRule::none},
        {20270101, 20271231, kSole, SmallBusinessRule::thirtyPercent},
        {20280101, 20281231, kSole, SmallBusinessRule::thirtyPercent},
        {20270101, 20271231, kCompany, SmallBusinessRule::none},
        {20290101, 20291231, kSole, SmallBusinessRule::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstDay) + "-" + std::to_string(c.lastDay));
        TaxReturnInput input;
        input.firstDay = c.firstDay;
        input.lastDay = c.lastDay;
        input.entity = c.entity;
        // The sales are the same in every case, so only the period and the entity decide the rule.
        ASSERT_TRUE(input.addTaxableSale(5, 10, yen("5,500,000")));  // 消費税額 390,000
        const auto result = computeConsumptionTaxReturn(input);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->rule, c.rule);
        // The 3割特例 deducts 70%; the 2割特例 80%, also shown when none applies.
        EXPECT_EQ(result->smallBusiness.deductibleTax,
                  yen(c.rule == SmallBusinessRule::thirtyPercent ? "273,000" : "312,000"));
    }
    EXPECT_EQ(smallBusinessRuleLabel(SmallBusinessRule::twentyPercent), "2割特例");
    EXPECT_EQ(smallBusinessRuleLabel(SmallBusinessRule::thirtyPercent), "3割特例");
    EXPECT_EQ(smallBusinessRuleLabel(SmallBusinessRule::none), "対象外");
}

TEST(ConsumptionTaxReturnTest, SumsRefuseWhatTheReturnDoesNotKnowAndNeverWrap) {
    TaxReturnInput input;
    // Business types 0 and 7, a 5% rate and a deductible share of 101 are each refused with false.
    EXPECT_FALSE(input.addTaxableSale(0, 10, yen("1")));
    EXPECT_FALSE(input.addTaxableSale(7, 10, yen("1")));
    EXPECT_FALSE(input.addTaxableSale(5, 5, yen("1")));
    EXPECT_FALSE(input.addPurchase(10, 101, yen("1"), yen("0")));
    const auto largest = CurrencyValue::fromTicks(std::numeric_limits<std::int64_t>::max());
    // The largest tick value is accepted as one sum. Adding even 1 more is refused, and the stored
    // sum stays at the largest, as the next check shows.
    EXPECT_TRUE(input.addTaxableSale(5, 10, largest));
    EXPECT_FALSE(input.addTaxableSale(5, 10, yen("1")));
    EXPECT_EQ(input.taxableSales[4][0], largest);
    // One rate at the largest sum still computes; only the second rate on top of it pushes the tax
    // base out of range.
    EXPECT_TRUE(computeConsumptionTaxReturn(input));
    // Both rates at the largest sum: 課税標準額 leaves the range and the return says so.
    EXPECT_TRUE(input.addTaxableSale(5, 8, largest));
    EXPECT_FALSE(computeConsumptionTaxReturn(input));
}

}  // namespace
}  // namespace tallyleaf
