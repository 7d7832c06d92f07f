/*
 * Checks how LedgerDocument orders its journal and chart and how it looks up accounts. Journal
 * rows sort by a text key built by makeCodeDateKey, made of the eight date digits followed by the
 * first three characters of the debit account's code. Rows with equal keys keep the order in which
 * they were added, and addJournalRow returns the row's new position. The fixture chart's codes
 * sort differently as text and as numbers, so each expected order shows which comparison is used.
 * LedgerBuilder supplies the fixture documents.
 */
#include "ledger/ledger_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;

// A chart whose codes sort differently as text and as numbers.
LedgerBuilder chart() {
    // Resulting keys: 現金 gives "101", 普通預金 "102", 消耗品費 "520" and 売上高 "41"; as text these sort 101
    // < 102 < 41 < 520.
    LedgerBuilder builder;
    builder.company("株式会社テスト")
        .account("1011", "現金", "資産")
        .account("1020", "普通預金", "資産")
        .account("5201", "消耗品費", "費用")
        .account("41", "売上高", "収益");
    return builder;
}

// Descriptions in journal order; the tests use them as row labels to read the order.
std::vector<std::string> descriptions(const LedgerDocument& document) {
    std::vector<std::string> out;
    for (const auto row : document.journal()) out.emplace_back(row.description);
    return out;
}

// A row whose key is made as the entry area makes it.
JournalRow row(const LedgerDocument& document, std::string date, std::string debit,
               std::string description) {
    // An unknown debit name makes findAccountByName return nullptr, and the key is then the date
    // alone. value() throws if the date does not parse, so every date passed here must be valid.
    const auto key = makeCodeDateKey(date, document.findAccountByName(debit));
    // Every row credits 売上高 with 1,000 on both sides, so only the date and the debit account
    // affect its place.
    return {date, debit, "1,000", "売上高", "1,000", std::move(description), key.value()};
}

TEST(JournalOrderTest, RowsOfOneDayFollowTheDebitCodeWhateverTheEntryOrder) {
    // Each code picks the debit account and also serves as the description, so the expected order
    // is the same for both entry orders.
    const std::vector<std::vector<std::string>> entryOrders = {{"520", "101"}, {"101", "520"}};
    for (const auto& order : entryOrders) {
        auto builder = chart();
        for (const auto& code : order) {
            builder.entry("2004/01/10", code == "101" ? "現金" : "消耗品費", "売上高", "1,000",
                          code);
        }
        EXPECT_EQ(descriptions(builder.build()), (std::vector<std::string>{"101", "520"}));
    }
}

TEST(JournalOrderTest, AnEarlierDayComesFirst) {
    // 2004/01/09 and 2004/01/10 would sort the other way as "2004/1/9" and "2004/1/10".
    const auto document = chart()
                              .entry("2004/1/10", "消耗品費", "売上高", "1,000", "10th")
                              .entry("2004/1/9", "消耗品費", "売上高", "1,000", "9th")
                              .build();
    EXPECT_EQ(descriptions(document), (std::vector<std::string>{"9th", "10th"}));
    // Dates are stored zero-padded, which keeps the date text and its key in step.
    EXPECT_EQ(document.journal()[0].date, "2004/01/09");
}

// "next day" has the key 20040111101, which sorts after "third" (20040110102), so the day counts
// before the code.
TEST(JournalOrderTest, EqualKeysStayInTheOrderAdded) {
    const auto document = chart()
                              .entry("2004/01/10", "現金", "売上高", "1,000", "first")
                              .entry("2004/01/11", "現金", "売上高", "1,000", "next day")
                              .entry("2004/01/10", "現金", "売上高", "1,000", "second")
                              .entry("2004/01/10", "普通預金", "売上高", "1,000", "third")
                              .build();
    // "second" shares its key with "first" and must not jump ahead of it.
    EXPECT_EQ(descriptions(document),
              (std::vector<std::string>{"first", "second", "third", "next day"}));
}

TEST(JournalOrderTest, ARowForAnEarlierDayIsPlacedWithinItsDay) {
    auto document = chart()
                        .entry("2004/01/05", "現金", "売上高", "1,000", "a")
                        .entry("2004/01/05", "消耗品費", "売上高", "1,000", "b")
                        .entry("2004/01/10", "現金", "売上高", "1,000", "c")
                        .build();
    // The key 20040105102 falls between a (…101) and b (…520), so the new row lands at position 1.
    const auto position = document.addJournalRow(row(document, "2004/01/05", "普通預金", "new"));
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(descriptions(document), (std::vector<std::string>{"a", "new", "b", "c"}));

    // Its key equals c's, so it goes after c at index 4, never before it.
    const auto last = document.addJournalRow(row(document, "2004/01/10", "現金", "same as c"));
    EXPECT_EQ(last, 4u);
}

