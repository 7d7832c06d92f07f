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

// The journal against a plain vector of rows, through every way rows come and go: rows leave
// slots that later rows take, texts of every length land in the store (one longer than any
// block among them), and a view taken early must still read the same after all of it.
TEST(JournalTest, HoldsWhatAPlainListOfRowsHolds) {
    std::mt19937 random(7);
    const std::vector<std::string> names = {"現金", "売上高", "普通預金", "", "消耗品費"};
    const auto someRow = [&](int step) {
        JournalRow row;
        row.date = "2004/05/" + std::to_string(1 + step % 28);
        row.debitAccount = names[random() % names.size()];
        row.creditAccount = names[random() % names.size()];
        row.debitAmount = row.creditAmount = std::to_string(random() % 100000);
        const auto length = random() % 50 == 0 ? 5000 : random() % 40;
        row.description = std::string(length, static_cast<char>('a' + step % 26));
        if (step == 100) row.description = std::string(3 << 20, 'x');
        row.codeDateKey = "200405" + std::to_string(10 + random() % 20);
        return row;
    };

    Journal journal;
    std::vector<JournalRow> model;
    // A view lives as long as its journal: taken after the last time the journal is replaced.
    JournalRowView held;
    JournalRow heldCopy;
    for (int step = 0; step < 2000; ++step) {
        if (step == 1000) {
            held = journal[0];
            heldCopy = held.toRow();
        }
        const auto what = random() % 10;
        if (what < 5 || model.empty()) {
            const JournalRow row = someRow(step);
            const std::size_t at = journal.insert(row);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), row);
        } else if (what < 7) {
            const std::size_t at = random() % (model.size() + 1);
            const JournalRow row = someRow(step);
            journal.insertAt(at, row);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), row);
        } else if (what < 9) {
            const std::size_t at = random() % model.size();
            journal.erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (step < 1000) {
            journal = step % 2 == 0 ? Journal(journal) : std::move(Journal(journal));
        } else {
            ASSERT_EQ(Journal(journal), journal);
        }
        ASSERT_EQ(journal.size(), model.size()) << "step " << step;
    }
    EXPECT_EQ(journal.toRows(), model);

    // One id for each name, whichever side and row holds it.
    const AccountNameTable& table = journal.accountNames();
    for (const auto row : journal) {
        EXPECT_EQ(table.text(row.debitAccountId), row.debitAccount);
        EXPECT_EQ(table.text(row.creditAccountId), row.creditAccount);
        EXPECT_EQ(table.find(row.debitAccount), row.debitAccountId);
    }
    EXPECT_EQ(held, heldCopy);  // read through the view: no use after free under the sanitizers
}

}  // namespace
}  // namespace tallyleaf
