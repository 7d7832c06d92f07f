/*
 * Builds test ledgers through a chain of calls, each changing one LedgerDocument and returning the
 * builder, until build() hands out a copy. Entries are keyed against the chart as it stands when
 * they are added, so accounts should be declared before the entries that use them. The two fixed
 * ledgers at the end are built this way.
 */
#include "tests/support/ledger_builder.h"

#include <stdexcept>

#include "ledger/conversions.h"

namespace tallyleaf::testing {

LedgerBuilder& LedgerBuilder::company(std::string name, std::string closingPeriod,
                                      std::string fiscalYear) {
    document_.company = {std::move(name), std::move(closingPeriod), std::move(fiscalYear)};
    return *this;
}

// The parameter order differs from AccountRow's, where the opening balance comes last; the chart
// is copied, extended and replaced as a whole on each call.
LedgerBuilder& LedgerBuilder::account(std::string code, std::string name, std::string class1,
                                      std::string openingBalance, std::string class2,
                                      std::string class3) {
    auto accounts = document_.accounts();
    accounts.push_back({std::move(code), std::move(name), std::move(class1), std::move(class2),
                        std::move(class3), std::move(openingBalance)});
    document_.replaceChart(std::move(accounts));
    return *this;
}

LedgerBuilder& LedgerBuilder::entry(std::string date, std::string debitAccount,
                                    std::string creditAccount, std::string amount,
                                    std::string description) {
    // A plain entry is a coded entry with TaxCode::none.
    return codedEntry(std::move(date), std::move(debitAccount), std::move(creditAccount),
                      std::move(amount), TaxCode::none, std::move(description));
}

LedgerBuilder& LedgerBuilder::codedEntry(std::string date, std::string debitAccount,
                                         std::string creditAccount, std::string amount,
                                         TaxCode code, std::string description) {
    // The key depends on the debit account found in the chart so far. The date stays unmoved here
    // because the error message below still needs it.
    auto key = makeCodeDateKey(date, document_.findAccountByName(debitAccount));
    auto stored = formatDate(date, DatePattern::slashed);
    // Either failure rejects the row, so a bad date throws before anything is added to the
    // journal.
    if (!key || !stored) throw std::invalid_argument("not a date: " + date);
    // The amount is copied to both the debit and the credit side, which is why it is not moved.
    JournalRow row{*stored, std::move(debitAccount), amount, std::move(creditAccount),
                   amount,  std::move(description),  *key};
    row.attributes.taxCode = code;
    document_.addJournalRow(row);
    return *this;
}

// Traced through the entries, 現金 goes from 100,000 to 100,000 + 50,000 - 30,000 + 10,000 =
// 130,000.
LedgerDocument workedExampleLedger() {
    return LedgerBuilder()
        .company("テスト商事")
        .account("100", "現金", "資産", "100,000", "流動資産")
        .account("110", "売掛金", "資産", "0", "流動資産")
        .account("400", "売上高", "収益", "0", "売上高")
        .account("500", "仕入", "費用", "0", "売上原価")
        .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
        .entry("2004/04/20", "仕入", "現金", "30,000", "商品購入")
        .entry("2004/05/10", "現金", "売掛金", "10,000", "代金回収")
        .build();
}

// Traced through the rows, 現金 ends at 506,330 (500,000 + 1,100 + 54,000 - 11,000 - 22,000 - 10,800
// + 30 - 100,000 - 5,000 + 100,000), and 売掛金 at 330,000 + 50,000 - 100,000 = 280,000. The final
// row uses entry, so it carries TaxCode::none.
LedgerDocument consumptionTaxLedger() {
    return LedgerBuilder()
        .company("みどり雑貨店", "12月期末", "2025年度")
        .account("100", "現金", "資産", "500,000", "流動資産")
        .account("110", "売掛金", "資産", "0", "流動資産")
        .account("400", "売上高", "収益", "0", "売上高")
        .account("410", "輸出売上", "収益", "0", "売上高")
        .account("420", "受取利息", "収益", "0", "営業外収益")
        .account("500", "仕入高", "費用", "0", "売上原価")
        .account("600", "給料手当", "費用", "0", "販売費および一般管理費")
        .account("610", "保険料", "費用", "0", "販売費および一般管理費")
        .codedEntry("2025/04/01", "現金", "売上高", "1,100", TaxCode::taxableSales10, "店頭売上")
        .codedEntry("2025/04/15", "現金", "売上高", "54,000", TaxCode::taxableSales8Reduced,
                    "食品売上")
        .codedEntry("2025/05/01", "仕入高", "現金", "11,000",
                    TaxCode::taxablePurchase10Transitional, "免税事業者から仕入")
        .codedEntry("2025/05/10", "仕入高", "現金", "22,000", TaxCode::taxablePurchase10,
                    "商品仕入")
        .codedEntry("2025/05/12", "仕入高", "現金", "10,800", TaxCode::taxablePurchase8Reduced,
                    "食品仕入")
        .codedEntry("2025/05/20", "現金", "受取利息", "30", TaxCode::exemptSales, "預金利息")
        .codedEntry("2025/06/01", "給料手当", "現金", "100,000", TaxCode::outOfScope, "6月分給料")
        .codedEntry("2025/06/05", "売掛金", "売上高", "330,000", TaxCode::taxableSales10, "掛売上")
        .codedEntry("2025/06/10", "売掛金", "輸出売上", "50,000", TaxCode::exportSales, "輸出")
        .codedEntry("2025/06/20", "保険料", "現金", "5,000", TaxCode::exemptPurchase, "火災保険")
        .entry("2025/06/30", "現金", "売掛金", "100,000", "売掛金回収")
        .build();
}

}  // namespace tallyleaf::testing
