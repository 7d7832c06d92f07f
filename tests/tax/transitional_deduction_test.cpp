/*
 * Checks transitionalDeductionPercent on the first and last day of each period, given as yyyymmdd
 * numbers and as date texts. Texts may use slashes or hyphens and one- or two-digit months and
 * days. The impossible 2026/02/30 and the empty text give no percent.
 */
#include "tax/transitional_deduction.h"

#include <gtest/gtest.h>

namespace tallyleaf {
namespace {

struct ShareBoundaryCase {
    int date;
    int percent;
};

// Each boundary is tested from both sides, so a period ending a day early or late shows up: for
// example, 20230930 still gives 100 while 20231001 already gives 80.
TEST(TransitionalDeductionTest, EachPeriodStartsAndEndsOnItsDay) {
    const ShareBoundaryCase cases[] = {
        {19890401, 100}, {20230930, 100}, {20231001, 80}, {20250501, 80}, {20260930, 80},
        {20261001, 70},  {20280930, 70},  {20281001, 50}, {20300930, 50}, {20301001, 30},
        {20310930, 30},  {20311001, 0},   {20991231, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(transitionalDeductionPercent(c.date), c.percent);
    }
}

TEST(TransitionalDeductionTest, DateTextsAreReadAsTheProgramWritesThem) {
    EXPECT_EQ(transitionalDeductionPercent("2023/9/30"), 100);
    EXPECT_EQ(transitionalDeductionPercent("2023/10/01"), 80);
    EXPECT_EQ(transitionalDeductionPercent("2026-10-1"), 70);
    // The expected result is no percent, rather than the 80 that the number 20260230 would fall
    // into.
    EXPECT_EQ(transitionalDeductionPercent("2026/02/30"), std::nullopt);
    EXPECT_EQ(transitionalDeductionPercent(""), std::nullopt);
    EXPECT_EQ(dateNumber("2025/5/1"), 20250501);
}

}  // namespace
}  // namespace tallyleaf
