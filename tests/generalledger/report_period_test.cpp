/*
 * Tests resolvePeriod, which turns a ReportPeriod into either PeriodRows or a LedgerFailure.
 * PeriodRows holds a half-open row range, the first row and the end date, and says whether journal
 * order follows the dates. When journal order does not follow the dates, takes decides row by row.
 * Failures are checked in a fixed order. Books whose stored keys are blank, reversed or scrambled
 * must take the same dated rows. They must also give the same income statement, balance sheet,
 * account ledgers and balances as the book as built.
 */
#include "generalledger/report_period.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "generalledger/account_balance.h"
#include "generalledger/account_ledger.h"
#include "generalledger/journal_index.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

// Five rows with keys in date order, at positions 0 to 4.
LedgerDocument yearBook() {
    return testing::LedgerBuilder()
        .account("101", "現金", "資産", "0")
        .account("401", "売上", "収益", "0")
        .entry("2004/04/01", "現金", "売上", "100")
        .entry("2004/04/30", "現金", "売上", "200")
        .entry("2004/09/30", "現金", "売上", "300")
        .entry("2004/10/01", "現金", "売上", "400")
        .entry("2005/03/31", "現金", "売上", "500")
        .build();
}

struct PeriodCase {
    const char* name;
    ReportPeriod period;
    // Expected rows are the half-open range [startRow, endRow).
    std::size_t startRow;
    std::size_t endRow;
};

class ResolvePeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(ResolvePeriodTest, TakesTheRowsOfThePeriod) {
    const auto result = resolvePeriod(yearBook(), GetParam().period);
    ASSERT_TRUE(std::holds_alternative<PeriodRows>(result));
    const auto& rows = std::get<PeriodRows>(result);
    EXPECT_EQ(rows.startRow, GetParam().startRow);
    EXPECT_EQ(rows.endRow, GetParam().endRow);
}

