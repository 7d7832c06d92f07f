/*
 * Tests that build an account's ledger page, a list of LedgerLine records holding date, counter
 * account, description, debit, credit and balance texts, from a LedgerDocument. Each test writes a
 * chart and journal with LedgerBuilder, or fills a document directly, and calls buildAccountLedger
 * through the build helper. That helper runs the plain overload and the JournalIndex overload on
 * the same input and checks that they agree, so every expectation covers both paths. The cases
 * cover opening and carry-in lines, month-end closing lines, period closing when carryForward is
 * set, period failures in their order, data that does not convert, and a large generated book.
 */
#include "generalledger/account_ledger.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ledger/bad_data.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {

// Lets gtest print a LedgerLine as its six fields in order when a comparison fails, rather than as
// raw bytes.
void PrintTo(const LedgerLine& line, std::ostream* out) {
    *out << "{" << line.date << " | " << line.counterAccount << " | " << line.description << " | "
         << line.debit << " | " << line.credit << " | " << line.balance << "}";
}

namespace {

using Lines = std::vector<LedgerLine>;
using testing::LedgerBuilder;

// Whole-journal period: the from and to texts stay empty.
const ReportPeriod kAll{PeriodKind::all, "", ""};

// The date texts are passed on unparsed, so tests can give short forms such as 2004/4/1 and check
// that they are read as dates.
ReportPeriod range(std::string from, std::string to) {
    return {PeriodKind::range, std::move(from), std::move(to)};
}
// Only the end date is set; the start text stays empty.
ReportPeriod toDate(std::string to) { return {PeriodKind::toDate, "", std::move(to)}; }

// Every test goes through both overloads: the index must never change a line.
std::variant<Lines, LedgerFailure> build(const LedgerDocument& document, std::string_view account,
                                         const ReportPeriod& period, bool carryForward) {
    // The plain overload is given no index; the indexed call below builds a fresh JournalIndex on
    // each call.
    auto plain = buildAccountLedger(document, account, period, carryForward);
    const auto indexed =
        buildAccountLedger(document, JournalIndex(document), account, period, carryForward);
    // The two results must hold the same alternative: both lines or both failures.
    EXPECT_EQ(plain.index(), indexed.index());
    // Contents are compared only when the alternatives match, because std::get on the wrong
    // alternative would throw.
    if (plain.index() == indexed.index()) {
        if (const auto* lines = std::get_if<Lines>(&plain)) {
            EXPECT_EQ(*lines, std::get<Lines>(indexed));
        } else {
            // Failures are compared by notice text; the kinds are checked by the callers that
            // expect a failure.
            EXPECT_EQ(std::get<LedgerFailure>(plain).notice.text,
                      std::get<LedgerFailure>(indexed).notice.text);
        }
    }
    // The plain result is what the tests inspect; the indexed one serves only as a cross-check.
    return plain;
}

// A failure is recorded as a test failure and turned into an empty vector. This matters where an
// empty ledger is the expected answer, since the comparison alone would not catch it.
Lines linesOf(const LedgerDocument& document, std::string_view account, const ReportPeriod& period,
              bool carryForward) {
    auto result = build(document, account, period, carryForward);
    if (const auto* failure = std::get_if<LedgerFailure>(&result)) {
        ADD_FAILURE() << "failed: " << failure->notice.text;
        return {};
    }
    return std::get<Lines>(std::move(result));
}

// Always builds with carryForward set; a successful build is recorded as a test failure and yields
// a default LedgerFailure.
LedgerFailure failureOf(const LedgerDocument& document, std::string_view account,
                        const ReportPeriod& period) {
    auto result = build(document, account, period, true);
    if (!std::holds_alternative<LedgerFailure>(result)) {
        ADD_FAILURE() << "built a ledger";
        return {};
    }
    return std::get<LedgerFailure>(std::move(result));
}

// Returns the unbuilt builder so each test can chain its own entries. Openings: cash 100,000; 買掛金
// 50,000; 借入金 -50,000; every other account 0.
LedgerBuilder ledgerChart() {
    return LedgerBuilder()
        .account("101", "現金", "資産", "100,000")
        .account("102", "普通預金", "資産", "0")
        .account("131", "売掛金", "資産", "0")
        .account("201", "買掛金", "負債", "50,000")
        .account("202", "借入金", "負債", "-50,000")
        .account("301", "資本金", "資本", "0")
        .account("401", "売上高", "収益", "0")
        .account("501", "仕入", "費用", "0");
}

// Trace for cash: 100,000 + 50,000 = 150,000, then - 30,000 = 120,000. April closes with 120,000
// on the credit side, and both totals come to 150,000 (100,000 + 50,000 against 30,000 + 120,000).
// May reopens at 120,000 and adds 10,000 to reach 130,000. The period closes at 130,000 because
// carryForward is set.
TEST(AccountLedgerTest, WorkedExample) {
    const auto document = ledgerChart()
                              .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
                              .entry("2004/04/20", "仕入", "現金", "30,000", "商品購入")
                              .entry("2004/05/10", "現金", "売掛金", "10,000", "代金回収")
                              .build();
    const Lines expected{
        {"", "", "前期繰越", "100,000", "", "100,000"},
        {"2004/04/05", "売上高", "店頭売上", "50,000", "", "150,000"},
        {"2004/04/20", "仕入", "商品購入", "", "30,000", "120,000"},
        {"2004/04/30", "", "次月繰越", "", "120,000", ""},
        {"", "", "", "150,000", "150,000", ""},
        {"2004/05/01", "", "前月繰越", "120,000", "", "120,000"},
        {"2004/05/10", "売掛金", "代金回収", "10,000", "", "130,000"},
        {"", "", "次期繰越", "", "130,000", ""},
        {"", "", "", "130,000", "130,000", ""},
    };
    EXPECT_EQ(linesOf(document, "現金", kAll, true), expected);
}

// 普通預金 opens at 0, so no opening line appears. carryForward is false, so the page ends after the
// second row with no period closing.
TEST(AccountLedgerTest, ClosesMonthsAcrossGapsAndYearEnds) {
    struct Case {
        const char* name;
        const char* firstDate;
        const char* secondDate;
        const char* monthEnd;
        const char* monthStart;
    };
    const Case cases[] = {
        {"year end", "2004/12/05", "2005/01/10", "2004/12/31", "2005/01/01"},
        // The month-start line opens the month after the closed one, not the row's month.
        {"April and June", "2004/04/05", "2004/06/10", "2004/04/30", "2004/05/01"},
        {"leap February", "2004/02/05", "2004/03/10", "2004/02/29", "2004/03/01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = ledgerChart()
                                  .entry(c.firstDate, "普通預金", "売上高", "1,000", "a")
                                  .entry(c.secondDate, "普通預金", "売上高", "2,000", "b")
                                  .build();
        // The month-end date is the last day of the first row's month, 2004/02/29 in the leap
        // year, and both totals of that month are the single 1,000 debit.
        const Lines expected{
            {c.firstDate, "売上高", "a", "1,000", "", "1,000"},
            {c.monthEnd, "", "次月繰越", "", "1,000", ""},
            {"", "", "", "1,000", "1,000", ""},
            {c.monthStart, "", "前月繰越", "1,000", "", "1,000"},
            {c.secondDate, "売上高", "b", "2,000", "", "3,000"},
        };
        EXPECT_EQ(linesOf(document, "普通預金", kAll, false), expected);
    }
}

// An asset paid out beyond its balance: the credit total closes the month, whichever side opens
// the next one.
TEST(AccountLedgerTest, CreditHeavyMonthShowsTheCreditTotal) {
    // April runs 10,000 - 30,000 = -20,000. The closing 20,000 goes on the debit side, so both
    // totals are 30,000. May's carry-in line shows 20,000 on the credit side.
    const Lines april{
        {"2004/04/05", "売上高", "入金", "10,000", "", "10,000"},
        {"2004/04/20", "仕入", "支払", "", "30,000", "-20,000"},
        {"2004/04/30", "", "次月繰越", "20,000", "", ""},
        {"", "", "", "30,000", "30,000", ""},
        {"2004/05/01", "", "前月繰越", "", "20,000", "20,000"},
    };
    struct Case {
        const char* name;
        const char* debit;
        const char* credit;
        Lines may;
    };
    // May debits: -20,000 + 5,000 = -15,000, closed by 15,000 on the debit side, with totals of
    // 20,000 (5,000 + 15,000 against the 20,000 carry-in). May credits: -20,000 - 5,000 = -25,000,
    // with totals of 25,000 on each side.
    const Case cases[] = {
        {"May debits",
         "普通預金",
         "売上高",
         {{"2004/05/10", "売上高", "次", "5,000", "", "-15,000"},
          {"", "", "次期繰越", "15,000", "", ""},
          {"", "", "", "20,000", "20,000", ""}}},
        {"May credits",
         "仕入",
         "普通預金",
         {{"2004/05/10", "仕入", "次", "", "5,000", "-25,000"},
          {"", "", "次期繰越", "25,000", "", ""},
          {"", "", "", "25,000", "25,000", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = ledgerChart()
                                  .entry("2004/04/05", "普通預金", "売上高", "10,000", "入金")
                                  .entry("2004/04/20", "仕入", "普通預金", "30,000", "支払")
                                  .entry("2004/05/10", c.debit, c.credit, "5,000", "次")
                                  .build();
        // The shared April lines come first, followed by the case's May lines.
        Lines expected = april;
        expected.insert(expected.end(), c.may.begin(), c.may.end());
        EXPECT_EQ(linesOf(document, "普通預金", kAll, true), expected);
    }
}

// A row that names the account on both sides yields a debit line and then a credit line, each with
// the account itself as counter account. Both totals come to 105,000.
TEST(AccountLedgerTest, RowOnBothSidesGivesTwoEntryLines) {
    const auto document =
        ledgerChart().entry("2004/04/05", "現金", "現金", "5,000", "振替").build();
    const Lines expected{
        {"", "", "前期繰越", "100,000", "", "100,000"},
        {"2004/04/05", "現金", "振替", "5,000", "", "105,000"},
        {"2004/04/05", "現金", "振替", "", "5,000", "100,000"},
        {"", "", "次期繰越", "", "100,000", ""},
        {"", "", "", "105,000", "105,000", ""},
    };
    EXPECT_EQ(linesOf(document, "現金", kAll, true), expected);
}

// Rows before the range are summed into a carry-in line; the first row of the range then
// closes that month on the page.
TEST(AccountLedgerTest, RangeStartsWithACarryInLine) {
    const auto document = ledgerChart()
                              .entry("2004/03/10", "現金", "売上高", "20,000", "A")
                              .entry("2004/03/20", "仕入", "現金", "5,000", "B")
                              .entry("2004/04/05", "現金", "売上高", "1,000", "C")
                              .entry("2004/05/05", "現金", "売上高", "7,000", "after")
                              .build();
    // Before April: debits 100,000 + 20,000 = 120,000 and credits 5,000, so the balance is
    // 115,000. The carry-in line has no date, March's closing is dated 2004/03/31, and the May row
    // falls outside the range and is left out.
    const Lines expected{
        {"", "", "繰越", "120,000", "5,000", "115,000"},
        {"2004/03/31", "", "次月繰越", "", "115,000", ""},
        {"", "", "", "120,000", "120,000", ""},
        {"2004/04/01", "", "前月繰越", "115,000", "", "115,000"},
        {"2004/04/05", "売上高", "C", "1,000", "", "116,000"},
    };
    EXPECT_EQ(linesOf(document, "現金", range("2004/04/01", "2004/04/30"), false), expected);
}

// Sales and purchases open at 0, so neither page has an opening line.
TEST(AccountLedgerTest, RevenueAndExpenseCloseUnderTheirOwnLabel) {
    const auto document = ledgerChart()
                              .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
                              .entry("2004/04/20", "仕入", "現金", "30,000", "商品購入")
                              .build();
    struct Case {
        const char* account;
        Lines expected;
    };
    // Each account is closed on the side opposite its entries, under its own label, with a
    // double-quote mark in the counter-account column. Sales credits 50,000 and closes on the
    // debit side; purchases does the reverse.
    const Case cases[] = {
        {"売上高",
         {{"2004/04/05", "現金", "店頭売上", "", "50,000", "50,000"},
          {"", "\"", "当期純売上高額", "50,000", "", ""},
          {"", "", "", "50,000", "50,000", ""}}},
        {"仕入",
         {{"2004/04/20", "現金", "商品購入", "30,000", "", "30,000"},
          {"", "\"", "当期純仕入額", "", "30,000", ""},
          {"", "", "", "30,000", "30,000", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(linesOf(document, c.account, kAll, true), c.expected);
    }
}

// No journal row names 買掛金, 借入金, 資本金 or the name outside the chart.
TEST(AccountLedgerTest, AccountsThatNoRowNames) {
    const auto document = ledgerChart().entry("2004/04/05", "現金", "売上高", "1,000").build();
    const Lines liability{
        {"", "", "前期繰越", "", "50,000", "50,000"},
        {"", "", "次期繰越", "50,000", "", ""},
        {"", "", "", "50,000", "50,000", ""},
    };
    // A liability opening of 50,000 stands on the credit side and is closed by 50,000 on the debit
    // side.
    EXPECT_EQ(linesOf(document, "買掛金", kAll, true), liability);
    // A negative balance is not carried to the next period.
    EXPECT_EQ(linesOf(document, "借入金", kAll, true),
              (Lines{{"", "", "前期繰越", "", "-50,000", "-50,000"}}));
    // A zero-opening account with no rows, and a name outside the chart, both build an empty page
    // rather than a failure; otherwise linesOf would record one.
    for (const auto& period : {kAll, toDate("2005/03/31")}) {
        for (const bool carryForward : {false, true}) {
            EXPECT_TRUE(linesOf(document, "資本金", period, carryForward).empty());
            EXPECT_TRUE(linesOf(document, "not in the chart", period, carryForward).empty());
        }
    }
}

// The export opens an account that no row names in the journal's first month, so that its
// opening balance gets a carry-in line and closing lines; the ledger window keeps it in no month.
TEST(AccountLedgerTest, UnnamedAccountInTheJournalsFirstMonth) {
    // 立替金 and 仮払金 are never named by a row. 前払金 is named only in May, so the journal's first
    // month, April, differs from its first row's month.
    const auto document = ledgerChart()
                              .account("150", "立替金", "資産", "50,000")
                              .account("160", "仮払金", "資産", "-30,000")
                              .account("170", "前払金", "資産", "10,000")
                              .entry("2004/04/05", "現金", "売上高", "1,000", "a")
                              .entry("2004/05/10", "現金", "売上高", "2,000", "b")
                              .entry("2004/05/20", "前払金", "売上高", "500", "c")
                              .build();
    const ReportPeriod may = range("2004/05/01", "2004/05/31");
    struct Case {
        const char* name;
        const char* account;
        ReportPeriod period;
        bool carryForward;
        Lines firstJournalMonth;
        Lines noMonth;
    };
    // Each case gives the lines built with UnnamedAccount::firstJournalMonth and those built with
    // linesOf's default. In the May range without closing, 立替金 gets a carry-in line with a credit
    // of 0 only under firstJournalMonth. The negative 仮払金 is closed by a 30,000 debit with totals
    // of 0 under firstJournalMonth, and keeps just its opening line otherwise.
    const Case cases[] = {
        {"range without closing lines",
         "立替金",
         may,
         false,
         {{"", "", "繰越", "50,000", "0", "50,000"}},
         {}},
        {"negative balance, closed",
         "仮払金",
         kAll,
         true,
         {{"", "", "前期繰越", "-30,000", "", "-30,000"},
          {"", "", "次期繰越", "30,000", "", ""},
          {"", "", "", "0", "0", ""}},
         {{"", "", "前期繰越", "-30,000", "", "-30,000"}}},
        {"positive balance, closed",
         "買掛金",
         kAll,
         true,
         {{"", "", "前期繰越", "", "50,000", "50,000"},
          {"", "", "次期繰越", "50,000", "", ""},
          {"", "", "", "50,000", "50,000", ""}},
         {{"", "", "前期繰越", "", "50,000", "50,000"},
          {"", "", "次期繰越", "50,000", "", ""},
          {"", "", "", "50,000", "50,000", ""}}},
        {"no opening balance", "資本金", may, true, {}, {}},
    };
    // One index serves every case; the UnnamedAccount choice is passed explicitly only in these
    // calls.
    const JournalIndex index(document);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = buildAccountLedger(document, index, c.account, c.period, c.carryForward,
                                               UnnamedAccount::firstJournalMonth);
        ASSERT_TRUE(std::holds_alternative<Lines>(opened));
        EXPECT_EQ(std::get<Lines>(opened), c.firstJournalMonth);
        EXPECT_EQ(linesOf(document, c.account, c.period, c.carryForward), c.noMonth);
    }
    // An account that rows name opens in its own first row's month (May) either way.
    for (const auto& period : {kAll, may}) {
        const auto named = buildAccountLedger(document, index, "前払金", period, true,
                                              UnnamedAccount::firstJournalMonth);
        ASSERT_TRUE(std::holds_alternative<Lines>(named));
        EXPECT_EQ(std::get<Lines>(named), linesOf(document, "前払金", period, true));
    }
    // Nothing precedes May for 前払金, so its carry-in line is just the 10,000 opening with a credit
    // of 0.
    EXPECT_EQ(linesOf(document, "前払金", may, false).front(),
              (LedgerLine{"", "", "繰越", "10,000", "0", "10,000"}));
}

// With the end before any row, the page holds only the opening line, and no month closing follows
// it because carryForward is false.
TEST(AccountLedgerTest, ToDateBeforeTheFirstRowShowsOnlyTheOpening) {
    const auto document = ledgerChart().entry("2004/04/05", "現金", "売上高", "1,000").build();
    EXPECT_EQ(linesOf(document, "現金", toDate("2004/03/31"), false),
              (Lines{{"", "", "前期繰越", "100,000", "", "100,000"}}));
}

// April 2004 and April 2005 are different months: neither's totals leak into the other's.
TEST(AccountLedgerTest, JournalLongerThanAYearClosesEachMonthOnItsOwn) {
    // Running balance: 1,000, 1,500, 3,500, 7,500. After May 2004 closes, June 2004 opens even
    // though the next row is in April 2005, and the empty months between them get no lines.
    const auto document = ledgerChart()
                              .entry("2004/04/10", "普通預金", "売上高", "1,000", "a")
                              .entry("2004/05/10", "普通預金", "売上高", "500", "b")
                              .entry("2005/04/10", "普通預金", "売上高", "2,000", "c")
                              .entry("2005/05/10", "普通預金", "売上高", "4,000", "d")
                              .build();
    const Lines expected{
        {"2004/04/10", "売上高", "a", "1,000", "", "1,000"},
        {"2004/04/30", "", "次月繰越", "", "1,000", ""},
        {"", "", "", "1,000", "1,000", ""},
        {"2004/05/01", "", "前月繰越", "1,000", "", "1,000"},
        {"2004/05/10", "売上高", "b", "500", "", "1,500"},
        {"2004/05/31", "", "次月繰越", "", "1,500", ""},
        {"", "", "", "1,500", "1,500", ""},
        {"2004/06/01", "", "前月繰越", "1,500", "", "1,500"},
        {"2005/04/10", "売上高", "c", "2,000", "", "3,500"},
        {"2005/04/30", "", "次月繰越", "", "3,500", ""},
        {"", "", "", "3,500", "3,500", ""},
        {"2005/05/01", "", "前月繰越", "3,500", "", "3,500"},
        {"2005/05/10", "売上高", "d", "4,000", "", "7,500"},
        {"", "", "次期繰越", "", "7,500", ""},
        {"", "", "", "7,500", "7,500", ""},
    };
    EXPECT_EQ(linesOf(document, "普通預金", kAll, true), expected);
}

TEST(AccountLedgerTest, PeriodFailuresInTheirOrder) {
    // Two rows, in April and December 2004, give the range cases a journal that ends on
    // 2004/12/20.
    const auto document = ledgerChart()
                              .entry("2004/04/05", "現金", "売上高", "1,000")
                              .entry("2004/12/20", "現金", "売上高", "1,000")
                              .build();
    struct Case {
        const char* name;
        LedgerDocument document;
        ReportPeriod period;
        LedgerFailure::Kind expected;
    };
    // The second range also ends before it starts, yet nothingInRange is the expected kind, so
    // that check is reported before badRange for this input.
    const Case cases[] = {
        {"empty journal", ledgerChart().build(), kAll, LedgerFailure::Kind::noJournal},
        {"start after the last row", document, range("2005/01/01", "2004/12/31"),
         LedgerFailure::Kind::nothingInRange},
        // Compared as dates, though the texts sort the other way.
        {"start after the end", document, range("2004/10/01", "2004/9/30"),
         LedgerFailure::Kind::badRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = failureOf(c.document, "現金", c.period);
        EXPECT_EQ(failure.kind, c.expected);
        // The notice text must be exactly the text LedgerFailure::of gives for the expected kind.
        EXPECT_EQ(failure.notice.text, LedgerFailure::of(c.expected).notice.text);
    }
}

TEST(AccountLedgerTest, RangeWithShortDateTextsBuilds) {
    const auto document = ledgerChart()
                              .entry("2004/04/01", "現金", "売上高", "1,000", "first day")
                              .entry("2004/12/31", "現金", "売上高", "2,000", "last day")
                              .entry("2005/01/01", "現金", "売上高", "4,000", "outside")
                              .build();
    // The unpadded start must select the same rows as the padded one, including the row on
    // 2004/04/01.
    const Lines lines = linesOf(document, "現金", range("2004/4/1", "2004/12/31"), false);
    EXPECT_EQ(lines, linesOf(document, "現金", range("2004/04/01", "2004/12/31"), false));
    ASSERT_FALSE(lines.empty());
    // No row precedes the range, so the carry-in line holds the 100,000 opening and a credit of 0.
    EXPECT_EQ(lines.front(), (LedgerLine{"", "", "繰越", "100,000", "0", "100,000"}));
    // carryForward is false, so the page ends on the 2004/12/31 row, and the 2005/01/01 row falls
    // outside the range.
    EXPECT_EQ(lines.back().description, "last day");
}

// The chart and journal are set directly on the document so that texts which do not convert reach
// the ledger as written.
TEST(AccountLedgerTest, DataThatDoesNotConvertIsNamed) {
    const AccountRow cash{"101", "現金", "資産", "", "", "100,000"};
    const AccountRow sales{"401", "売上高", "収益", "", "", "0"};
    // Builds a row with the same amount text on its debit and credit sides.
    const auto row = [](std::string date, std::string debit, std::string credit,
                        std::string amount) {
        return JournalRow{date, debit, amount, credit, amount, "", "20040405"};
    };
    const JournalRow good = row("2004/04/05", "現金", "売上高", "1,000");
    const JournalRow badAmount = row("2004/04/05", "売上高", "現金", "1,0x0");
    const JournalRow badDate = row("2004/04/31", "現金", "売上高", "1,000");
    const JournalRow huge = row("2004/04/05", "現金", "売上高", "900,000,000,000,000");
    const JournalRow otherAccount = row("2004/04/05", "売上高", "売上高", "bad");

    struct Case {
        const char* name;
        AccountRow account;
        std::vector<JournalRow> rows;
        std::string expected;
    };
    AccountRow unreadableOpening = cash;
    unreadableOpening.openingBalance = "十万";
    // In the amount and date cases the bad row sits at position 1, between two good ones, and that
    // position appears in the expected message.
    const Case cases[] = {
        {"opening balance", unreadableOpening, {good}, bad_data::openingBalance(unreadableOpening)},
        {"amount", cash, {good, badAmount, good}, bad_data::journalAmount(1, badAmount, "1,0x0")},
        {"date", cash, {good, badDate, good}, bad_data::journalDate(1, badDate)},
        {"overflowing sum", cash, {huge, huge}, bad_data::amountOverflow("現金")},
        // Another account's bad row is none of this ledger's business.
        {"other account", cash, {good, otherAccount, good}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerDocument document;
        document.replaceChart({c.account, sales});
        document.replaceJournal(c.rows);
        // An empty expected text means the cash ledger must build and be non-empty.
        if (c.expected.empty()) {
            EXPECT_FALSE(linesOf(document, "現金", kAll, true).empty());
            continue;
        }
        const auto failure = failureOf(document, "現金", kAll);
        // Every case here must fail as badData, with exactly the message built by the matching
        // bad_data helper.
        EXPECT_EQ(failure.kind, LedgerFailure::Kind::badData);
        EXPECT_EQ(failure.notice.text, c.expected);
    }
}

TEST(AccountLedgerTest, IndexedOverloadMatchesThePlainOneOnAGeneratedBook) {
    // A book of 25 accounts and 4,000 rows exercises the index far beyond the hand-written cases.
    const auto document = testing::generateLargeLedger({.accounts = 25, .journalRows = 4000});
    const JournalIndex index(document);
    const ReportPeriod periods[] = {kAll, range("2004/06/15", "2004/11/30"),
                                    range("2005/01/01", "2005/03/31"), toDate("2004/09/30")};
    // Six chart positions, four periods and both carryForward values give 48 builds, each of which
    // must succeed, be non-empty and match between the two overloads.
    for (const std::size_t account : {0u, 1u, 2u, 3u, 4u, 12u}) {
        const std::string& name = document.accounts()[account].name;
        for (const auto& period : periods) {
            for (const bool carryForward : {false, true}) {
                SCOPED_TRACE(name + " " + period.fromText + ".." + period.toText);
                const auto plain = buildAccountLedger(document, name, period, carryForward);
                const auto indexed =
                    buildAccountLedger(document, index, name, period, carryForward);
                ASSERT_TRUE(std::holds_alternative<Lines>(plain));
                ASSERT_TRUE(std::holds_alternative<Lines>(indexed));
                EXPECT_FALSE(std::get<Lines>(plain).empty());
                EXPECT_EQ(std::get<Lines>(plain), std::get<Lines>(indexed));
            }
        }
    }
}

}  // namespace
}  // namespace tallyleaf
