/*
 * Checks summarizeTax, which reads a ledger's journal rows by their tax codes into one line per
 * code. Each line holds a row count, gross, net and tax, and the summary also fills the
 * TaxReturnInput that computeConsumptionTaxReturn takes. Each test builds a small chart with
 * shopLedger, books rows through bookTaxed and the attribute helpers, and reads the result through
 * summaryOf, which turns a Notice into a test failure. Rounding, the bookkeeping method, account
 * business types and the company name all come from the ledger, so tests set them before
 * summarising.
 */
#include "tax/tax_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "ledger/conversions.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

CurrencyValue summaryYen(const char* text) { return parseAmount(text).value; }

LedgerDocument shopLedger(const char* companyName = "山田商店") {
    return testing::LedgerBuilder()
        .company(companyName)
        .account("100", "現金", "資産")
        .account("110", "売掛金", "資産")
        .account("150", "仮払消費税", "資産")
        .account("250", "仮受消費税", "負債")
        .account("400", "売上高", "収益")
        .account("410", "受取利息", "収益")
        .account("420", "輸出売上", "収益")
        .account("500", "仕入高", "費用")
        .account("600", "給料手当", "費用")
        .build();
}

// Books one row with the same amount on both sides and a key made from the date and the debit
// account. ASSERT_TRUE returns from this helper alone, so a test whose key fails goes on without
// the row.
void bookTaxed(LedgerDocument& document, const char* date, const char* debit, const char* credit,
               const char* amount, RowAttributes attributes) {
    const auto key = makeCodeDateKey(date, document.findAccountByName(debit));
    ASSERT_TRUE(key);
    document.addJournalRow(
        JournalRow{date, debit, amount, credit, amount, "", *key, std::move(attributes)});
}

RowAttributes coded(TaxCode code) {
    RowAttributes attributes;
    attributes.taxCode = code;
    return attributes;
}

// taxLink pairs a row with the tax row that carries the same number; under tax-excluded
// bookkeeping the tax row's amount is counted with its row.
RowAttributes linked(TaxCode code, std::uint32_t link) {
    RowAttributes attributes = coded(code);
    attributes.taxLink = link;
    return attributes;
}

// A tax row carries no code of its own and is counted only through its link.
RowAttributes taxRowOf(std::uint32_t link) {
    RowAttributes attributes;
    attributes.taxLink = link;
    attributes.isTaxRow = true;
    return attributes;
}

const TaxCodeLine& lineOf(const TaxSummary& summary, TaxCode code) {
    // The lines stand in code order, the code with value 1 first, hence the minus one; at() throws
    // for a value outside the list.
    return summary.lines.at(static_cast<std::size_t>(code) - 1);
}

TaxSummary summaryOf(const LedgerDocument& document, std::optional<int> firstDay = std::nullopt,
                     std::optional<int> lastDay = std::nullopt) {
    auto result = summarizeTax(document, firstDay, lastDay);
    if (const auto* notice = std::get_if<Notice>(&result)) {
        ADD_FAILURE() << notice->text;
        // An empty summary lets the test go on, so the later checks fail too instead of the test
        // stopping.
        return {};
    }
    return std::get<TaxSummary>(std::move(result));
}

void expectLine(const TaxCodeLine& line, std::size_t rows, const char* gross, const char* net,
                const char* tax) {
    SCOPED_TRACE(std::string(taxCodeLabel(line.code)));
    EXPECT_EQ(line.rows, rows);
    EXPECT_EQ(line.gross, summaryYen(gross));
    EXPECT_EQ(line.net, summaryYen(net));
    EXPECT_EQ(line.tax, summaryYen(tax));
}

