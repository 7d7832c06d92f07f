// The fixed texts of the three-level account classification (所属1, 所属2, 所属3), the lists the
// two account windows offer, and what class1 says of an account: the side on which its balance
// grows, the statement it belongs on, whether it carries an opening balance.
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

// The side on which an account's balance grows: debit for 資産 and 費用, credit for 負債, 資本
// and 収益. A class1 outside the five (an old file may hold one) has none: rows never move it.
enum class NormalSide { none, debit, credit };
NormalSide normalSideOf(std::string_view class1);

// +1 when a debit raises the account's balance, -1 when it lowers it, 0 for NormalSide::none.
int debitSign(std::string_view class1);

// 資産, 負債 and 資本: the balance sheet's accounts, which carry their balance into the next
// period.
bool isBalanceSheetClass(std::string_view class1);
// 収益 and 費用: the income statement's accounts, which start every period at nothing.
bool isIncomeStatementClass(std::string_view class1);

// False for revenue and expense accounts, which carry no opening balance.
bool openingBalanceEditable(std::string_view class1);

}  // namespace tallyleaf
