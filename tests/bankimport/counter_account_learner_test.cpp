/*
 * Checks the learner that proposes a counter account, a party and a tax code for a statement line.
 * It compares the line's description with past journal rows booked against the same account and
 * moving money the same way. Descriptions still match when only digits, blanks or character width
 * differ. A description booked against several accounts needs a clear majority. Several similar
 * rows can teach an unseen member of their family. Tax rows and rows against suspense accounts
 * teach nothing. Helpers build a chart, book rows from whole yen, and make one-line money-out and
 * money-in lines.
 */
#include "bankimport/counter_account_learner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/conversions.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::bankimport {
namespace counter_account_learner_test {

LedgerDocument learnerChart() {
    // This builds the chart alone with no journal rows. A learner built on it has nothing to learn
    // from, which the second test checks.
    return testing::LedgerBuilder()
        .company("ササキ商店", "12月期末", "2025年度")
        .account("101", "現金", "資産")
        .account("111", "普通預金", "資産", "3,000,000")
        .account("131", "売掛金", "資産")
        .account("141", "仮払金", "資産")
        .account("181", "仮払消費税", "資産")
        .account("191", "事業主貸", "資産")
        .account("195", "工具器具備品", "資産")
        .account("211", "未払金", "負債")
        .account("221", "仮受金", "負債")
        .account("311", "事業主借", "資本")
        .account("411", "売上高", "収益")
        .account("611", "地代家賃", "費用")
        .account("612", "通信費", "費用")
        .account("613", "水道光熱費", "費用")
        .account("614", "消耗品費", "費用")
        .account("615", "旅費交通費", "費用")
        .account("616", "雑費", "費用")
        .build();
}

struct Booking {
    std::string date;
    std::string debit;
    std::string credit;
    std::int64_t yen = 0;
    std::string description;
    std::string party;
    TaxCode taxCode = TaxCode::none;
    bool isTaxRow = false;
};

void book(LedgerDocument& document, const std::vector<Booking>& bookings) {
    for (const auto& b : bookings) {
        JournalRow row{b.date,
                       b.debit,
                       "",
                       b.credit,
                       "",
                       b.description,
                       *makeCodeDateKey(b.date, document.findAccountByName(b.debit))};
        // Both amounts are formatted from whole yen. fromUnits and makeCodeDateKey are
        // dereferenced, so each booking needs a valid amount, a parseable date and a charted debit
        // account.
        row.debitAmount = row.creditAmount = formatAmount(*CurrencyValue::fromUnits(b.yen));
        row.attributes.party = b.party;
        row.attributes.taxCode = b.taxCode;
        row.attributes.isTaxRow = b.isTaxRow;
        document.addJournalRow(row);
    }
}

// Two months of a shop's bank account, and a little of its cash.
LedgerDocument bookedBank() {
    LedgerDocument document = learnerChart();
    // The rent text is booked twice to one account. The same transfer text appears once as money
    // out to 事業主貸 and once as money in from 事業主借, which the money-out-and-in test keeps apart.
    book(document,
         {
             {"2025/10/27", "地代家賃", "普通預金", 132000, "振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ",
              "株式会社青葉不動産", TaxCode::taxablePurchase10},
             {"2025/11/27", "地代家賃", "普通預金", 132000, "振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ",
              "株式会社青葉不動産", TaxCode::taxablePurchase10},
             {"2025/11/26", "通信費", "普通預金", 7800, "ﾃﾞﾝﾜﾘﾖｳ 11ｶﾞﾂﾌﾞﾝ", "ひかり通信株式会社",
              TaxCode::taxablePurchase10},
             {"2025/11/23", "水道光熱費", "普通預金", 18200, "ﾃﾞﾝｷﾘﾖｳ ｱｵｿﾞﾗﾃﾞﾝﾘﾖｸ"},
             {"2025/11/30", "普通預金", "売掛金", 420000, "振込 ｶ)ｻﾄｳｼﾖｳｼﾞ", "株式会社佐藤商事"},
             {"2025/11/25", "普通預金", "売掛金", 310000, "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", "株式会社山田商事"},
             {"2025/11/10", "現金", "普通預金", 50000, "ATM ｼﾊﾗｲ 1234"},
             {"2025/11/28", "事業主貸", "普通預金", 250000, "振込 ｻｻｷ ｹﾝｼﾞ"},
             {"2025/11/15", "普通預金", "事業主借", 100000, "振込 ｻｻｷ ｹﾝｼﾞ"},
             // Only the bank's rows teach the bank's lines.
             {"2025/11/12", "消耗品費", "現金", 2980, "ｱｽｸﾙ"},
         });
    return document;
}

// The line number, date and empty balance are fixed. Only the description and the amount vary.
StatementLine out(std::string description, std::int64_t yen = 1000) {
    return {1, "2025/12/20", std::move(description), "", yen, 0, std::nullopt, ""};
}
StatementLine in(std::string description, std::int64_t yen = 1000) {
    return {1, "2025/12/20", std::move(description), "", 0, yen, std::nullopt, ""};
}

// The optional proposal is collapsed to its counter account, so expectations are plain strings.
std::string proposedCounter(const CounterAccountLearner& learner, const StatementLine& line) {
    const auto proposal = learner.propose(line);
    return proposal ? proposal->counterAccount : "(none)";
}

struct ProposalCase {
    StatementLine line;
    std::string_view counter;  // "(none)" when nothing is proposed
};

TEST(CounterAccountLearnerTest, TheSamePayeeIsKnownWhateverItsDigitsBlanksAndWidth) {
    const LedgerDocument document = bookedBank();
    const CounterAccountLearner learner(document, "普通預金");
    // The cases cover a different month figure, full-width katakana with an ideographic blank
    // against a half-width booking, a blank added or moved inside the name, and a different ATM
    // number. Each still finds its booked row.
    const ProposalCase cases[] = {
        {out("ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ"), "通信費"},
        {out("デンワリヨウ　１２ガツブン"), "通信費"},
        {out("ﾃﾞﾝｷﾘﾖｳ ｱｵｿﾞﾗﾃﾞﾝﾘﾖｸ"), "水道光熱費"},
        {in("振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ"), "売掛金"},  // no blank the bank puts where it was booked
        {in("振込ｶ)ﾔﾏﾀﾞ ｼﾖｳｼﾞ"), "売掛金"},
        {out("ATM ｼﾊﾗｲ 9876", 30000), "現金"},
        {out("振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ", 132000), "地代家賃"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proposedCounter(learner, c.line), c.counter) << c.line.description;
    }
}

TEST(CounterAccountLearnerTest, WhatNoRowOfTheAccountResemblesGetsNothing) {
    const LedgerDocument document = bookedBank();
    const CounterAccountLearner learner(document, "普通預金");
    // Nothing is proposed for an unseen text, for a text booked only against 現金, for a text that
    // is all date figures, or for an empty description.
    const ProposalCase cases[] = {
        {out("ﾎﾟｷﾞｴﾄﾊﾟｼﾖｳﾃﾝ"), "(none)"},
        {out("ｱｽｸﾙ"), "(none)"},        // learned on 現金, not on the bank
        {out("2025/12/01"), "(none)"},  // nothing left once figures and dates go
        {out(""), "(none)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proposedCounter(learner, c.line), c.counter) << c.line.description;
    }
    // An account with no rows gives nothing, even one named like a booked account plus a
    // full-width digit. So does a ledger with no journal rows.
    EXPECT_FALSE(CounterAccountLearner(document, "普通預金２").propose(out("ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ")));
    EXPECT_FALSE(CounterAccountLearner(learnerChart(), "普通預金").propose(out("ﾃﾞﾝﾜﾘﾖｳ")));
}

TEST(CounterAccountLearnerTest, MoneyOutAndMoneyInAreLearnedApart) {
    const LedgerDocument document = bookedBank();
    const CounterAccountLearner learner(document, "普通預金");
    // Money out is compared only with rows crediting 普通預金, and money in only with rows debiting
    // it.
    const ProposalCase cases[] = {
        {out("振込 ｻｻｷ ｹﾝｼﾞ"), "事業主貸"},
        {in("振込 ｻｻｷ ｹﾝｼﾞ"), "事業主借"},
        {in("ﾃﾞﾝﾜﾘﾖｳ 12ｶﾞﾂﾌﾞﾝ"), "(none)"},  // a refund was never booked
        {out("振込 ｶ)ｻﾄｳｼﾖｳｼﾞ"), "(none)"},  // the customer only ever paid in
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proposedCounter(learner, c.line), c.counter)
            << c.line.description << (c.line.moneyOut() ? " out" : " in");
    }
}

TEST(CounterAccountLearnerTest, ACardsChargesAreMoneyOutAndItsRefundsMoneyIn) {
    LedgerDocument document = learnerChart();
    book(document, {
                       {"2025/11/03", "消耗品費", "未払金", 3980, "AMAZON.CO.JP"},
                       {"2025/11/09", "消耗品費", "未払金", 1280, "AMAZON.CO.JP"},
                       {"2025/11/20", "未払金", "消耗品費", 1280, "AMAZON.CO.JP"},
                       {"2025/11/21", "旅費交通費", "未払金", 3000, "JR東日本 ﾓﾊﾞｲﾙSuica"},
                   });
    const CounterAccountLearner learner(document, "未払金");
    // The refund row debits 未払金 against 消耗品費, so money in learns 消耗品費. The travel text was only
    // ever charged, so money in finds nothing for it.
    EXPECT_EQ(proposedCounter(learner, out("AMAZON.CO.JP")), "消耗品費");
    EXPECT_EQ(proposedCounter(learner, in("AMAZON.CO.JP")), "消耗品費");
    EXPECT_EQ(proposedCounter(learner, out("JR東日本 ﾓﾊﾞｲﾙSuica")), "旅費交通費");
    EXPECT_EQ(proposedCounter(learner, in("JR東日本 ﾓﾊﾞｲﾙSuica")), "(none)");
}

TEST(CounterAccountLearnerTest, PartyAndTaxCodeAreThoseMostRowsOfTheWinningAccountHad) {
    LedgerDocument document = bookedBank();
    // 地代家賃 ends with four rows for the rent text, three with party and tax code and one bare,
    // against one 雑費 row. 地代家賃 wins, and its party and tax code come from the majority of its own
    // rows, so the 雑費 row's party does not count.
    book(document, {
                       // An older row without them, and one booked elsewhere with another party.
                       {"2025/09/27", "地代家賃", "普通預金", 132000, "振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ"},
                       {"2025/12/27", "地代家賃", "普通預金", 132000, "振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ",
                        "株式会社青葉不動産", TaxCode::taxablePurchase10},
                       {"2025/12/01", "雑費", "普通預金", 5000, "振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ", "青葉管理組合",
                        TaxCode::outOfScope},
                   });
    const auto proposal =
        CounterAccountLearner(document, "普通預金").propose(out("振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ"));
    ASSERT_TRUE(proposal);
    EXPECT_EQ(proposal->counterAccount, "地代家賃");
    EXPECT_EQ(proposal->party, "株式会社青葉不動産");
    EXPECT_EQ(proposal->taxCode, TaxCode::taxablePurchase10);

    const auto customer =
        CounterAccountLearner(document, "普通預金").propose(in("振込 ｶ)ｻﾄｳｼﾖｳｼﾞ"));
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->party, "株式会社佐藤商事");
    // The single customer row had a party but no tax code, so the proposal carries none.
    EXPECT_EQ(customer->taxCode, TaxCode::none);
}

