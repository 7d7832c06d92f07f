/*
 * Checks that JournalIndex, built from a ledger document, lists for each account name the journal
 * rows naming it on either side, each row once and in journal order, and that it reports the
 * journal's row count.
 */
#include "generalledger/journal_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

// Copies the rows that rowsOf gives into a vector, so EXPECT_EQ can compare them with a literal
// list.
std::vector<std::size_t> rowsOf(const JournalIndex& index, std::string_view name) {
    const auto rows = index.rowsOf(name);
    return {rows.begin(), rows.end()};
}

TEST(JournalIndexTest, ListsEachRowOnceInJournalOrder) {
    const auto document = testing::LedgerBuilder()
                              .account("101", "現金", "資産")
                              .account("401", "売上高", "収益")
                              .entry("2004/04/05", "現金", "売上高", "1")
                              .entry("2004/04/06", "現金", "現金", "2")
                              .entry("2004/04/07", "売上高", "売上高", "3")
                              .entry("2004/04/08", "売上高", "現金", "4")
                              .build();
    const JournalIndex index(document);
    // Row 1 names 現金 on both sides yet appears once, and row 2, which has no 現金, is left out.
    EXPECT_EQ(rowsOf(index, "現金"), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(rowsOf(index, "売上高"), (std::vector<std::size_t>{0, 2, 3}));
    // Names match exactly: a trailing blank is another name.
    EXPECT_TRUE(index.rowsOf("現金 ").empty());
    EXPECT_EQ(index.journalSize(), 4u);
}

}  // namespace
}  // namespace tallyleaf
