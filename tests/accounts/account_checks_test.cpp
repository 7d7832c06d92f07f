/*
 * Tests the account input checks against a chart holding the codes 0012 and 100. A table of edits
 * to one filled row gives, for each edit, the refusal text expected from checkNewAccount and from
 * checkChangedAccount, so where two faults meet, the cases show which check comes first. A second
 * test checks which names a journal counts as used.
 */
#include "accounts/account_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "accounts/account_messages.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;

// The baseline row, which the "all filled" case shows both checks accept; every case edits a fresh
// copy of it.
AccountRow typed() { return {"101", "普通預金", "資産", "流動資産", "", "12,000"}; }

struct InputCase {
    const char* what;
    std::function<void(AccountRow&)> edit;
    std::optional<std::string> added;    // checkNewAccount's answer
    std::optional<std::string> changed;  // checkChangedAccount's answer
};

// The refusal's text; every refusal of these checks is shown without an icon.
std::optional<std::string> textOf(const std::optional<Notice>& refusal) {
    if (!refusal) return std::nullopt;
    // This expectation runs inside every comparison, so a refusal with an icon fails the test even
    // when its text matches.
    EXPECT_EQ(refusal->icon, NoticeIcon::none);
    return refusal->text;
}

TEST(AccountChecksTest, AddAndChangeCheckTheInputsInTheirOrder) {
    using namespace messages;
    const std::string fill = kFillEveryAccountInput;
    // An accepted input gives nullopt.
    const auto ok = std::nullopt;
    const InputCase cases[] = {
        {"all filled", [](AccountRow&) {}, ok, ok},
        {"no class3", [](AccountRow& a) { a.class3.clear(); }, ok, ok},
        {"no opening balance", [](AccountRow& a) { a.openingBalance.clear(); }, fill, fill},
        {"no code", [](AccountRow& a) { a.code.clear(); }, fill, fill},
        {"no name", [](AccountRow& a) { a.name.clear(); }, fill, fill},
        {"no class1", [](AccountRow& a) { a.class1.clear(); }, fill, fill},
        {"no class2", [](AccountRow& a) { a.class2.clear(); }, fill, fill},
        {"empty before numeric",
         [](AccountRow& a) {
             // An empty name outranks the non-numeric code, so the fill message wins.
             a.code = "12a";
             a.name.clear();
         },
         fill, fill},
        {"code 1.5", [](AccountRow& a) { a.code = "1.5"; }, ok, ok},
        {"code -1", [](AccountRow& a) { a.code = "-1"; }, ok, ok},
        {"code 12a", [](AccountRow& a) { a.code = "12a"; }, kCodeAndAmountNotNumeric,
         kCodeNotNumeric},
        {"code of full-width digits", [](AccountRow& a) { a.code = "１２"; },
         kCodeAndAmountNotNumeric, kCodeNotNumeric},
        {"balance of letters", [](AccountRow& a) { a.openingBalance = "abc"; },
         kCodeAndAmountNotNumeric, kCodeNotNumeric},
        {"code taken", [](AccountRow& a) { a.code = "100"; }, kCodeOrNameTaken, ok},
        {"name taken", [](AccountRow& a) { a.name = "現金"; }, kCodeOrNameTaken, ok},
        {"numeric before taken",
         [](AccountRow& a) {
             // A taken code meets a bad balance, and the numeric message wins.
             a.code = "100";
             a.openingBalance = "x";
         },
         kCodeAndAmountNotNumeric, kCodeNotNumeric},
        {"12 beside 0012", [](AccountRow& a) { a.code = "12"; }, ok, ok},
    };
    // The code 12 is accepted beside 0012, so codes are not matched by their numeric value.
    WorkingChart chart;
    chart.load({{"0012", "小口現金", "資産", "流動資産", "", "0"},
                {"100", "現金", "資産", "流動資産", "", "0"}});
    for (const InputCase& c : cases) {
        AccountRow inputs = typed();
        c.edit(inputs);
        EXPECT_EQ(textOf(checkNewAccount(inputs, chart)), c.added) << c.what;
        // checkChangedAccount gets only the inputs, so the chart cannot affect its answer.
        EXPECT_EQ(textOf(checkChangedAccount(inputs)), c.changed) << c.what;
    }
}

TEST(AccountChecksTest, AnAccountIsInUseWhenARowNamesItOnEitherSide) {
    const LedgerDocument ledger = LedgerBuilder()
                                      .account("101", "現金", "資産")
                                      .account("401", "売上", "収益")
                                      .account("501", "仕入", "費用")
                                      .entry("2004/01/10", "現金", "売上", "1,000")
                                      .build();
    EXPECT_TRUE(journalNamesAccount(ledger.journal(), "現金"));
    EXPECT_TRUE(journalNamesAccount(ledger.journal(), "売上"));
    // Only a whole name on a row counts: a trailing space or a prefix does not, nor does a chart
    // account that no row names.
    for (const char* unused : {"仕入", "現金 ", "売"}) {
        EXPECT_FALSE(journalNamesAccount(ledger.journal(), unused)) << unused;
    }
}

}  // namespace
}  // namespace tallyleaf