TEST(CounterAccountLearnerTest, RowsThatBookedTheSameTextAgainstSeveralAccountsNeedAClearMajority) {
    LedgerDocument split = learnerChart();
    LedgerDocument mostly = learnerChart();
    // split books i = 1, 3, 5 to 消耗品費 and i = 2, 4 plus 11/09 to 工具器具備品: three against three, so
    // nothing is proposed. mostly books 1–4 to 消耗品費 and 5 elsewhere: four to one, so it proposes
    // 消耗品費. The date is built by appending one digit, which holds only for i up to 9.
    for (int i = 1; i <= 5; ++i) {
        const std::string date = "2025/11/0" + std::to_string(i);
        book(split, {{date, i % 2 ? "消耗品費" : "工具器具備品", "未払金", 3980, "AMAZON.CO.JP"}});
        book(mostly, {{date, i < 5 ? "消耗品費" : "工具器具備品", "未払金", 3980, "AMAZON.CO.JP"}});
    }
    book(split, {{"2025/11/09", "工具器具備品", "未払金", 3980, "AMAZON.CO.JP"}});
    EXPECT_FALSE(CounterAccountLearner(split, "未払金").propose(out("AMAZON.CO.JP")));
    EXPECT_EQ(proposedCounter(CounterAccountLearner(mostly, "未払金"), out("AMAZON.CO.JP")),
              "消耗品費");
}

