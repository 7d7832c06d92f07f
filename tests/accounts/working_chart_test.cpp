/*
 * Checks the working chart of accounts. Rows are kept in order of their code compared as text, and
 * a code equal to an existing one goes after it. Each row has an id that follows it through adds
 * and removes and dies with it or with a reload. Lookup by code or name matches exact text only.
 */
#include "accounts/working_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyleaf {
namespace {

// Only code and name vary between test rows; the other four fields are the same for each.
AccountRow account(std::string code, std::string name) {
    return {std::move(code), std::move(name), "資産", "流動資産", "", "0"};
}

std::vector<std::string> codes(const WorkingChart& chart) {
    std::vector<std::string> result;
    for (const AccountRow& row : chart.accounts()) result.push_back(row.code);
    return result;
}

TEST(WorkingChartTest, RowsTakeTheirPlaceByCodeComparedAsText) {
    WorkingChart chart;
    chart.load({account("0012", "現金")});
    for (const char* code : {"300", "1000", "20", "12"}) chart.add(account(code, code));
    // The order is textual, not numeric. "1000" comes before "12" because '0' < '2' at the second
    // character, and "0012" leads because '0' < '1'.
    EXPECT_EQ(codes(chart), (std::vector<std::string>{"0012", "1000", "12", "20", "300"}));
}

TEST(WorkingChartTest, AnEqualCodeJoinsAfterTheRowsThatHoldIt) {
    WorkingChart chart;
    chart.load({account("100", "現金"), account("200", "売掛金")});
    // add returns the index the row landed at. With "100" already at 0, the new "100" lands at 1,
    // after the old one.
    EXPECT_EQ(chart.add(account("100", "小口現金")), 1u);
    EXPECT_EQ(chart[1].name, "小口現金");
}

TEST(WorkingChartTest, AnIdFollowsItsRowAndEndsWithIt) {
    WorkingChart chart;
    chart.load({account("100", "現金"), account("200", "売掛金"), account("300", "建物")});
    const WorkingRowId receivables = chart.idAt(1);
    const WorkingRowId buildings = chart.idAt(2);

    // Adding "050" in front pushes 売掛金 from 1 to 2. Removing index 0 brings it back to 1, and
    // removing it there leaves its id unresolvable while 建物 moves down to 1.
    chart.add(account("050", "小口現金"));
    EXPECT_EQ(chart.positionOf(receivables), 2u);
    chart.remove(0);
    EXPECT_EQ(chart.positionOf(receivables), 1u);
    chart.remove(1);
    EXPECT_EQ(chart.positionOf(receivables), std::nullopt);
    EXPECT_EQ(chart.positionOf(buildings), 1u);

    // A fresh load gives fresh ids, so a dialog opened before it cannot reach a new row.
    chart.clear();
    chart.load({account("100", "現金"), account("200", "売掛金"), account("300", "建物")});
    EXPECT_EQ(chart.positionOf(receivables), std::nullopt);
    EXPECT_EQ(chart.positionOf(buildings), std::nullopt);
}

TEST(WorkingChartTest, CodesAndNamesAreFoundOnlyByExactText) {
    WorkingChart chart;
    chart.load({account("0012", "現金"), account("100", "Cash")});
    // A hit on either the code or the name is enough.
    EXPECT_TRUE(chart.holdsCodeOrName("0012", "別"));
    EXPECT_TRUE(chart.holdsCodeOrName("999", "現金"));
    // Nothing is folded: a trailing blank, a change of letter case, or full-width digits and
    // letters each fail to match.
    for (const auto& [code, name] :
         {std::pair{"12", "現金 "}, std::pair{"100 ", "cash"}, std::pair{"０１２", "ｃａｓｈ"}}) {
        EXPECT_FALSE(chart.holdsCodeOrName(code, name)) << code << ' ' << name;
    }
}

}  // namespace
}  // namespace tallyleaf
