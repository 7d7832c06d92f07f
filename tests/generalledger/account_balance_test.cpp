#include "generalledger/account_balance.h"

#include <gtest/gtest.h>

#include "ledger/conversions.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;

std::string balanceText(const LedgerDocument& document, const std::string& account,
                        const std::string& date) {
    const auto result = computeAccountBalance(document, account, *parseDateText(date));
    if (const auto* failure = std::get_if<Notice>(&result)) return "failure: " + failure->text;
    return formatAmount(std::get<CurrencyValue>(result));
}

struct InquiryCase {
    const char* account;
    const char* date;
    const char* expected;
};

class BalanceInquiryTest : public ::testing::TestWithParam<InquiryCase> {
protected:
    static LedgerDocument book() {
        return LedgerBuilder()
            .company("テスト商事")
            .account("101", "現金", "資産", "100,000")
            .account("201", "借入金", "負債", "500,000")
            .account("401", "売上", "収益", "0")
            .account("501", "消耗品費", "費用", "0")
            .account("900", "仮勘定", "その他", "7,000")
            .entry("2004/01/05", "現金", "売上", "50,000")
            .entry("2004/01/10", "消耗品費", "現金", "30,000")
            .entry("2004/02/01", "現金", "売上", "10,000")
            .entry("2004/03/01", "現金", "借入金", "200,000")
            .entry("2004/03/15", "借入金", "現金", "100,000")
            .entry("2004/03/20", "仮勘定", "現金", "1,000")
            .entry("2004/03/31", "消耗品費", "消耗品費", "5,000")
            .build();
    }
};

TEST_P(BalanceInquiryTest, StatesTheBalanceOnTheAccountsOwnSide) {
    const auto& c = GetParam();
    EXPECT_EQ(balanceText(book(), c.account, c.date), c.expected) << c.account << " " << c.date;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceInquiryTest,
    ::testing::Values(
        // Rows of the inquiry date count; later rows do not.
        InquiryCase{"現金", "2004/01/10", "120,000"}, InquiryCase{"現金", "2004/01/09", "150,000"},
        InquiryCase{"現金", "2004/02/28", "130,000"}, InquiryCase{"現金", "2003/12/31", "100,000"},
        // Dates compare as dates, not as texts.
        InquiryCase{"現金", "2004/1/10", "120,000"},
        // A credit balance is positive for liabilities and revenue.
        InquiryCase{"借入金", "2004/03/01", "700,000"},
        InquiryCase{"借入金", "2004/03/31", "600,000"}, InquiryCase{"売上", "2004/12/31", "60,000"},
        // Expenses rise with debits; the same account on both sides changes nothing.
        InquiryCase{"消耗品費", "2004/12/31", "30,000"},
        // Rows never move an account of an unknown class.
        InquiryCase{"仮勘定", "2004/12/31", "7,000"}));

TEST(BalanceInquiryEdgeTest, NegativeBalanceAndEmptyJournal) {
    const auto document = LedgerBuilder()
                              .account("101", "現金", "資産", "10,000")
                              .account("501", "交際費", "費用", "0")
                              .entry("2004/04/01", "交際費", "現金", "30,000")
                              .build();
    EXPECT_EQ(balanceText(document, "現金", "2004/04/01"), "-20,000");
    EXPECT_EQ(balanceText(LedgerBuilder().account("101", "現金", "資産", "0").build(), "現金",
                          "2004/04/01"),
              "0");
}

// A damaged file may hold values that do not convert: the inquiry names them instead of
// answering with a wrong figure.
TEST(BalanceInquiryEdgeTest, ReportsDataThatDoesNotConvert) {
    auto document = LedgerBuilder()
                        .account("101", "現金", "資産", "abc")
                        .account("102", "預金", "資産", "0")
                        .account("401", "売上", "収益", "0")
                        .build();
    EXPECT_NE(balanceText(document, "現金", "2004/04/01").find("「abc」"), std::string::npos);

    document.addJournalRow(
        JournalRow{"2004/04/01", "預金", "1,2x", "売上", "1,2x", "", "20040401102"});
    EXPECT_NE(balanceText(document, "預金", "2004/04/01").find("「1,2x」"), std::string::npos);

    // A bad date on a row that names the account is reported; on another row it is irrelevant.
    auto dated = LedgerBuilder()
                     .account("101", "現金", "資産", "0")
                     .account("401", "売上", "収益", "0")
                     .account("402", "雑収入", "収益", "0")
                     .entry("2004/04/01", "現金", "売上", "500")
                     .build();
    dated.addJournalRow(JournalRow{"2004/13/01", "現金", "1", "雑収入", "1", "", "20041301"});
    EXPECT_EQ(balanceText(dated, "売上", "2004/12/31"), "500");
    EXPECT_NE(balanceText(dated, "雑収入", "2004/12/31").find("日付"), std::string::npos);
}

TEST(BalanceInquiryEdgeTest, ReportsASumBeyondTheRange) {
    const auto document = LedgerBuilder()
                              .account("101", "現金", "資産", "922,337,203,685,000")
                              .account("401", "売上", "収益", "0")
                              .entry("2004/04/01", "現金", "売上", "1,000")
                              .build();
    EXPECT_NE(balanceText(document, "現金", "2004/04/01").find("範囲"), std::string::npos);
}

}  // namespace
}  // namespace tallyleaf