TEST(CounterAccountLearnerTest, AFamilyOfPayeesTeachesItsNewMemberWhereOneLookalikeDoesNot) {
    LedgerDocument stations = learnerChart();
    // Three rows share an opening word and closing letters and differ only in the middle. All are
    // booked to 旅費交通費, which teaches a fourth name never booked.
    book(stations, {
                       {"2025/11/03", "旅費交通費", "未払金", 5200, "ENEOS ｼﾝｼﾞﾕｸSS"},
                       {"2025/11/13", "旅費交通費", "未払金", 4800, "ENEOS ｶﾏﾀSS"},
                       {"2025/11/23", "旅費交通費", "未払金", 6100, "ENEOS ｺｳﾎｸSS"},
                       {"2025/11/24", "消耗品費", "未払金", 980, "ｾﾌﾞﾝｲﾚﾌﾞﾝ ｼﾌﾞﾔﾐﾅﾐﾃﾝ"},
                       {"2025/11/25", "消耗品費", "未払金", 3980, "AMAZON.CO.JP"},
                   });
    EXPECT_EQ(proposedCounter(CounterAccountLearner(stations, "未払金"), out("ENEOS ﾖﾂﾔSS")),
              "旅費交通費");

    // One shop whose name ends as another's does is no family.
    LedgerDocument shops = learnerChart();
    book(shops, {
                    {"2025/11/03", "旅費交通費", "未払金", 5200, "ENEOS ｼﾝｼﾞﾕｸSS"},
                    {"2025/11/13", "消耗品費", "未払金", 4800, "ﾎﾟｷﾞｴﾄﾊﾟｼﾖｳﾃﾝ"},
                    {"2025/11/25", "消耗品費", "未払金", 3980, "AMAZON.CO.JP"},
                });
    const CounterAccountLearner learner(shops, "未払金");
    // A single such row teaches no new member. A new shop name sharing only the ending of one
    // booked shop gets nothing either.
    EXPECT_EQ(proposedCounter(learner, out("ENEOS ﾖﾂﾔSS")), "(none)");
    EXPECT_EQ(proposedCounter(learner, out("ﾏﾃﾞｼﾖｳﾃﾝ")), "(none)");
}