TEST(TaxSummaryTest, TaxIncludedRowsCarryTheTaxOfTheirGross) {
    auto document = shopLedger();
    bookTaxed(document, "2025/04/01", "現金", "売上高", "1,100", coded(TaxCode::taxableSales10));
    bookTaxed(document, "2025/04/02", "現金", "売上高", "1,000", coded(TaxCode::taxableSales10));
    bookTaxed(document, "2025/05/01", "仕入高", "現金", "11,000",
              coded(TaxCode::taxablePurchase10Transitional));
    bookTaxed(document, "2025/05/02", "現金", "受取利息", "30", coded(TaxCode::exemptSales));
    bookTaxed(document, "2025/05/25", "給料手当", "現金", "200,000", coded(TaxCode::outOfScope));
    bookTaxed(document, "2025/05/26", "現金", "売掛金", "5,000", {});
    const auto summary = summaryOf(document);
    // All ten lines are there whether or not a code has rows; an unused code shows zeros, like the
    // 10% purchase line below.
    ASSERT_EQ(summary.lines.size(), 10u);
    // 1,000 carries 90.9…, rounded down.
    expectLine(lineOf(summary, TaxCode::taxableSales10), 2, "2,100", "1,910", "190");
    expectLine(lineOf(summary, TaxCode::taxablePurchase10Transitional), 1, "11,000", "10,000",
               "1,000");
    expectLine(lineOf(summary, TaxCode::exemptSales), 1, "30", "30", "0");
    expectLine(lineOf(summary, TaxCode::outOfScope), 1, "200,000", "200,000", "0");
    expectLine(lineOf(summary, TaxCode::taxablePurchase10), 0, "0", "0", "0");

    const auto& input = summary.returnInput;
    EXPECT_EQ(input.taxableSales[4][0], summaryYen("2,100"));
    EXPECT_EQ(input.exemptSales, summaryYen("30"));
    EXPECT_EQ(input.firstDay, 20250401);
    // Without a range, the period runs from the first row to the last row, and the last row here
    // is the one with no tax code.
    EXPECT_EQ(input.lastDay, 20250526);
    // 山田商店 carries no corporate mark, so the entity falls to sole proprietor.
    EXPECT_EQ(input.entity, TaxSettings::Entity::soleProprietor);
    // The tax office's example: 1,000 × 78/100 × 80% = 624.
    const auto taxReturn = computeConsumptionTaxReturn(input);
    ASSERT_TRUE(taxReturn);
    EXPECT_EQ(taxReturn->standard.deductibleTax, summaryYen("624"));
}

TEST(TaxSummaryTest, TheLedgersRoundingDecidesARowsTax) {
    auto document = shopLedger();
    document.company.tax.rounding = TaxSettings::Rounding::halfUp;
    bookTaxed(document, "2025/04/02", "現金", "売上高", "1,000", coded(TaxCode::taxableSales10));
    // Half up, 1,000's 90.909… becomes 91, which leaves a net of 909.
    expectLine(lineOf(summaryOf(document), TaxCode::taxableSales10), 1, "1,000", "909", "91");
}

TEST(TaxSummaryTest, TaxExcludedRowsAddTheirTaxRow) {
    auto document = shopLedger("株式会社山田商店");
    document.company.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
    // The tax row may stand before or after its row.
    bookTaxed(document, "2025/06/01", "仕入高", "現金", "10,000",
              linked(TaxCode::taxablePurchase10, 7));
    bookTaxed(document, "2025/06/01", "仮払消費税", "現金", "1,000", taxRowOf(7));
    bookTaxed(document, "2025/06/02", "売掛金", "仮受消費税", "80", taxRowOf(8));
    bookTaxed(document, "2025/06/02", "売掛金", "売上高", "1,000",
              linked(TaxCode::taxableSales8Reduced, 8));
    const auto summary = summaryOf(document);
    // The gross is the row plus its linked tax row: 10,000 + 1,000, with the tax taken from the
    // tax row.
    expectLine(lineOf(summary, TaxCode::taxablePurchase10), 1, "11,000", "10,000", "1,000");
    expectLine(lineOf(summary, TaxCode::taxableSales8Reduced), 1, "1,080", "1,000", "80");
    // The entity comes from the 株式会社 in the company name, as no entity was chosen.
    EXPECT_EQ(summary.returnInput.entity, TaxSettings::Entity::corporation);
    ASSERT_EQ(summary.returnInput.purchases.size(), 1u);
    EXPECT_EQ(summary.returnInput.purchases[0].tax, summaryYen("1,000"));
}