TEST(JournalOrderTest, ReplacingTheJournalEqualsAddingOneByOne) {
    const auto base = chart().build();
    const std::vector<JournalRow> rows = {
        row(base, "2004/01/10", "消耗品費", "1"), row(base, "2004/01/09", "現金", "2"),
        row(base, "2004/01/10", "現金", "3"),     row(base, "2004/01/10", "消耗品費", "4"),
        row(base, "2004/01/09", "現金", "5"),     row(base, "2004/01/10", "不明", "6"),
        row(base, "2004/02/01", "売上高", "7"),
    };
    auto oneByOne = base;
    for (const auto& r : rows) oneByOne.addJournalRow(r);
    auto whole = base;
    whole.replaceJournal(rows);
    EXPECT_EQ(whole.journal(), oneByOne.journal());
    // Trace: 不明 is not in the chart, so row 6's key is just "20040110". A prefix sorts before its
    // extensions, so row 6 comes first within its day, ahead of 3 ("…101") and of 1 and 4
    // ("…520").
    EXPECT_EQ(descriptions(whole), (std::vector<std::string>{"2", "5", "6", "3", "1", "4", "7"}));
}

TEST(JournalOrderTest, RemovingARowClosesTheGap) {
    auto document = chart()
                        .entry("2004/01/05", "現金", "売上高", "1,000", "a")
                        .entry("2004/01/06", "現金", "売上高", "1,000", "b")
                        .entry("2004/01/07", "現金", "売上高", "1,000", "c")
                        .build();
    document.removeJournalRow(1);
    EXPECT_EQ(descriptions(document), (std::vector<std::string>{"a", "c"}));
    // Only two rows remain, so index 2 is out of range and the call leaves the journal unchanged.
    document.removeJournalRow(2);  // past the end: nothing to remove
    EXPECT_EQ(descriptions(document), (std::vector<std::string>{"a", "c"}));
}

TEST(ChartOrderTest, CodesSortAsText) {
    LedgerDocument document;
    document.replaceChart({{"200", "B", "資産", "", "", "0"},
                           {"1000", "A", "資産", "", "", "0"},
                           {"30", "C", "資産", "", "", "0"}});
    // As text "1000" < "200" < "30", which is the reverse of their numeric order.
    EXPECT_EQ(document.accountNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(document.accounts()[1].code, "200");
}

TEST(FindAccountByNameTest, MatchesExactlyAndTakesTheFirstInChartOrder) {
    LedgerDocument document;
    document.replaceChart({{"300", "現金", "資産", "", "", "0"},
                           {"100", "ABC", "資産", "", "", "0"},
                           {"200", "現金", "資産", "", "", "0"}});
    struct Case {
        std::string_view name;
        const char* code;  // nullptr: not found
    };
    // Lookup does no trimming, width folding, case folding or prefix matching, and an empty name
    // finds nothing.
    const Case cases[] = {
        {"現金", "200"},     {"ABC", "100"},   {"現金 ", nullptr},
        {"現金　", nullptr},  // full-width blank
        {" 現金", nullptr},  {"abc", nullptr}, {"ＡＢＣ", nullptr},
        {"現", nullptr},     {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto* found = document.findAccountByName(c.name);
        if (c.code == nullptr) {
            EXPECT_EQ(found, nullptr) << '"' << c.name << '"';
        } else {
            ASSERT_NE(found, nullptr) << '"' << c.name << '"';
            EXPECT_EQ(found->code, c.code) << '"' << c.name << '"';
        }
    }
}

TEST(MakeCodeDateKeyTest, DateThenTheFirstThreeCharactersOfTheCode) {
    struct Case {
        std::string_view date;
        std::optional<std::string> code;  // nullopt: the debit account is unknown
        std::optional<std::string> key;
    };
    // A code shorter than three characters is kept whole, a missing or empty code leaves the date
    // alone, and an invalid or empty date gives nullopt.
    const Case cases[] = {
        {"2004/1/5", "1101", "20040105110"},
        {"2004/1/5", "12", "2004010512"},
        {"2004/1/5", std::nullopt, "20040105"},
        {"2004-01-05", "110", "20040105110"},
        {"2004/01/05", "", "20040105"},
        {"2004/01/05", "現金預金", "20040105現金預"},  // characters, not bytes
        {"2004/02/30", "1101", std::nullopt},
        {"", "1101", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<AccountRow> account;
        if (c.code) account = AccountRow{*c.code, "科目", "資産", "", "", "0"};
        EXPECT_EQ(makeCodeDateKey(c.date, account ? &*account : nullptr), c.key)
            << c.date << " / " << c.code.value_or("(none)");
    }
}

TEST(LedgerDocumentTest, ClearEmptiesEverything) {
    auto document = chart().entry("2004/01/05", "現金", "売上高", "1,000", "a").build();
    document.setCurrentPath("/home/user/帳簿.tlyb");
    document.clear();
    // Equality with a default document shows that company, chart, journal and path are all reset.
    EXPECT_EQ(document, LedgerDocument());
    EXPECT_TRUE(document.company.companyName.empty());
    EXPECT_TRUE(document.accountNames().empty());
    EXPECT_TRUE(document.journal().empty());
    EXPECT_TRUE(document.currentPath().empty());
}

}  // namespace
}  // namespace tallyleaf