// In RangeEdges, 2004/04/30 is row 1 and 2004/10/01 is row 3, so endRow is 4. A to-date before
// every row gives the empty range 0..0 rather than a failure. "2004-9-30" reads as a date and ends
// after row 2.
INSTANTIATE_TEST_SUITE_P(
    Periods, ResolvePeriodTest,
    ::testing::Values(
        PeriodCase{"All", {PeriodKind::all, "", ""}, 0, 5},
        // Rows on the start date and on the end date are inside.
        PeriodCase{"RangeEdges", {PeriodKind::range, "2004/04/30", "2004/10/01"}, 1, 4},
        // Dates compare as dates, whatever their texts.
        PeriodCase{"RangeShortTexts", {PeriodKind::range, "2004/4/1", "2004/12/31"}, 0, 4},
        PeriodCase{"ToDateBeforeEverything", {PeriodKind::toDate, "", "2004/3/31"}, 0, 0},
        PeriodCase{"ToDate", {PeriodKind::toDate, "", "2004-9-30"}, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The first case has no journal and also a reversed range, yet reports noJournal. The second
// starts after every row and is reversed, yet reports nothingInRange before badRange. A to-date of
// 2004/02/30 gives badData. Each failure must carry a notice text.
TEST(ResolvePeriodFailureTest, ChecksInTheirOrder) {
    struct Case {
        LedgerDocument document;
        ReportPeriod period;
        LedgerFailure::Kind expected;
    };
    const Case cases[] = {
        {LedgerDocument(),
         {PeriodKind::range, "2004/10/01", "2004/9/30"},
         LedgerFailure::Kind::noJournal},
        // Nothing after the start date wins over a start after the end.
        {yearBook(),
         {PeriodKind::range, "2005/04/01", "2005/01/01"},
         LedgerFailure::Kind::nothingInRange},
        {yearBook(), {PeriodKind::range, "2004/10/01", "2004/9/30"}, LedgerFailure::Kind::badRange},
        {yearBook(), {PeriodKind::toDate, "", "2004/02/30"}, LedgerFailure::Kind::badData},
    };
    for (const auto& c : cases) {
        const auto result = resolvePeriod(c.document, c.period);
        ASSERT_TRUE(std::holds_alternative<LedgerFailure>(result)) << c.period.fromText;
        const auto& failure = std::get<LedgerFailure>(result);
        EXPECT_EQ(failure.kind, c.expected) << c.period.fromText;
        EXPECT_FALSE(failure.notice.text.empty());
    }
}

// Journal order is the order of the stored keys. A file from elsewhere may hold them blank, a
// hand-edited one stale: the same book with its keys rewritten, so that journal order is the
// dates' order (blank keys keep the rows as given) or is not (reversed, scrambled).
LedgerDocument withKeys(const LedgerDocument& book,
                        const std::function<std::string(std::size_t, const JournalRow&)>& key) {
    // Works on a copy: the rows get key(i, row) as their keys and replace the copy's journal,
    // leaving book unchanged.
    std::vector<JournalRow> rows = book.journal().toRows();
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].codeDateKey = key(i, rows[i]);
    LedgerDocument document = book;
    document.replaceJournal(std::move(rows));
    return document;
}

struct KeyVariant {
    const char* name;
    std::function<std::string(std::size_t, const JournalRow&)> key;
    bool inDateOrder;
};

// reversed gives 900, 899, … 896, opposite to the dates. scrambled gives 100 + (3i mod 5): for i =
// 0..4 that is 100, 103, 101, 104, 102, so key order is rows 0, 2, 4, 1, 3. Blank keys keep the
// rows as given, which is date order.
const KeyVariant kKeyVariants[] = {
    {"blank", [](std::size_t, const JournalRow&) { return std::string(); }, true},
    {"reversed", [](std::size_t i, const JournalRow&) { return std::to_string(900 - i); }, false},
    {"scrambled",
     [](std::size_t i, const JournalRow&) { return std::to_string(100 + (i * 3) % 5); }, false},
};

// The dates of the rows the period takes, by what PeriodRows promises.
std::vector<std::string> datesTaken(const LedgerDocument& document, const PeriodRows& rows) {
    // In date order every row of the range is taken; otherwise each row's date is tested with
    // takes. The result is sorted, so only which dates were taken is compared, not their order.
    std::vector<std::string> dates;
    for (std::size_t i = rows.startRow; i < rows.endRow; ++i) {
        const auto& row = document.journal()[i];
        // The dereference relies on every date in these books reading.
        if (rows.inDateOrder || rows.takes(*parseDateText(row.date))) dates.emplace_back(row.date);
    }
    std::sort(dates.begin(), dates.end());
    return dates;
}

TEST(PeriodByDateTest, TakesRowsByTheirDatesWhateverTheirKeys) {
    struct Case {
        const char* name;
        ReportPeriod period;
        std::vector<std::string> dates;
        std::string endDate;
    };
    const Case cases[] = {
        {"all",
         {PeriodKind::all, "", ""},
         {"2004/04/01", "2004/04/30", "2004/09/30", "2004/10/01", "2005/03/31"},
         "2005/03/31"},
        {"range",
         {PeriodKind::range, "2004/4/30", "2004/10/1"},
         {"2004/04/30", "2004/09/30", "2004/10/01"},
         "2004/10/01"},
        {"to date",
         {PeriodKind::toDate, "", "2004/9/30"},
         {"2004/04/01", "2004/04/30", "2004/09/30"},
         "2004/09/30"},
    };
    for (const auto& variant : kKeyVariants) {
        const auto document = withKeys(yearBook(), variant.key);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + ", " + c.name);
            const auto result = resolvePeriod(document, c.period);
            ASSERT_TRUE(std::holds_alternative<PeriodRows>(result));
            const auto& rows = std::get<PeriodRows>(result);
            EXPECT_EQ(rows.inDateOrder, variant.inDateOrder);
            EXPECT_EQ(datesTaken(document, rows), c.dates);
            // endDate is the last date the period covers: the latest row for all, the to date
            // otherwise.
            EXPECT_EQ(formatDate(rows.endDate, DatePattern::slashed), c.endDate);
            // firstRow must point at the earliest-dated row whatever order the keys give.
            EXPECT_EQ(document.journal()[rows.firstRow].date, "2004/04/01");
        }
        // Nothing dated on or after the start, whatever the keys say.
        const auto late = resolvePeriod(document, {PeriodKind::range, "2005/04/01", "2005/12/31"});
        ASSERT_TRUE(std::holds_alternative<LedgerFailure>(late)) << variant.name;
        EXPECT_EQ(std::get<LedgerFailure>(late).kind, LedgerFailure::Kind::nothingInRange);
    }
}

