/*
 * Checks the fixed choice lists for account classification: the five top-level classes in order,
 * the second- and third-level classes offered under each parent, and which top-level classes may
 * carry an opening balance. Each parent is asked for in both choice sets. The two sets differ only
 * under 資本 and under 利益剰余金.
 */
#include "accounts/account_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyleaf {
namespace {

using Texts = std::vector<std::string>;
// These are short names for the two choice sets that each lookup below is run against.
constexpr auto kChartWindow = ClassChoiceSet::chartWindow;
constexpr auto kChange = ClassChoiceSet::changeDialog;

TEST(AccountClassesTest, Class1ChoicesAreTheFiveInTheirOrder) {
    EXPECT_EQ(class1Choices(), (Texts{"資産", "負債", "資本", "収益", "費用"}));
}

struct ChoiceCase {
    const char* parent;
    Texts chartWindow;
    Texts changeDialog;
};

TEST(AccountClassesTest, Class2ChoicesDependOnClass1AndTheSet) {
    // Lookup is by exact text. An empty parent, a parent with a trailing blank, or a class-2 name
    // given as class 1 each yield an empty list, not an error.
    const ChoiceCase cases[] = {
        {"資産", {"流動資産", "固定資産", "繰延資産"}, {"流動資産", "固定資産", "繰延資産"}},
        {"負債", {"流動負債", "固定負債"}, {"流動負債", "固定負債"}},
        {"資本",
         {"資本金", "資本剰余金", "利益剰余金", "その他有価証券評価差額金", "自己株式"},
         {"資本金", "資本剰余金", "利益剰余金"}},
        {"収益", {"売上高", "営業外収益", "特別利益"}, {"売上高", "営業外収益", "特別利益"}},
        {"費用",
         {"売上原価", "販売費および一般管理費", "営業外費用", "特別損失"},
         {"売上原価", "販売費および一般管理費", "営業外費用", "特別損失"}},
        {"", {}, {}},
        {"資産 ", {}, {}},
        {"流動資産", {}, {}},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(class2Choices(c.parent, kChartWindow), c.chartWindow) << c.parent;
        EXPECT_EQ(class2Choices(c.parent, kChange), c.changeDialog) << c.parent;
    }
}

// Under 資本 the chart window offers five class-2 choices but the change dialog only the first
// three. Under 利益剰余金 the last class-3 choice is 繰越利益 in one set and 未処分利益 in the other.
TEST(AccountClassesTest, Class3ChoicesExistOnlyUnderThreeClass2s) {
    const ChoiceCase cases[] = {
        {"固定資産",
         {"有形固定資産", "無形固定資産", "投資等"},
         {"有形固定資産", "無形固定資産", "投資等"}},
        {"資本剰余金", {"資本準備金", "その他資本準備金"}, {"資本準備金", "その他資本準備金"}},
        {"利益剰余金",
         {"利益準備金", "任意積立金", "繰越利益"},
         {"利益準備金", "任意積立金", "未処分利益"}},
        {"流動資産", {}, {}},
        {"売上高", {}, {}},
        {"資産", {}, {}},
        {"", {}, {}},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(class3Choices(c.parent, kChartWindow), c.chartWindow) << c.parent;
        EXPECT_EQ(class3Choices(c.parent, kChange), c.changeDialog) << c.parent;
    }
}

TEST(AccountClassesTest, OnlyRevenueAndExpenseLoseTheOpeningBalance) {
    // Editable is the default. Unknown and empty class names stay true, so only an exact 収益 or 費用
    // turns it off.
    for (const char* class1 : {"資産", "負債", "資本", "", "その他"}) {
        EXPECT_TRUE(openingBalanceEditable(class1)) << class1;
    }
    for (const char* class1 : {"収益", "費用"}) EXPECT_FALSE(openingBalanceEditable(class1));
}

}  // namespace
}  // namespace tallyleaf
