#include "ledger/journal.h"

#include <gtest/gtest.h>

namespace tallyleaf {
namespace {

JournalRow rowWithKey(std::string key, std::string description = "") {
    JournalRow row;
    row.codeDateKey = std::move(key);
    row.description = std::move(description);
    return row;
}

// A window that keeps a row's id must find that row again wherever later changes moved it.
TEST(JournalRowIdTest, FollowsItsRowAsOtherRowsComeAndGo) {
    Journal journal;
    journal.insert(rowWithKey("20040110", "b"));
    const JournalRowId held = journal.idAt(journal.insert(rowWithKey("20040115", "c")));

    journal.insert(rowWithKey("20040101", "a"));  // before it
    journal.insert(rowWithKey("20040120", "d"));  // after it
    ASSERT_EQ(journal.positionOf(held), 2u);
    EXPECT_EQ(journal[*journal.positionOf(held)].description, "c");

    journal.erase(0);
    EXPECT_EQ(journal.positionOf(held), 1u);

    journal.erase(1);
    EXPECT_EQ(journal.positionOf(held), std::nullopt);
}

TEST(JournalRowIdTest, IsNeverReusedByALaterRow) {
    Journal journal;
    const JournalRowId removed = journal.idAt(journal.insert(rowWithKey("20040110")));
    journal.erase(0);
    journal.insert(rowWithKey("20040110"));
    journal.assign({rowWithKey("20040110"), rowWithKey("20040111")});
    EXPECT_EQ(journal.positionOf(removed), std::nullopt);
}

TEST(JournalTest, CopyIsDeepAndEqualByText) {
    Journal original;
    original.insert(rowWithKey("20040110", "original"));
    Journal copy = original;
    EXPECT_EQ(copy, original);

    copy.insert(rowWithKey("20040111"));
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.size(), 1u);
    EXPECT_EQ(original[0].description, "original");
}

}  // namespace
}  // namespace tallyleaf
