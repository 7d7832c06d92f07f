/*
 * Checks how each line of a bank or card statement is matched against the journal. An import
 * identity decides first, for either identity a row carries. Next comes the other side of a
 * transfer from another account within three days, then a hand-typed row for the same amount on
 * the right side within three days. A book row serves at most one line. Helpers build a statement
 * from date and amount specs and a book whose rows carry identities named after statement lines.
 * They also render a match as its kind plus the 摘要 of the row found, so each case compares plain
 * strings.
 */
#include "bankimport/book_matching.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "bankimport/line_identity.h"
#include "ledger/conversions.h"
#include "session/tax_pairs.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::bankimport {
namespace book_matching_test {

using Kind = BookMatch::Kind;

// This is the account whose statement most cases match.
constexpr const char* kBank = "普通預金";

// A row of the book. Identities are named: "line0", "line1"... this statement's lines; "other"
// a line of 当座預金's statement; "ownElse" a line of another 普通預金 statement.
struct BookRow {
    std::string date;
    std::string debit;
    std::string credit;
    std::string amount;
    std::string name;  // the row's 摘要, by which a case names it
    // The name is resolved by namedIdentity. Empty means a hand-typed row.
    std::string importId = {};
    // This is the line a transfer row is already tied to on its other side. A row naming a line
    // here is no longer a candidate for another.
    std::string counterImportId = {};
    TaxCode taxCode = TaxCode::none;  // a taxed one books as a 税抜経理 pair
};

// Amounts are in yen. In these cases exactly one of out and in is nonzero.
struct LineSpec {
    std::string date;
    std::int64_t out;
    std::int64_t in;
    std::string description = "ﾌﾘｺﾐ";
};

Statement matchingStatement(const std::vector<LineSpec>& specs) {
    // Lines are numbered from 2, as under a header row, and the statement has no balance column.
    Statement statement{"テスト銀行", {}, false};
    for (std::size_t i = 0; i < specs.size(); ++i) {
        StatementLine line;
        line.line = i + 2;
        line.date = specs[i].date;
        line.description = specs[i].description;
        line.paidOut = specs[i].out;
        line.paidIn = specs[i].in;
        statement.lines.push_back(line);
    }
    return statement;
}

// Empty stays empty. "other" and "ownElse" each take the identity of a one-line statement of 当座預金
// or of 普通預金. "lineN" takes identity N of this statement, read from the digits after the
// four-letter prefix; at() throws if N is out of range.
std::string namedIdentity(const std::string& name, const std::vector<std::string>& identities) {
    if (name.empty()) return {};
    if (name == "other") {
        return lineIdentities("当座預金", matchingStatement({{"2025/01/01", 1, 0}}))[0];
    }
    if (name == "ownElse") {
        return lineIdentities(kBank, matchingStatement({{"2024/12/01", 1, 0}}))[0];
    }
    return identities.at(std::stoul(name.substr(4)));
}

LedgerDocument matchingBook(const std::vector<BookRow>& rows,
                            const std::vector<std::string>& identities) {
    LedgerDocument document = testing::LedgerBuilder()
                                  .company("テスト商事")
                                  .account("110", "普通預金", "資産")
                                  .account("120", "当座預金", "資産")
                                  .account("181", "仮払消費税", "資産")
                                  .account("210", "未払金", "負債")
                                  .account("400", "売上高", "収益")
                                  .account("700", "通信費", "費用")
                                  .build();
    // With tax-excluded bookkeeping, rowsOfEntry turns a row with a tax code into an entry row and
    // a tax row. The pair cases rely on this.
    document.company.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
    for (const auto& given : rows) {
        // Both sides get the same amount text. The key is dereferenced, so each case must use a
        // parseable date and a debit account from the chart.
        JournalRow row{given.date,
                       given.debit,
                       given.amount,
                       given.credit,
                       given.amount,
                       given.name,
                       *makeCodeDateKey(given.date, document.findAccountByName(given.debit))};
        row.attributes.taxCode = given.taxCode;
        row.attributes.importId = namedIdentity(given.importId, identities);
        row.attributes.counterImportId = namedIdentity(given.counterImportId, identities);
        // std::get throws unless rowsOfEntry gave the vector alternative, so a row it rejects
        // fails the test here.
        const auto booked = rowsOfEntry(row, document);
        for (const auto& part : std::get<std::vector<JournalRow>>(booked)) {
            document.addJournalRow(part);
        }
    }
    return document;
}

// What a case expects of a line: its kind and the 摘要 of the entry row it found.
struct Expected {
    Kind kind;
    // An empty row means the case names no row, which is what a none match should have.
    std::string row = {};
};

std::string kindName(Kind kind) {
    switch (kind) {
        case Kind::none:
            return "none";
        case Kind::imported:
            return "imported";
        case Kind::transfer:
            return "transfer";
        case Kind::typed:
            return "typed";
    }
    // This is reached only for a value outside the four named kinds.
    return "?";
}

std::string describeMatch(const LedgerDocument& document, const BookMatch& match) {
    std::string text = kindName(match.kind);
    // Marking a tax row makes a case fail if a taxed pair were matched at its tax row instead of
    // its entry row.
    if (match.position) {
        const auto row = document.journal()[*match.position];
        text += " " + std::string(row.description) + (row.attributes.isTaxRow ? " (tax row)" : "");
    }
    return text;
}

struct MatchingCase {
    const char* what;
    std::vector<BookRow> book;
    std::vector<LineSpec> lines;
    std::vector<Expected> expected;
};

TEST(BookMatchingTest, FindsWhatTheBooksHoldOfEachLine) {
    const MatchingCase cases[] = {
        {"imported again, by either identity, and an overlap's new line",
         {{"2025/01/05", "通信費", kBank, "5,500", "a", "line0"},
          {"2025/01/06", "当座預金", kBank, "9,000", "b", "other", "line1"}},
         {{"2025/01/05", 5'500, 0}, {"2025/01/06", 9'000, 0}, {"2025/01/07", 700, 0}},
         {{Kind::imported, "a"}, {Kind::imported, "b"}, {Kind::none}}},
        {"an imported row stands for its own line whatever its amount and date",
         {{"2024/12/01", "通信費", kBank, "1", "a", "line0"}},
         {{"2025/01/05", 5'500, 0}},
         {{Kind::imported, "a"}}},
        {"the other side of a transfer, within 3 days",
         {{"2025/01/08", "当座預金", kBank, "50,000", "t", "other"}},
         {{"2025/01/05", 50'000, 0}},
         {{Kind::transfer, "t"}}},
        {"a transfer already matched to a line is no candidate",
         {{"2025/01/05", "当座預金", kBank, "50,000", "t", "other", "ownElse"}},
         {{"2025/01/05", 50'000, 0}},
         {{Kind::none}}},
        {"a row imported from this account's own statement is no transfer",
         {{"2025/01/05", "当座預金", kBank, "50,000", "t", "ownElse"}},
         {{"2025/01/05", 50'000, 0}},
         {{Kind::none}}},
        {"a transfer on the wrong side",
         {{"2025/01/05", kBank, "当座預金", "50,000", "t", "other"}},
         {{"2025/01/05", 50'000, 0}},
         {{Kind::none}}},
        {"typed by hand, 3 days either way",
         {{"2025/01/02", "通信費", kBank, "5,500", "before"},
          {"2025/01/13", kBank, "売上高", "33,000", "after"}},
         {{"2025/01/05", 5'500, 0}, {"2025/01/10", 0, 33'000}},
         {{Kind::typed, "before"}, {Kind::typed, "after"}}},
        {"typed 4 days away, or for another amount",
         {{"2025/01/01", "通信費", kBank, "5,500", "early"},
          {"2025/01/05", "通信費", kBank, "5,501", "other amount"}},
         {{"2025/01/05", 5'500, 0}},
         {{Kind::none}}},
        {"typed on the wrong side: money in is the account's debit",
         {{"2025/01/05", "通信費", kBank, "5,500", "out"}},
         {{"2025/01/05", 0, 5'500}},
         {{Kind::none}}},
        {"two identical rows for two identical lines, one each",
         {{"2025/01/05", "通信費", kBank, "500", "first"},
          {"2025/01/05", "通信費", kBank, "500", "second"}},
         {{"2025/01/05", 500, 0}, {"2025/01/05", 500, 0}, {"2025/01/05", 500, 0}},
         {{Kind::typed, "first"}, {Kind::typed, "second"}, {Kind::none}}},
        {"the nearest date wins, then the earlier row",
         {{"2025/01/03", "通信費", kBank, "500", "two before"},
          {"2025/01/09", "通信費", kBank, "500", "one after"},
          {"2025/01/11", "通信費", kBank, "500", "one before"},
          {"2025/01/13", "通信費", kBank, "500", "one after too"}},
         {{"2025/01/05", 500, 0}, {"2025/01/08", 500, 0}, {"2025/01/12", 500, 0}},
         {{Kind::typed, "two before"}, {Kind::typed, "one after"}, {Kind::typed, "one before"}}},
        {"an identity is decided before a transfer, a transfer before a typed row",
         {{"2025/01/05", "通信費", kBank, "800", "typed"},
          {"2025/01/08", "当座預金", kBank, "800", "transfer", "other"},
          {"2025/01/05", "当座預金", kBank, "800", "imported", "line2"}},
         {{"2025/01/05", 800, 0}, {"2025/01/05", 800, 0}, {"2025/01/05", 800, 0}},
         {{Kind::transfer, "transfer"}, {Kind::typed, "typed"}, {Kind::imported, "imported"}}},
        {"a 税抜経理 pair by its gross amount, at its entry row",
         {{"2025/01/05", "通信費", kBank, "11,000", "pair", "", "", TaxCode::taxablePurchase10}},
         {{"2025/01/05", 10'000, 0}, {"2025/01/05", 1'000, 0}, {"2025/01/05", 11'000, 0}},
         {{Kind::none}, {Kind::none}, {Kind::typed, "pair"}}},
        {"an imported pair by either row's identity, at its entry row",
         {{"2025/01/05", "通信費", kBank, "11,000", "pair", "line0", "",
           TaxCode::taxablePurchase10}},
         {{"2025/01/05", 11'000, 0}},
         {{Kind::imported, "pair"}}},
        {"an account the journal never names",
         {{"2025/01/05", "通信費", "未払金", "500", "card"}},
         {{"2025/01/05", 500, 0}},
         {{Kind::none}}},
    };
    for (const auto& c : cases) {
        const Statement statement = matchingStatement(c.lines);
        // Identities come from this very statement, so "lineN" in a book row names line N here.
        const auto identities = lineIdentities(kBank, statement);
        const LedgerDocument document = matchingBook(c.book, identities);
        const auto matches = matchAgainstBooks(document, kBank, statement, identities);
        // There is one match per statement line, in statement order, including lines left as none.
        ASSERT_EQ(matches.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const std::string expected = kindName(c.expected[i].kind) +
                                         (c.expected[i].row.empty() ? "" : " " + c.expected[i].row);
            EXPECT_EQ(describeMatch(document, matches[i]), expected) << c.what << ", line " << i;
        }
    }
}

// A card's account is 未払金. A charge is money out and matches the row crediting it; a refund is
// money in and matches the row debiting it.
TEST(BookMatchingTest, ACardChargeIsMoneyOutOfItsAccount) {
    const Statement statement =
        matchingStatement({{"2025/01/05", 3'300, 0}, {"2025/01/06", 0, 800}});
    const auto identities = lineIdentities("未払金", statement);
    const LedgerDocument document =
        matchingBook({{"2025/01/05", "通信費", "未払金", "3,300", "charge"},
                      {"2025/01/06", "未払金", "通信費", "800", "refund"}},
                     identities);
    const auto matches = matchAgainstBooks(document, "未払金", statement, identities);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(describeMatch(document, matches[0]), "typed charge");
    EXPECT_EQ(describeMatch(document, matches[1]), "typed refund");
}

TEST(BookMatchingTest, ADownloadListedNewestFirstMatchesAlike) {
    // Either listing pairs the same rows. The 01/06 line takes b the same day, and the 01/08 line
    // takes a three days back. Only the order of the results follows the file.
    const std::vector<BookRow> book = {{"2025/01/05", "通信費", kBank, "500", "a"},
                                       {"2025/01/06", "通信費", kBank, "500", "b"}};
    const std::vector<LineSpec> oldestFirst = {{"2025/01/06", 500, 0}, {"2025/01/08", 500, 0}};
    const std::vector<LineSpec> newestFirst = {{"2025/01/08", 500, 0}, {"2025/01/06", 500, 0}};
    std::vector<std::string> found[2];
    for (int listing = 0; listing < 2; ++listing) {
        const Statement statement = matchingStatement(listing == 0 ? oldestFirst : newestFirst);
        const auto identities = lineIdentities(kBank, statement);
        const LedgerDocument document = matchingBook(book, identities);
        for (const auto& match : matchAgainstBooks(document, kBank, statement, identities)) {
            found[listing].push_back(describeMatch(document, match));
        }
    }
    // Taken in the file's order, the later line would take b first and leave a to the earlier.
    EXPECT_EQ(found[0], (std::vector<std::string>{"typed b", "typed a"}));
    EXPECT_EQ(found[1], (std::vector<std::string>{"typed a", "typed b"}));
}

}  // namespace book_matching_test
}  // namespace tallyleaf::bankimport
