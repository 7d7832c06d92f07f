/*
 * Checks computeIncomeStatement using plShopBook, a shop ledger that touches every section.
 * statementOf and failureOf unwrap the variant the computation returns, recording a test failure
 * when the other alternative comes back. The tests cover the layout with its totals, how each
 * period kind picks rows and writes its caption, and the order in which period failures are
 * reported. They also check the messages for data that does not convert or overflows, and that bad
 * data in rows no figure reads is never looked at.
 */
#include "statements/income_statement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ledger/bad_data.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {

// gtest prints rows with this in failure messages, so a layout mismatch shows heading, account,
// amount and total cell by cell.
void PrintTo(const IncomeStatementRow& row, std::ostream* out) {
    *out << "{" << row.heading << "|" << row.account << "|" << row.amount << "|" << row.total
         << "}";
}

namespace {

using PlRow = IncomeStatementRow;

// Every section, two accounts in one section, an account netting to zero, a refund, an account
// outside the sections, an asset and an unknown account on the other sides.
LedgerDocument plShopBook() {
    // Sales are 500,000 less the 20,000 refund, 480,000. 雑損 has no section and 不明科目 is no chart
    // account, so neither reaches the statement or its profit.
    return testing::LedgerBuilder()
        .account("101", "現金", "資産", "100,000", "流動資産")
        .account("401", "売上", "収益", "0", "売上高")
        .account("402", "雑収入", "収益", "0", "営業外収益")
        .account("403", "固定資産売却益", "収益", "0", "特別利益")
        .account("501", "仕入", "費用", "0", "売上原価")
        .account("502", "給料", "費用", "0", "販売費および一般管理費")
        .account("503", "家賃", "費用", "0", "販売費および一般管理費")
        .account("504", "広告費", "費用", "0", "販売費および一般管理費")
        .account("505", "支払利息", "費用", "0", "営業外費用")
        .account("506", "災害損失", "費用", "0", "特別損失")
        .account("507", "雑損", "費用", "0", "")
        .entry("2004/04/01", "現金", "売上", "500,000")
        .entry("2004/04/10", "仕入", "現金", "200,000")
        .entry("2004/04/25", "給料", "現金", "100,000")
        .entry("2004/04/30", "家賃", "現金", "30,000")
        .entry("2004/05/01", "現金", "雑収入", "3,000")
        .entry("2004/05/10", "支払利息", "現金", "1,000")
        .entry("2004/05/15", "広告費", "現金", "5,000")
        .entry("2004/05/16", "現金", "広告費", "5,000")
        .entry("2004/05/20", "売上", "現金", "20,000")
        .entry("2004/06/01", "災害損失", "現金", "50,000")
        .entry("2004/06/02", "雑損", "現金", "9,999")
        .entry("2004/06/03", "現金", "不明科目", "7,000")
        .build();
}

IncomeStatement statementOf(const LedgerDocument& document, const ReportPeriod& period) {
    auto result = computeIncomeStatement(document, period);
    if (auto* failure = std::get_if<LedgerFailure>(&result)) {
        ADD_FAILURE() << "failed: " << failure->notice.text;
        return {};
    }
    return std::get<IncomeStatement>(std::move(result));
}

LedgerFailure failureOf(const LedgerDocument& document, const ReportPeriod& period) {
    auto result = computeIncomeStatement(document, period);
    if (!std::holds_alternative<LedgerFailure>(result)) {
        ADD_FAILURE() << "computed a statement";
        return {};
    }
    return std::get<LedgerFailure>(std::move(result));
}

TEST(IncomeStatementTest, LaysOutEverySectionWithTotalsOnTheirLastLines) {
    const auto statement = statementOf(plShopBook(), {PeriodKind::all, "", ""});

    // With the all period the caption runs from the first row's date to the last row's.
    EXPECT_EQ(statement.periodCaption, "自2004/04/01至2004/06/03（単位：円）");
    // 480,000 - 200,000 = 280,000; less 130,000 gives 150,000; plus 3,000 less 1,000 gives
    // 152,000; less 50,000 gives 102,000. 特別利益 has no rows, so its 0 stands on the heading, and
    // each block ends with a blank row.
    const std::vector<PlRow> expected = {
        {"売上高", "", "", ""},
        {"", "売上", "480,000", "480,000"},
        {"売上原価", "", "", ""},
        {"", "仕入", "200,000", "200,000"},
        {"売上総利益", "", "", "280,000"},
        {},
        {"販売費および一般管理費", "", "", ""},
        {"", "給料", "100,000", ""},
        {"", "家賃", "30,000", "130,000"},  // 広告費 nets to zero and is left out
        {"営業利益", "", "", "150,000"},
        {},
        {"営業外収益", "", "", ""},
        {"", "雑収入", "3,000", "3,000"},
        {"営業外費用", "", "", ""},
        {"", "支払利息", "1,000", "1,000"},
        {"経常利益", "", "", "152,000"},
        {},
        {"特別利益", "", "", "0"},
        {"特別損失", "", "", ""},
        {"", "災害損失", "50,000", "50,000"},
        {"当期利益", "", "", "102,000"},
        {},
    };
    EXPECT_EQ(statement.rows, expected);
}

struct PlPeriodCase {
    const char* name;
    ReportPeriod period;
    std::string caption;
    std::string salesLine;  // the amount on 売上's line, empty when it is not listed
    std::string netProfit;
};

// Names the case in gtest output instead of dumping its fields.
void PrintTo(const PlPeriodCase& c, std::ostream* out) { *out << c.name; }

class IncomeStatementPeriodTest : public ::testing::TestWithParam<PlPeriodCase> {};

TEST_P(IncomeStatementPeriodTest, SumsTheRowsOfThePeriod) {
    const auto& param = GetParam();
    const auto statement = statementOf(plShopBook(), param.period);

    EXPECT_EQ(statement.periodCaption, param.caption);
    // Guards the index below; the last row is the trailing blank, so 当期利益 is second from the end.
    ASSERT_EQ(statement.rows.size() >= 2, true);
    EXPECT_EQ(statement.rows[statement.rows.size() - 2],
              (PlRow{"当期利益", "", "", param.netProfit}));
    std::string salesLine;
    for (const auto& row : statement.rows) {
        if (row.account == "売上") salesLine = row.amount;
    }
    EXPECT_EQ(salesLine, param.salesLine);
}

// From 2004/4/10 to 2004/5/20, -20,000 - 200,000 - 100,000 - 30,000 + 3,000 - 1,000 = -348,000,
// with 広告費 netting out. To 2004/5/1 the profit is 500,000 - 330,000 + 3,000 = 173,000. From
// 2004/6/01 only 災害損失 counts. Before the first row, toDate gives a statement of 0 and no failure.
INSTANTIATE_TEST_SUITE_P(
    Periods, IncomeStatementPeriodTest,
    ::testing::Values(
        // The caption keeps fromText as typed and normalises the end date; rows on the start
        // and end dates count; the refund outweighs the sales of the range.
        PlPeriodCase{"RangeEdgesCounted",
                     {PeriodKind::range, "2004/4/10", "2004/5/20"},
                     "自2004/4/10至2004/05/20（単位：円）",
                     "-20,000",
                     "-348,000"},
        // "2004/6/01" sorts after "2004/10/31" as text, but comes first as a date.
        PlPeriodCase{"RangeComparedAsDates",
                     {PeriodKind::range, "2004/6/01", "2004/10/31"},
                     "自2004/6/01至2004/10/31（単位：円）",
                     "",
                     "-50,000"},
        PlPeriodCase{"ToDateStartsAtTheFirstRow",
                     {PeriodKind::toDate, "", "2004/5/1"},
                     "自2004/04/01至2004/05/01（単位：円）",
                     "500,000",
                     "173,000"},
        PlPeriodCase{"ToDateBeforeTheFirstRow",
                     {PeriodKind::toDate, "", "2004/3/31"},
                     "自2004/04/01至2004/03/31（単位：円）",
                     "",
                     "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncomeStatementTest, ReportsPeriodFailuresInTheirOrder) {
    struct Case {
        LedgerDocument document;
        ReportPeriod period;
        LedgerFailure::Kind expected;
    };
    // An empty document fails first as noJournal. A range starting 2004/7/1 has no row on or after
    // its start, while 2004/5/2 to 2004/5/1 has rows but ends before it starts.
    const Case cases[] = {
        {LedgerDocument(), {PeriodKind::all, "", ""}, LedgerFailure::Kind::noJournal},
        // Nothing on or after the start date wins over a start after the end.
        {plShopBook(),
         {PeriodKind::range, "2004/7/1", "2004/6/30"},
         LedgerFailure::Kind::nothingInRange},
        {plShopBook(), {PeriodKind::range, "2004/5/2", "2004/5/1"}, LedgerFailure::Kind::badRange},
    };
    for (const auto& c : cases) {
        // fromText tells the cases apart in the failure output.
        EXPECT_EQ(failureOf(c.document, c.period).kind, c.expected) << c.period.fromText;
    }
}

TEST(IncomeStatementTest, NamesDataThatDoesNotConvert) {
    // 3,0x0 is not a number, and 2004/05/32 is not a date.
    const JournalRow badAmount{"2004/05/02", "現金", "3,0x0", "雑収入", "3,0x0", "", "20040502101"};
    const JournalRow badDate{"2004/05/32", "現金", "3,000", "雑収入", "3,000", "", "20040502101"};
    // One such row fits, but two put 売上 at 1,800,000,000,000,000, past the range, so the failure
    // names 売上.
    const JournalRow huge{"2004/05/02",          "現金", "900,000,000,000,000", "売上",
                          "900,000,000,000,000", "",     "20040502101"};
    struct Case {
        const char* name;
        std::vector<JournalRow> added;
        std::string message;
    };
    // Each added row stands at position 5, after the rows of 2004/05/01.
    const Case cases[] = {
        {"amount", {badAmount}, bad_data::journalAmount(5, badAmount, "3,0x0")},
        {"date", {badDate}, bad_data::journalDate(5, badDate)},
        {"overflow", {huge, huge}, bad_data::amountOverflow("売上")},
    };
    for (const auto& c : cases) {
        auto document = plShopBook();
        for (const auto& row : c.added) document.addJournalRow(row);
        const auto failure = failureOf(document, {PeriodKind::all, "", ""});
        EXPECT_EQ(failure.kind, LedgerFailure::Kind::badData) << c.name;
        EXPECT_EQ(failure.notice.text, c.message) << c.name;
    }
}

TEST(IncomeStatementTest, IgnoresBadDataThatNoFigureReads) {
    // An asset-only row and a row after the end date are never converted.
    auto document = plShopBook();
    // Both added rows carry abc, which would fail as badData if converted, yet the statement to
    // 2004/6/30 still shows the full 102,000.
    document.addJournalRow(
        JournalRow{"2004/05/02", "現金", "abc", "不明科目", "abc", "", "20040502101"});
    document.addJournalRow(
        JournalRow{"2004/07/01", "現金", "abc", "売上", "abc", "", "20040701101"});
    const auto statement = statementOf(document, {PeriodKind::toDate, "", "2004/6/30"});
    EXPECT_EQ(statement.rows[statement.rows.size() - 2].total, "102,000");
}

}  // namespace
}  // namespace tallyleaf
