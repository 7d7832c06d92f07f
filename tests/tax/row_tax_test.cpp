#include "tax/row_tax.h"

#include <gtest/gtest.h>

#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

using Rounding = TaxSettings::Rounding;

CurrencyValue rowAmount(const char* text) { return parseAmount(text).value; }

struct TaxInGrossCase {
    const char* gross;
    int rate;
    const char* down;
    const char* halfUp;
    const char* up;
};

TEST(RowTaxTest, TaxInAGrossAmountIsRoundedToTheYenAsTheLedgerSays) {
    const TaxInGrossCase cases[] = {
        // The tax office's example: a ¥1,100 sale at 10% carries ¥100.
        {"1100", 10, "100", "100", "100"},
        {"1080", 8, "80", "80", "80"},
        {"1000", 10, "90", "91", "91"},  // 90.909…
        {"1049", 10, "95", "95", "96"},  // 95.36…
        {"1000", 8, "74", "74", "75"},   // 74.07…
        {"5.5", 10, "0", "1", "1"},      // exactly half a yen
        {"13.5", 8, "1", "1", "1"},      // exactly one yen
        {"1", 10, "0", "0", "1"},
        // A negative amount is rounded by its size and keeps its sign.
        {"-1000", 10, "-90", "-91", "-91"},
        {"-5.5", 10, "0", "-1", "-1"},
        {"0", 10, "0", "0", "0"},
        {"1100", 0, "0", "0", "0"},
        // The largest amounts do not wrap.
        {"900,000,000,000,000", 10, "81,818,181,818,181", "81,818,181,818,182",
         "81,818,181,818,182"},
        {"-900,000,000,000,000", 8, "-66,666,666,666,666", "-66,666,666,666,667",
         "-66,666,666,666,667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " at " + std::to_string(c.rate));
        EXPECT_EQ(taxInGross(rowAmount(c.gross), c.rate, Rounding::down), rowAmount(c.down));
        EXPECT_EQ(taxInGross(rowAmount(c.gross), c.rate, Rounding::halfUp), rowAmount(c.halfUp));
        EXPECT_EQ(taxInGross(rowAmount(c.gross), c.rate, Rounding::up), rowAmount(c.up));
    }
}

TEST(RowTaxTest, SplitForTaxExcludedBookkeepingKeepsTheGrossWhole) {
    EXPECT_EQ(splitGross(rowAmount("11000"), 10, Rounding::down),
              (GrossSplit{rowAmount("10000"), rowAmount("1000")}));
    EXPECT_EQ(splitGross(rowAmount("1049"), 10, Rounding::up),
              (GrossSplit{rowAmount("953"), rowAmount("96")}));
    EXPECT_EQ(splitGross(rowAmount("-1000"), 8, Rounding::down),
              (GrossSplit{rowAmount("-926"), rowAmount("-74")}));
    // A fraction in the gross stays with the net; the tax is whole yen.
    EXPECT_EQ(splitGross(rowAmount("1100.5"), 10, Rounding::down),
              (GrossSplit{rowAmount("1000.5"), rowAmount("100")}));
    EXPECT_EQ(splitGross(rowAmount("500"), 0, Rounding::down),
              (GrossSplit{rowAmount("500"), rowAmount("0")}));
}

}  // namespace
}  // namespace tallyleaf