TEST(CounterAccountLearnerTest, TaxRowsAndUndecidedLinesTeachNothing) {
    LedgerDocument document = learnerChart();
    book(document,
         {
             {"2025/11/03", "仮払消費税", "普通預金", 360, "ｱｽｸﾙ", "", TaxCode::none, true},
             {"2025/11/04", "仮払金", "普通預金", 1000, "ﾐｼﾗﾇ ｼﾖｳﾃﾝ"},
             {"2025/11/05", "普通預金", "仮受金", 1000, "ｼﾗﾅｲ ﾋﾄ"},
             {"2025/11/06", "雑費", "普通預金", 500, "ﾅﾆｶﾉ ﾋﾖｳ"},
         });
    const CounterAccountLearner learner(document, "普通預金");
    // The tax row teaches nothing though its text is plain. By default, rows against 仮払金 and 仮受金
    // teach nothing either, while 雑費 teaches like any account.
    EXPECT_EQ(proposedCounter(learner, out("ｱｽｸﾙ")), "(none)");
    EXPECT_EQ(proposedCounter(learner, out("ﾐｼﾗﾇ ｼﾖｳﾃﾝ")), "(none)");
    EXPECT_EQ(proposedCounter(learner, in("ｼﾗﾅｲ ﾋﾄ")), "(none)");
    EXPECT_EQ(proposedCounter(learner, out("ﾅﾆｶﾉ ﾋﾖｳ")), "雑費");

    // A ledger whose suspense account is 雑費 says so; 仮払金 is then an account like any other.
    const CounterAccountLearner own(document, "普通預金", {"雑費"});
    EXPECT_EQ(proposedCounter(own, out("ﾅﾆｶﾉ ﾋﾖｳ")), "(none)");
    EXPECT_EQ(proposedCounter(own, out("ﾐｼﾗﾇ ｼﾖｳﾃﾝ")), "仮払金");
}

}  // namespace counter_account_learner_test
}  // namespace tallyleaf::bankimport
