/*
 * Checks computeBalanceSheet against small ledgers, with companyBook as the shared balanced chart
 * of five journal rows. sheetOf and bsFailureOf unwrap the variant the computation returns. When
 * the other alternative comes back, they record a test failure and hand back an empty value. The
 * tests cover the layout of every section and how a period's end date decides which rows count.
 * They also cover where the profit line goes when no retained-earnings account is listed, the
 * failure for an empty journal, and the messages for data that does not convert or overflows.
 */
#include "statements/balance_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/bad_data.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {

// gtest prints rows with this in failure messages, with fields separated by bars, so a layout
// mismatch shows which cell differs.
void PrintTo(const BalanceSheetRow& row, std::ostream* out) {
    *out << "{" << row.section << "|" << row.group << "|" << row.subgroup << "|" << row.account
         << "|" << row.amount << "|" << row.total << "}";
}

namespace {

using BsRow = BalanceSheetRow;

// Opening balances that balance, counting 敷金 (no class3) and 未処分 (未処分利益), which the
// sheet lists nowhere; a negative opening balance; accounts that stay or come to zero.
LedgerDocument companyBook() {
    // Opening assets 62,000 - 5,000 + 500,000 + 30,000 = 587,000 match 50,000 + 200,000 + 300,000
    // + 10,000 + 20,000 + 7,000 = 587,000 on the other side. The rows earn 100,000 of sales less
    // 40,000 of purchases, 60,000 in all.
    return testing::LedgerBuilder()
        .account("101", "現金", "資産", "62,000", "流動資産")
        .account("102", "普通預金", "資産", "-5,000", "流動資産")
        .account("103", "売掛金", "資産", "0", "流動資産")
        .account("111", "建物", "資産", "500,000", "固定資産", "有形固定資産")
        .account("112", "ソフトウェア", "資産", "0", "固定資産", "無形固定資産")
        .account("113", "敷金", "資産", "30,000", "固定資産", "")
        .account("201", "買掛金", "負債", "50,000", "流動負債")
        .account("211", "長期借入金", "負債", "200,000", "固定負債")
        .account("301", "資本金", "資本", "300,000", "資本金")
        .account("311", "資本準備金", "資本", "0", "資本剰余金", "資本準備金")
        .account("321", "利益準備金", "資本", "10,000", "利益剰余金", "利益準備金")
        .account("323", "繰越利益", "資本", "20,000", "利益剰余金", "繰越利益")
        .account("324", "未処分", "資本", "7,000", "利益剰余金", "未処分利益")
        .account("331", "自己株式", "資本", "0", "自己株式")
        .account("401", "売上", "収益", "0", "売上高")
        .account("501", "仕入", "費用", "0", "売上原価")
        .entry("2004/04/01", "現金", "売上", "100,000")
        .entry("2004/04/15", "仕入", "買掛金", "40,000")
        .entry("2004/05/01", "自己株式", "現金", "8,000")
        .entry("2004/05/31", "普通預金", "現金", "5,000")
        .entry("2004/06/30", "買掛金", "現金", "50,000")
        .build();
}

BalanceSheet sheetOf(const LedgerDocument& document, const ReportPeriod& period) {
    auto result = computeBalanceSheet(document, period);
    // A failure is recorded and an empty sheet returned, so the caller's expectations fail on
    // contents instead of reading the wrong alternative.
    if (auto* failure = std::get_if<LedgerFailure>(&result)) {
        ADD_FAILURE() << "failed: " << failure->notice.text;
        return {};
    }
    return std::get<BalanceSheet>(std::move(result));
}

LedgerFailure bsFailureOf(const LedgerDocument& document, const ReportPeriod& period) {
    auto result = computeBalanceSheet(document, period);
    if (!std::holds_alternative<LedgerFailure>(result)) {
        ADD_FAILURE() << "computed a sheet";
        return {};
    }
    return std::get<LedgerFailure>(std::move(result));
}

// Returns the amount on the first row naming the account, or an empty string when the account has
// no line, as for one whose balance came to zero.
std::string amountOf(const BalanceSheet& sheet, const std::string& account) {
    const auto row = std::find_if(sheet.rows.begin(), sheet.rows.end(),
                                  [&](const BsRow& r) { return r.account == account; });
    return row == sheet.rows.end() ? "" : row->amount;
}

TEST(BalanceSheetTest, LaysOutEveryGroupAndTheProfitThatBalancesIt) {
    // The all period is drawn up at the last row's date, 2004/06/30.
    const auto sheet = sheetOf(companyBook(), {PeriodKind::all, "", ""});

    EXPECT_EQ(sheet.asOfCaption, "2004/06/30現在");
    // A group's sum stands in the total column of its last line, so a group with accounts leaves
    // its heading's total empty and one without carries 0 on its heading. For example, 現金 is
    // 62,000 + 100,000 - 8,000 - 5,000 - 50,000 = 99,000.
    const std::vector<BsRow> expected = {
        {"資産の部", "", "", "", "", ""},
        {"", "流動資産", "", "", "", ""},
        {"", "", "", "現金", "99,000", "99,000"},  // 普通預金 came to zero, 売掛金 stayed there
        {"", "固定資産", "", "", "", ""},
        {"", "", "有形固定資産", "", "", ""},
        {"", "", "", "建物", "500,000", "500,000"},
        {"", "", "無形固定資産", "", "", "0"},
        {"", "", "投資等", "", "", "0"},
        {"", "繰延資産", "", "", "", "0"},
        {"", "", "資産合計", "", "", "599,000"},  // without 敷金
        {},
        {"負債の部", "", "", "", "", ""},
        {"", "流動負債", "", "", "", ""},
        {"", "", "", "買掛金", "40,000", "40,000"},
        {"", "固定負債", "", "", "", ""},
        {"", "", "", "長期借入金", "200,000", "200,000"},
        {"", "", "負債合計", "", "", "240,000"},
        {},
        {"資本の部", "", "", "", "", ""},
        {"", "資本金", "", "", "", ""},
        {"", "", "", "資本金", "300,000", "300,000"},
        {"", "資本剰余金", "", "", "", ""},
        {"", "", "資本準備金", "", "", "0"},
        {"", "", "その他資本準備金", "", "", "0"},
        {"", "利益剰余金", "", "", "", ""},
        {"", "", "利益準備金", "", "", ""},
        {"", "", "", "利益準備金", "10,000", "10,000"},
        {"", "", "任意積立金", "", "", "0"},
        {"", "", "当期未処分利益", "", "", ""},
        {"", "", "", "繰越利益", "20,000", ""},
        // 60,000 earned, less 敷金 (30,000) and plus 未処分 (7,000), which no group holds.
        {"", "", "", "当期利益", "37,000", "57,000"},
        {"", "", "その他有価証券評価差額金", "", "", "0"},
        {"", "", "自己株式", "", "", ""},
        {"", "", "", "自己株式", "-8,000", "-8,000"},
        {"", "", "資本合計", "", "", "359,000"},
        {"", "", "負債および資本合計", "", "", "599,000"},
    };
    // The profit is the figure that makes both sides meet: 599,000 of listed assets, less 240,000
    // of liabilities and 300,000 + 10,000 + 20,000 - 8,000 = 322,000 of other listed capital,
    // leaves 37,000.
    EXPECT_EQ(sheet.rows, expected);
}

// One as-of case: the period, the caption it must produce, and the expected lines for 現金, 普通預金 and
// 当期利益.
struct AsOfCase {
    const char* name;
    ReportPeriod period;
    std::string caption;
    std::string cash;     // 現金's balance
    std::string deposit;  // 普通預金's balance, empty when it is not listed
    std::string profit;
};

// Names the case in gtest output instead of dumping its fields.
void PrintTo(const AsOfCase& c, std::ostream* out) { *out << c.name; }

class BalanceSheetAsOfTest : public ::testing::TestWithParam<AsOfCase> {};

TEST_P(BalanceSheetAsOfTest, CountsEveryRowUpToTheEndDate) {
    const auto& param = GetParam();
    const auto sheet = sheetOf(companyBook(), param.period);

    EXPECT_EQ(sheet.asOfCaption, param.caption);
    EXPECT_EQ(amountOf(sheet, "現金"), param.cash);
    EXPECT_EQ(amountOf(sheet, "普通預金"), param.deposit);
    EXPECT_EQ(amountOf(sheet, "当期利益"), param.profit);
}

// At 2004/3/31 no row counts: listed assets 62,000 - 5,000 + 500,000 = 557,000, less 250,000 of
// liabilities and 330,000 of capital, leave -23,000. By 2004/5/31 cash is 62,000 + 100,000 - 8,000
// - 5,000 = 149,000, counting that day's row, and 普通預金 is back to zero and unlisted.
INSTANTIATE_TEST_SUITE_P(
    Periods, BalanceSheetAsOfTest,
    ::testing::Values(
        // Opening balances only; the profit is what 敷金 and 未処分 leave out.
        AsOfCase{"ToDateBeforeTheFirstRow",
                 {PeriodKind::toDate, "", "2004/3/31"},
                 "2004/03/31現在",
                 "62,000",
                 "-5,000",
                 "-23,000"},
        AsOfCase{"RowOnTheEndDateCounted",
                 {PeriodKind::toDate, "", "2004/5/31"},
                 "2004/05/31現在",
                 "149,000",
                 "",
                 "37,000"},
        // A range is drawn up at its end date: rows before its start count too.
        AsOfCase{"RangeAtItsEndDate",
                 {PeriodKind::range, "2004/5/1", "2004/5/31"},
                 "2004/05/31現在",
                 "149,000",
                 "",
                 "37,000"}),
    [](const auto& info) { return std::string(info.param.name); });

// With 繰越利益 at zero and unlisted, 当期利益 comes right after its heading and, as the subgroup's only
// line, carries the total too. The opening 1,000 has no capital against it, so the profit is the
// whole 1,500.
TEST(BalanceSheetTest, ProfitLineFollowsTheHeadingWhenNoRetainedEarningsAccountIsListed) {
    const auto document = testing::LedgerBuilder()
                              .account("101", "現金", "資産", "1,000", "流動資産")
                              .account("323", "繰越利益", "資本", "0", "利益剰余金", "繰越利益")
                              .account("401", "売上", "収益", "0", "売上高")
                              .entry("2004/04/01", "現金", "売上", "500")
                              .build();
    const auto sheet = sheetOf(document, {PeriodKind::all, "", ""});

    const auto heading = std::find_if(sheet.rows.begin(), sheet.rows.end(), [](const BsRow& r) {
        return r.subgroup == "当期未処分利益";
    });
    ASSERT_NE(heading, sheet.rows.end());
    // Guards heading[1] from reading past the end.
    ASSERT_NE(heading + 1, sheet.rows.end());
    EXPECT_EQ(heading[1], (BsRow{"", "", "", "当期利益", "1,500", "1,500"}));
    EXPECT_EQ(sheet.rows.back(), (BsRow{"", "", "負債および資本合計", "", "", "1,500"}));
}

TEST(BalanceSheetTest, EmptyJournalIsNoJournal) {
    // An account with an opening balance but no journal rows still fails as noJournal instead of
    // giving a sheet of openings.
    const auto document = testing::LedgerBuilder().account("101", "現金", "資産", "1,000").build();
    EXPECT_EQ(bsFailureOf(document, {PeriodKind::all, "", ""}).kind,
              LedgerFailure::Kind::noJournal);
}

TEST(BalanceSheetTest, NamesDataThatDoesNotConvert) {
    // The amount has a letter O where a digit belongs, and 2004/02/30 is not a calendar date.
    const JournalRow badAmount{"2004/05/02", "現金", "8,0O0", "資本金", "8,0O0", "", "20040502101"};
    const JournalRow badDate{"2004/02/30", "現金", "8,000", "資本金", "8,000", "", "20040502101"};
    struct Case {
        const char* name;
        LedgerDocument document;
        ReportPeriod period;
        std::string message;
    };
    auto with = [](JournalRow row) {
        auto document = companyBook();
        document.addJournalRow(std::move(row));
        return document;
    };
    auto withOpening = [](std::string opening) {
        auto document = companyBook();
        auto accounts = document.accounts();
        // The first chart row is 現金; editing a copy and replacing the chart leaves companyBook's
        // journal as it was.
        accounts[0].openingBalance = std::move(opening);
        document.replaceChart(accounts);
        return document;
    };
    const auto badOpening = withOpening("六万");
    // Taken from the changed chart, so the expected message names the row as it now reads.
    const AccountRow badCash = badOpening.accounts()[0];
    // 922,337,203,685,000 + 37,000 = 922,337,203,722,000, beyond 922,337,203,685,477, the whole
    // part of the edge that the INT64_MIN case in the closing-balances tests writes out.
    const auto hugeCash = withOpening("922,337,203,685,000");
    // Added rows stand at position 3, after the row of 2004/05/01.
    const Case cases[] = {
        {"opening", badOpening, {PeriodKind::all, "", ""}, bad_data::openingBalance(badCash)},
        {"amount",
         with(badAmount),
         {PeriodKind::all, "", ""},
         bad_data::journalAmount(3, badAmount, "8,0O0")},
        {"date", with(badDate), {PeriodKind::all, "", ""}, bad_data::journalDate(3, badDate)},
        // The opening balance fits; with the year's 37,000 added it does not.
        {"overflow", hugeCash, {PeriodKind::all, "", ""}, bad_data::amountOverflow("現金")},
    };
    // Each case must fail as badData with exactly the text the bad_data helper builds, naming the
    // row or the account.
    for (const auto& c : cases) {
        const auto failure = bsFailureOf(c.document, c.period);
        EXPECT_EQ(failure.kind, LedgerFailure::Kind::badData) << c.name;
        EXPECT_EQ(failure.notice.text, c.message) << c.name;
    }
}

}  // namespace
}  // namespace tallyleaf
