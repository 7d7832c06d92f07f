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
    document_.addJournalRow({*stored, std::move(debitAccount), amount, std::move(creditAccount),
                             amount, std::move(description), *key});
    return *this;
}

}  // namespace tallyleaf::testing
