#include "ledger/account_name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyleaf {
namespace {

// Enough names to grow the table many times over, as a damaged journal with a different name on
// every row would: each keeps its first id, and a copy numbers them alike.
TEST(AccountNameTableTest, KeepsOneIdPerNameAsItGrows) {
    AccountNameTable table;
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back("科目" + std::to_string(i));
    names.push_back("");
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(table.intern(names[i]), i) << names[i];
    }
    const AccountNameTable copy = table;
    for (std::size_t i = 0; i < names.size(); i += 7) {
        EXPECT_EQ(table.intern(names[i]), i);
        EXPECT_EQ(copy.find(names[i]), i);
        EXPECT_EQ(copy.text(static_cast<AccountNameId>(i)), names[i]);
    }
    EXPECT_EQ(table.size(), names.size());
    EXPECT_EQ(table.find("科目5000"), std::nullopt);
    EXPECT_EQ(AccountNameTable().find(""), std::nullopt);
}

}  // namespace
}  // namespace tallyleaf
