#include "tests/support/ledger_builder.h"

#include <stdexcept>

#include "ledger/conversions.h"

namespace tallyleaf::testing {

LedgerBuilder& LedgerBuilder::company(std::string name, std::string closingPeriod,
                                      std::string fiscalYear) {
    document_.company = {std::move(name), std::move(closingPeriod), std::move(fiscalYear)};
    return *this;
}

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
    auto key = makeCodeDateKey(date, document_.findAccountByName(debitAccount));
    auto stored = formatDate(date, DatePattern::slashed);
    if (!key || !stored) throw std::invalid_argument("not a date: " + date);
    document_.addJournalRow(JournalRow{*stored, std::move(debitAccount), amount,
                                       std::move(creditAccount), amount, std::move(description),
                                       *key});
    return *this;
}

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

}  // namespace tallyleaf::testing