TEST(PeriodByDateTest, AllNeedsADateThatReads) {
    // Every row gets 2004/02/30, so even the all period, which has no bounds of its own, must fail
    // with badData.
    auto book = yearBook();
    std::vector<JournalRow> rows = book.journal().toRows();
    for (auto& row : rows) row.date = "2004/02/30";
    book.replaceJournal(rows);
    const auto result = resolvePeriod(book, {PeriodKind::all, "", ""});
    ASSERT_TRUE(std::holds_alternative<LedgerFailure>(result));
    EXPECT_EQ(std::get<LedgerFailure>(result).kind, LedgerFailure::Kind::badData);
}

// A book of several accounts and months; the figures of every report must be those of the book
// with the keys the entry area makes, whatever keys its rows hold.
LedgerDocument shopBook() {
    // Four accounts with opening balances and statement groups, and six entries across several
    // months, one of them in 2005.
    return testing::LedgerBuilder()
        .account("100", "現金", "資産", "100,000", "流動資産")
        .account("120", "普通預金", "資産", "50,000", "流動資産")
        .account("400", "売上高", "収益", "0", "売上高")
        .account("500", "仕入", "費用", "0", "売上原価")
        .entry("2004/04/05", "現金", "売上高", "50,000")
        .entry("2004/04/20", "仕入", "現金", "30,000")
        .entry("2004/05/10", "普通預金", "売上高", "20,000")
        .entry("2004/05/31", "現金", "普通預金", "5,000")
        .entry("2004/06/15", "仕入", "普通預金", "12,000")
        .entry("2005/01/04", "現金", "売上高", "7,000")
        .build();
}

TEST(PeriodByDateTest, FiguresDoNotDependOnTheStoredKeys) {
    const auto book = shopBook();
    // The periods include ranges inside one month, one with no rows (2005/2/1..3/31) and a to-date
    // before every row.
    const ReportPeriod periods[] = {
        {PeriodKind::all, "", ""},
        {PeriodKind::range, "2004/5/1", "2004/5/31"},
        {PeriodKind::range, "2004/4/21", "2004/12/31"},
        {PeriodKind::range, "2005/2/1", "2005/3/31"},
        {PeriodKind::toDate, "", "2004/4/30"},
        {PeriodKind::toDate, "", "2004/3/31"},
    };
    // Balance dates are month ends and a date after the last row.
    const CalendarDate balanceDates[] = {{2004, 4, 30}, {2004, 5, 31}, {2005, 12, 31}};
    for (const auto& variant : kKeyVariants) {
        const auto document = withKeys(book, variant.key);
        // Both indexes are built once per key variant and reused for every period and account.
        const JournalIndex index(document);
        const JournalIndex bookIndex(book);
        for (const auto& period : periods) {
            SCOPED_TRACE(std::string(variant.name) + " " + period.fromText + ".." + period.toText);
            EXPECT_EQ(computeIncomeStatement(document, period),
                      computeIncomeStatement(book, period));
            EXPECT_EQ(computeBalanceSheet(document, period), computeBalanceSheet(book, period));
            for (const auto& account : book.accounts()) {
                for (const bool carryForward : {false, true}) {
                    const auto expected =
                        buildAccountLedger(book, account.name, period, carryForward);
                    EXPECT_EQ(buildAccountLedger(document, account.name, period, carryForward),
                              expected)
                        << account.name;
                    // The overload taking a JournalIndex and an UnnamedAccount choice must also
                    // match, row for row.
                    EXPECT_EQ(buildAccountLedger(document, index, account.name, period,
                                                 carryForward, UnnamedAccount::firstJournalMonth),
                              buildAccountLedger(book, bookIndex, account.name, period,
                                                 carryForward, UnnamedAccount::firstJournalMonth))
                        << account.name;
                }
            }
        }
        for (const auto& date : balanceDates) {
            for (const auto& account : book.accounts()) {
                EXPECT_EQ(computeAccountBalance(document, account.name, date),
                          computeAccountBalance(book, account.name, date))
                    << variant.name << " " << account.name;
            }
        }
    }
}

}  // namespace
}  // namespace tallyleaf
