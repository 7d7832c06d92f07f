// The fixed texts of the three-level account classification (所属1, 所属2, 所属3), the lists the
// two account windows offer, and the rule that ties the opening balance to class1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyleaf {

// The chart window and the change dialog offer slightly different lists; each uses its own.
enum class ClassChoiceSet { chartWindow, changeDialog };

// 資産, 負債, 資本, 収益, 費用, in this order, for both sets.
std::vector<std::string> class1Choices();
// Empty for a text that is not a class1 of the set.
std::vector<std::string> class2Choices(std::string_view class1, ClassChoiceSet set);
// Empty for every class2 that has no third level.
std::vector<std::string> class3Choices(std::string_view class2, ClassChoiceSet set);

// False for revenue and expense accounts (収益, 費用), which carry no opening balance.
bool openingBalanceEditable(std::string_view class1);

}  // namespace tallyleaf
