/*
 * Checks the running-balance proof of an imported statement. Each shown balance is compared with
 * the previous shown balance plus money in and minus money out, taking lines in date order
 * whichever way the file lists them. Each mismatch is reported once, as the two file lines around
 * it and the shown balance minus the expected one. A line without a balance carries its money on
 * to the next line that has one. A statement without a balance column yields no breaks. Breaks are
 * also turned into a message in yen.
 */
#include "bankimport/balance_proof.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tallyleaf::bankimport {

// gtest finds this printer by argument-dependent lookup, so failing comparisons of BalanceBreak
// vectors print as readable triples.
void PrintTo(const BalanceBreak& gap, std::ostream* out) {
    *out << "{" << gap.lineBefore << ", " << gap.lineAfter << ", " << gap.difference << "}";
}

namespace balance_proof_test {

struct Movement {
    std::string date;
    std::int64_t out;
    std::int64_t in;
    std::optional<std::int64_t> balance;
};

// File lines from 2: line 1 is the header.
Statement provingStatement(const std::vector<Movement>& movements, bool hasBalance = true) {
    // The third field marks whether the statement has a balance column. The line list starts empty
    // and is filled below.
    Statement statement{"テスト銀行", {}, hasBalance};
    std::size_t line = 2;
    for (const auto& m : movements) {
        StatementLine l;
        l.line = line++;
        l.date = m.date;
        l.description = "ﾃｽﾄ";
        l.paidOut = m.out;
        l.paidIn = m.in;
        l.balance = m.balance;
        statement.lines.push_back(l);
    }
    return statement;
}

TEST(BalanceProofTest, FindsEachBreakAndItsDifference) {
    struct Case {
        const char* what;
        std::vector<Movement> movements;
        std::vector<BalanceBreak> breaks;
    };
    const Case cases[] = {
        {"whole",
         {{"2025/01/01", 0, 0, 100'000},
          {"2025/01/05", 3'300, 0, 96'700},
          {"2025/01/10", 0, 50'000, 146'700}},
         {}},
        {"a ¥3,300 payment missing between lines 3 and 4",
         {{"2025/01/01", 0, 0, 100'000},
          {"2025/01/05", 1'000, 0, 99'000},
          {"2025/01/10", 0, 50'000, 145'700}},
         {{3, 4, -3'300}}},
        {"a line doubled",
         {{"2025/01/01", 0, 0, 100'000},
          {"2025/01/05", 1'000, 0, 99'000},
          {"2025/01/05", 1'000, 0, 99'000},
          {"2025/01/10", 0, 500, 99'500}},
         {{3, 4, 1'000}}},
        {"two breaks, each told once",
         {{"2025/01/01", 0, 0, 100'000},
          {"2025/01/02", 100, 0, 99'800},
          {"2025/01/03", 100, 0, 99'700},
          {"2025/01/04", 0, 300, 100'300}},
         {{2, 3, -100}, {4, 5, 300}}},
        {"newest first, whole",
         {{"2025/01/10", 0, 50'000, 146'700},
          {"2025/01/05", 3'300, 0, 96'700},
          {"2025/01/01", 0, 0, 100'000}},
         {}},
        {"newest first, a payment missing",
         {{"2025/01/20", 500, 0, 145'200},
          {"2025/01/10", 0, 50'000, 145'700},
          {"2025/01/05", 1'000, 0, 99'000},
          {"2025/01/01", 0, 0, 100'000}},
         {{3, 4, -3'300}}},
        {"a line without a 残高 carries its money on",
         {{"2025/01/01", 0, 0, 100'000},
          {"2025/01/02", 2'000, 0, std::nullopt},
          {"2025/01/03", 1'000, 0, 97'000}},
         {}},
        {"one line", {{"2025/01/01", 500, 0, 100'000}}, {}},
        {"none", {}, {}},
    };
    // Every case uses a balance column, so only the movements and balances decide the result.
    for (const auto& c : cases) {
        EXPECT_EQ(balanceBreaks(provingStatement(c.movements)), c.breaks) << c.what;
    }
}

TEST(BalanceProofTest, AStatementWithoutABalanceColumnProvesNothing) {
    // Without the column, the shown balances are ignored. Even 5 after 100,000 less 1,000 reports
    // nothing.
    const Statement statement = provingStatement(
        {{"2025/01/01", 0, 0, 100'000}, {"2025/01/05", 1'000, 0, 5}}, /*hasBalance=*/false);
    EXPECT_TRUE(balanceBreaks(statement).empty());
}

TEST(BalanceProofTest, TellsTheBreakInWords) {
    // The message drops the sign of the difference and groups the yen with commas.
    EXPECT_EQ(breakMessage({41, 42, -3'300}), "行 41 と 行 42 の間で残高が 3,300 円合いません");
    EXPECT_EQ(breakMessage({2, 3, 1'234'567}), "行 2 と 行 3 の間で残高が 1,234,567 円合いません");
}

}  // namespace balance_proof_test
}  // namespace tallyleaf::bankimport