TEST(TaxSummaryTest, TheRangeTakesItsRowsAndNamesThePeriod) {
    auto document = shopLedger();
    bookTaxed(document, "2025/03/31", "現金", "売上高", "1,100", coded(TaxCode::taxableSales10));
    bookTaxed(document, "2025/04/01", "現金", "売上高", "2,200", coded(TaxCode::taxableSales10));
    bookTaxed(document, "2026/03/31", "現金", "売上高", "3,300", coded(TaxCode::taxableSales10));
    bookTaxed(document, "2026/04/01", "現金", "売上高", "4,400", coded(TaxCode::taxableSales10));
    // Both ends of the range are inclusive, so the 2025/04/01 and 2026/03/31 rows count and the
    // days on either side do not: 2,200 + 3,300.
    const auto summary = summaryOf(document, 20250401, 20260331);
    expectLine(lineOf(summary, TaxCode::taxableSales10), 2, "5,500", "5,000", "500");
    EXPECT_EQ(summary.returnInput.firstDay, 20250401);
    EXPECT_EQ(summary.returnInput.lastDay, 20260331);

    // A row placed out of date order (an old file may hold one) ends nothing early.
    auto late = document.journal()[3].toRow();
    // A copy of the 2026/04/01 row, outside the range, goes to the front, so the rows in range
    // must still be found behind it.
    document.insertJournalRowAt(0, late);
    ASSERT_FALSE(document.journal().datesAscend());
    expectLine(lineOf(summaryOf(document, 20250401, 20260331), TaxCode::taxableSales10), 2, "5,500",
               "5,000", "500");
}

TEST(TaxSummaryTest, SalesCountUnderTheirAccountsBusinessType) {
    auto document = shopLedger();
    document.company.tax.defaultBusinessType = 2;
    auto accounts = document.accounts();
    for (auto& account : accounts) {
        if (account.name == "輸出売上") account.attributes.businessType = 1;
    }
    // The changed copy of the chart takes effect only once replaceChart writes it back into the
    // document.
    document.replaceChart(accounts);
    bookTaxed(document, "2025/04/01", "現金", "売上高", "1,100", coded(TaxCode::taxableSales10));
    bookTaxed(document, "2025/04/02", "現金", "輸出売上", "2,200", coded(TaxCode::taxableSales10));
    const auto input = summaryOf(document).returnInput;
    EXPECT_EQ(input.taxableSales[0][0], summaryYen("2,200"));
    // The first index is the business type minus one. 売上高 has no type of its own, so it takes the
    // ledger's default 2, while 輸出売上 takes its own 1.
    EXPECT_EQ(input.taxableSales[1][0], summaryYen("1,100"));
}

TEST(TaxSummaryTest, AnAmountThatDoesNotConvertIsNamedNotCounted) {
    auto document = shopLedger();
    // Without a code nobody reads it.
    bookTaxed(document, "2025/04/01", "現金", "売掛金", "abc", {});
    // The unreadable amount sits on a row with no tax code, so the summary still succeeds.
    auto clean = summarizeTax(document, std::nullopt, std::nullopt);
    EXPECT_TRUE(std::holds_alternative<TaxSummary>(clean));
    bookTaxed(document, "2025/04/02", "現金", "売上高", "１２円", coded(TaxCode::taxableSales10));
    const auto result = summarizeTax(document, std::nullopt, std::nullopt);
    const auto* notice = std::get_if<Notice>(&result);
    ASSERT_TRUE(notice);
    // The notice names the row by its place in the journal, here the second, and quotes the amount
    // as typed.
    EXPECT_NE(notice->text.find("2 行目"), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find("１２円"), std::string::npos) << notice->text;
}

}  // namespace
}  // namespace tallyleaf
