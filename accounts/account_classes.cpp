/*
 * Holds the fixed classification texts in two tables: each class1's class2 choices, and each
 * class2's class3 choices. Each table entry keeps one list for the chart window and one for the
 * change dialog. The class1 text alone then decides an account's normal side, its sign for debits,
 * its statement and whether it takes an opening balance.
 */
#include "accounts/account_classes.h"

#include <array>

namespace tallyleaf {
namespace {

constexpr std::string_view kAssets = "資産";
constexpr std::string_view kLiabilities = "負債";
constexpr std::string_view kCapital = "資本";
constexpr std::string_view kRevenue = "収益";
constexpr std::string_view kExpenses = "費用";

struct ChoiceList {
    std::string_view parent;
    std::vector<std::string_view> chartWindow;
    std::vector<std::string_view> changeDialog;
};

// The parents here double as the class1 choices, so their order is the order class1Choices
// returns; 資本 gives the change dialog fewer class2 texts than the chart window.
const std::array<ChoiceList, 5> kClass2Lists = {{
    {kAssets, {"流動資産", "固定資産", "繰延資産"}, {"流動資産", "固定資産", "繰延資産"}},
    {kLiabilities, {"流動負債", "固定負債"}, {"流動負債", "固定負債"}},
    {kCapital,
     {"資本金", "資本剰余金", "利益剰余金", "その他有価証券評価差額金", "自己株式"},
     {"資本金", "資本剰余金", "利益剰余金"}},
    {kRevenue, {"売上高", "営業外収益", "特別利益"}, {"売上高", "営業外収益", "特別利益"}},
    {kExpenses,
     {"売上原価", "販売費および一般管理費", "営業外費用", "特別損失"},
     {"売上原価", "販売費および一般管理費", "営業外費用", "特別損失"}},
}};

// Only these three class2 texts have a third level; the two 利益剰余金 lists differ in their last text.
const std::array<ChoiceList, 3> kClass3Lists = {{
    {"固定資産",
     {"有形固定資産", "無形固定資産", "投資等"},
     {"有形固定資産", "無形固定資産", "投資等"}},
    {"資本剰余金", {"資本準備金", "その他資本準備金"}, {"資本準備金", "その他資本準備金"}},
    {"利益剰余金",
     {"利益準備金", "任意積立金", "繰越利益"},
     {"利益準備金", "任意積立金", "未処分利益"}},
}};

// Returns the first list whose parent matches exactly, copied into strings; a parent found in
// neither table gives an empty vector.
template <std::size_t N>
std::vector<std::string> choicesUnder(const std::array<ChoiceList, N>& lists,
                                      std::string_view parent, ClassChoiceSet set) {
    for (const ChoiceList& list : lists) {
        if (list.parent != parent) continue;
        const auto& texts =
            set == ClassChoiceSet::chartWindow ? list.chartWindow : list.changeDialog;
        return {texts.begin(), texts.end()};
    }
    return {};
}

}  // namespace

std::vector<std::string> class1Choices() {
    std::vector<std::string> choices;
    for (const ChoiceList& list : kClass2Lists) choices.emplace_back(list.parent);
    return choices;
}

std::vector<std::string> class2Choices(std::string_view class1, ClassChoiceSet set) {
    return choicesUnder(kClass2Lists, class1, set);
}

std::vector<std::string> class3Choices(std::string_view class2, ClassChoiceSet set) {
    return choicesUnder(kClass3Lists, class2, set);
}

NormalSide normalSideOf(std::string_view class1) {
    if (class1 == kAssets || class1 == kExpenses) return NormalSide::debit;
    if (class1 == kLiabilities || class1 == kCapital || class1 == kRevenue) {
        return NormalSide::credit;
    }
    return NormalSide::none;
}

// For example 費用 gives +1 and 収益 gives -1, so a debit of 1,000 raises an expense balance by 1,000
// and lowers a revenue balance by 1,000.
int debitSign(std::string_view class1) {
    switch (normalSideOf(class1)) {
        case NormalSide::debit:
            return 1;
        case NormalSide::credit:
            return -1;
        case NormalSide::none:
            break;
    }
    return 0;
}

bool isBalanceSheetClass(std::string_view class1) {
    return class1 == kAssets || class1 == kLiabilities || class1 == kCapital;
}

bool isIncomeStatementClass(std::string_view class1) {
    return class1 == kRevenue || class1 == kExpenses;
}

// Any class1 other than 収益 and 費用 stays editable, including one outside the five.
bool openingBalanceEditable(std::string_view class1) { return !isIncomeStatementClass(class1); }

}  // namespace tallyleaf
