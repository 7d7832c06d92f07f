#include "ledger/journal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ledger/conversions.h"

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

TEST(JournalTest, InsertAtPutsTheRowAtThatPlaceAmongEqualKeys) {
    Journal journal;
    journal.insert(rowWithKey("20040110", "a"));
    journal.insert(rowWithKey("20040110", "c"));
    const JournalRowId c = journal.idAt(1);
    journal.insertAt(1, rowWithKey("20040110", "b"));
    journal.insertAt(0, rowWithKey("20040120", "first"));  // against its key
    journal.insertAt(4, rowWithKey("20040101", "last"));

    std::string order;
    for (const auto row : journal) order += std::string(row.description) + " ";
    EXPECT_EQ(order, "first a b c last ");
    EXPECT_EQ(journal.positionOf(c), 3u);
    EXPECT_NE(journal.idAt(2), c);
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

bool datesAscendByLooking(const Journal& journal) {
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const auto date = parseDateText(journal[i].date);
        if (!date) return false;
        if (i > 0 && *date < *parseDateText(journal[i - 1].date)) return false;
    }
    return true;
}

// Keys that mostly follow the dates, sometimes blank or stale, and dates that sometimes do not
// read: whatever rows come and go, the journal's count says what looking at every row says.
TEST(JournalTest, KnowsWhetherItsDatesAscendAsRowsComeAndGo) {
    std::mt19937 random(12);
    const auto someRow = [&random] {
        const int day = 1 + static_cast<int>(random() % 28);
        const std::string date = "2004/05/" + std::to_string(day);
        JournalRow row;
        row.date = random() % 11 == 0 ? "2004/05/32" : date;
        const auto kind = random() % 8;
        row.codeDateKey = kind == 0   ? ""
                          : kind == 1 ? "20040401"
                                      : "200405" + std::to_string(10 + day);
        return row;
    };
    Journal journal;
    int ascending = 0;
    for (int step = 0; step < 3000; ++step) {
        const auto what = random() % 10;
        if (what < 4 || journal.empty()) {
            journal.insert(someRow());
        } else if (what < 6) {
            // Where an undone removal puts a row back, its key notwithstanding.
            journal.insertAt(random() % (journal.size() + 1), someRow());
        } else if (what < 9) {
            journal.erase(random() % journal.size());
        } else {
            std::vector<JournalRow> rows;
            for (int i = 0; i < 3; ++i) rows.push_back(someRow());
            journal.assign(std::move(rows));
        }
        if (step % 97 == 0) journal = Journal(journal);
        if (step % 89 == 0) journal = std::move(Journal(journal));
        ASSERT_EQ(journal.datesAscend(), datesAscendByLooking(journal)) << "step " << step;
        ascending += journal.datesAscend() ? 1 : 0;
    }
    // Both answers were given often.
    EXPECT_GT(ascending, 100);
    EXPECT_LT(ascending, 2900);
}

}  // namespace
}  // namespace tallyleaf
