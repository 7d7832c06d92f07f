/*
 * Checks lineIdentities and isIdentityOfAccount. lineIdentities gives each line of a Statement a
 * printable identity of kImportIdWidth bytes tied to the account, and isIdentityOfAccount tells
 * whether an identity belongs to a given account. Identities depend on date, side, amount and
 * folded description, or on the bank's row id when there is one. They must come out the same for
 * the same line when downloads overlap, run newest first or are read again, while two identical
 * lines in one file still get different identities.
 */
#include "bankimport/line_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ledger/attributes.h"

namespace tallyleaf::bankimport {
namespace line_identity_test {

// Only the date, description and one side's amount are set; every other field keeps
// StatementLine's defaults.
StatementLine outLine(std::string date, std::string description, std::int64_t yen) {
    StatementLine line;
    line.date = std::move(date);
    line.description = std::move(description);
    line.paidOut = yen;
    return line;
}

StatementLine inLine(std::string date, std::string description, std::int64_t yen) {
    StatementLine line;
    line.date = std::move(date);
    line.description = std::move(description);
    line.paidIn = yen;
    return line;
}

Statement statementOf(std::vector<StatementLine> lines) {
    // Line numbers start at 2 and follow the vector's order, so a slice or reversal renumbers the
    // lines. The overlap and reversal checks show identities do not follow these numbers.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].line = i + 2;
    return {"テスト銀行", std::move(lines), false};
}

// The two ｺﾝﾋﾞﾆ lines on 01/20 are equal in every value that is set, so only lineIdentities'
// handling of repeats tells them apart.
const std::vector<StatementLine>& januaryLines() {
    static const std::vector<StatementLine> lines = {
        outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500), inLine("2025/01/10", "ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", 110'000),
        outLine("2025/01/20", "ｺﾝﾋﾞﾆ", 500),     outLine("2025/01/20", "ｺﾝﾋﾞﾆ", 500),
        outLine("2025/01/31", "ﾔﾁﾝ", 80'000),
    };
    return lines;
}

// A four-byte prefix of a real identity, or an empty string, is not recognised as belonging to the
// account.
TEST(LineIdentityTest, IsSixteenPrintableBytesTaggedWithTheAccount) {
    const auto identities = lineIdentities("普通預金", statementOf(januaryLines()));
    ASSERT_EQ(identities.size(), januaryLines().size());
    for (const auto& identity : identities) {
        EXPECT_EQ(identity.size(), kImportIdWidth);
        EXPECT_TRUE(std::all_of(identity.begin(), identity.end(), [](char c) {
            return c > ' ' && c < 0x7F;
        })) << identity;
        EXPECT_TRUE(isIdentityOfAccount(identity, "普通預金"));
        EXPECT_FALSE(isIdentityOfAccount(identity, "当座預金"));
    }
    EXPECT_FALSE(isIdentityOfAccount(identities[0].substr(0, 4), "普通預金"));
    EXPECT_FALSE(isIdentityOfAccount("", "普通預金"));
}

// Identities live on in saved ledgers: the same line must give the same identity in every build.
TEST(LineIdentityTest, NeverChangesFromBuildToBuild) {
    const auto identities = lineIdentities("普通預金", statementOf(januaryLines()));
    EXPECT_EQ(identities[0], "bad3c8dc5d110660");
    EXPECT_EQ(identities[3], "bad32ad610ce10b8");
}

// All five January identities differ, the ｺﾝﾋﾞﾆ pair included, and recomputing from the same lines
// gives the same vector in the same order.
TEST(LineIdentityTest, TellsApartIdenticalLinesButNotTheSameFileTwice) {
    const auto first = lineIdentities("普通預金", statementOf(januaryLines()));
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    EXPECT_EQ(lineIdentities("普通預金", statementOf(januaryLines())), first);
}

TEST(LineIdentityTest, OverlappingAndReorderedDownloadsAgree) {
    const auto& january = januaryLines();
    const auto whole = lineIdentities("普通預金", statementOf(january));

    // Mid-January onwards, with February after it.
    std::vector<StatementLine> later(january.begin() + 2, january.end());
    later.push_back(outLine("2025/02/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500));
    const auto overlap = lineIdentities("普通預金", statementOf(later));
    EXPECT_EQ(std::vector<std::string>(overlap.begin(), overlap.begin() + 3),
              std::vector<std::string>(whole.begin() + 2, whole.end()));
    EXPECT_EQ(std::count(whole.begin(), whole.end(), overlap[3]), 0);

    // The same month listed newest first.
    std::vector<StatementLine> newestFirst(january.rbegin(), january.rend());
    auto reversed = lineIdentities("普通預金", statementOf(newestFirst));
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(std::set<std::string>(reversed.begin(), reversed.end()),
              std::set<std::string>(whole.begin(), whole.end()));
    // Only the first and last lines are compared one to one. Positions 2 and 3, the equal ｺﾝﾋﾞﾆ
    // pair, are checked only as part of the set.
    EXPECT_EQ(reversed[0], whole[0]);
    EXPECT_EQ(reversed[4], whole[4]);
}

// Full-width forms, blanks and a memo leave the identity unchanged. A different date, amount, side
// or description, or a row id, each changes it, and so does the account.
TEST(LineIdentityTest, FoldedDescriptionsAgreeAndEachValueCounts) {
    const std::string base =
        lineIdentities("普通預金", statementOf({outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500)}))[0];
    struct Case {
        const char* what;
        StatementLine line;
        bool same;
    };
    StatementLine withRowId = outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500);
    withRowId.bankRowId = "000123";
    StatementLine withMemo = outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500);
    withMemo.memo = "1月分";
    const Case cases[] = {
        {"full width", outLine("2025/01/05", "デンワリヨウ", 5'500), true},
        {"blanks", outLine("2025/01/05", " ﾃﾞﾝﾜ ﾘﾖｳ ", 5'500), true},
        {"memo", withMemo, true},
        {"another date", outLine("2025/01/06", "ﾃﾞﾝﾜﾘﾖｳ", 5'500), false},
        {"another amount", outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'501), false},
        {"money in", inLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500), false},
        {"another description", outLine("2025/01/05", "ｶﾞｽﾘﾖｳ", 5'500), false},
        {"a row id", withRowId, false},
    };
    for (const auto& c : cases) {
        const auto identity = lineIdentities("普通預金", statementOf({c.line}))[0];
        EXPECT_EQ(identity == base, c.same) << c.what;
    }
    EXPECT_NE(lineIdentities("当座預金", statementOf({outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500)}))[0],
              base);
}

// With a row id, two lines sharing it get one identity even though their side, amount and
// description differ. A different row id, a different date or a different account gives a
// different identity.
TEST(LineIdentityTest, ARowIdDecidesWhateverTheLineSays) {
    StatementLine first = outLine("2025/01/05", "ﾃﾞﾝﾜﾘﾖｳ", 5'500);
    first.bankRowId = "17";
    StatementLine sameRow = inLine("2025/01/05", "ﾌﾘｺﾐ", 9'000);
    sameRow.bankRowId = "17";
    StatementLine otherRow = first;
    otherRow.bankRowId = "18";
    StatementLine otherDate = first;
    otherDate.date = "2025/01/06";
    const auto identities =
        lineIdentities("普通預金", statementOf({first, sameRow, otherRow, otherDate}));
    EXPECT_EQ(identities[0], identities[1]);
    EXPECT_NE(identities[0], identities[2]);
    EXPECT_NE(identities[0], identities[3]);
    EXPECT_NE(lineIdentities("当座預金", statementOf({first}))[0], identities[0]);
}

}  // namespace line_identity_test
}  // namespace tallyleaf::bankimport
