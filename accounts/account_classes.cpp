#include "accounts/account_classes.h"

#include <array>

namespace tallyleaf {
namespace {

struct ChoiceList {
    std::string_view parent;
    std::vector<std::string_view> chartWindow;
    std::vector<std::string_view> changeDialog;
};

const std::array<ChoiceList, 5> kClass2Lists = {{
    {"資産", {"流動資産", "固定資産", "繰延資産"}, {"流動資産", "固定資産", "繰延資産"}},
    {"負債", {"流動負債", "固定負債"}, {"流動負債", "固定負債"}},
    {"資本",
     {"資本金", "資本剰余金", "利益剰余金", "その他有価証券評価差額金", "自己株式"},
     {"資本金", "資本剰余金", "利益剰余金"}},
    {"収益", {"売上高", "営業外収益", "特別利益"}, {"売上高", "営業外収益", "特別利益"}},
    {"費用",
     {"売上原価", "販売費および一般管理費", "営業外費用", "特別損失"},
     {"売上原価", "販売費および一般管理費", "営業外費用", "特別損失"}},
}};

const std::array<ChoiceList, 3> kClass3Lists = {{
    {"固定資産",
     {"有形固定資産", "無形固定資産", "投資等"},
     {"有形固定資産", "無形固定資産", "投資等"}},
    {"資本剰余金", {"資本準備金", "その他資本準備金"}, {"資本準備金", "その他資本準備金"}},
    {"利益剰余金",
     {"利益準備金", "任意積立金", "繰越利益"},
     {"利益準備金", "任意積立金", "未処分利益"}},
}};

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

bool openingBalanceEditable(std::string_view class1) {
    return class1 != "収益" && class1 != "費用";
}

}  // namespace tallyleaf
