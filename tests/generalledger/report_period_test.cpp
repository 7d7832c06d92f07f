#include "generalledger/report_period.h"

#include <gtest/gtest.h>

#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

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
        EXPECT_FALSE(failure.message.empty());
    }
}

}  // namespace
}  // namespace tallyleaf
