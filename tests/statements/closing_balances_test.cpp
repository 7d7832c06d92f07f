/*
 * Checks carryClosingBalances, which turns a year's ledger into the next year's chart, along with
 * suggestedRetainedAccount and openingBalanceText. shopChart and kProfitYear give a small balanced
 * shop whose year earns 5,000, and closingShopBook adds any extra rows. carriedChart unwraps the
 * result, recording a failure when a Notice comes back instead of accounts. The tests cover
 * openings after profit, loss and fractions, a chart without a journal, and refusals with their
 * messages. They also cover the suggested account, the opening-balance text, and, on generated
 * books, that the new balance sheet starts where the old one ended.
 */
#include "statements/closing_balances.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "accounts/account_classes.h"
#include "generalledger/account_balance.h"
#include "ledger/conversions.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

// One journal row as the four strings LedgerBuilder::entry takes, in the order closingShopBook
// passes them: date, debit, credit, amount.
struct PlannedRow {
    const char* date;
    const char* debit;
    const char* credit;
    const char* amount;
};

// Balanced opening balances; 当座預金 ends overdrawn, 備品 is named by no row, 給料 holds an
// opening balance that only an old file can give an expense account.
testing::LedgerBuilder shopChart() {
    // Opening assets 100,000 + 10,000 + 50,000 = 160,000 equal 買掛金 30,000 plus capital 100,000 +
    // 30,000.
    testing::LedgerBuilder book;
    book.company("有限会社テスト商店")
        .account("101", "現金", "資産", "100,000", "流動資産")
        .account("102", "当座預金", "資産", "10,000", "流動資産")
        .account("103", "売掛金", "資産", "0", "流動資産")
        .account("111", "備品", "資産", "50,000", "固定資産", "有形固定資産")
        .account("201", "買掛金", "負債", "30,000", "流動負債")
        .account("301", "資本金", "資本", "100,000", "資本金")
        .account("302", "繰越利益剰余金", "資本", "30,000", "利益剰余金", "繰越利益")
        .account("401", "売上高", "収益", "0", "売上高")
        .account("501", "仕入", "費用", "0", "売上原価")
        .account("502", "給料", "費用", "5,000", "販売費および一般管理費");
    return book;
}

// Revenue 80,000 less expenses 75,000.
const std::vector<PlannedRow> kProfitYear = {
    {"2004/04/10", "現金", "売上高", "80,000"},
    {"2004/05/01", "仕入", "買掛金", "50,000"},
    {"2004/06/01", "給料", "当座預金", "25,000"},
    {"2004/07/01", "買掛金", "現金", "40,000"},
};

// Builds from shopChart on each call, so one case's extra rows never reach another.
LedgerDocument closingShopBook(std::vector<PlannedRow> rows) {
    testing::LedgerBuilder book = shopChart();
    for (const PlannedRow& row : rows) book.entry(row.date, row.debit, row.credit, row.amount);
    return book.build();
}

std::vector<std::string> openingsOf(const std::vector<AccountRow>& chart) {
    std::vector<std::string> openings;
    for (const AccountRow& account : chart) openings.push_back(account.openingBalance);
    return openings;
}

std::vector<AccountRow> carriedChart(const LedgerDocument& book, std::string_view retained) {
    auto result = carryClosingBalances(book, retained);
    if (const auto* refusal = std::get_if<Notice>(&result)) {
        ADD_FAILURE() << "refused: " << refusal->text;
        return {};
    }
    return std::get<std::vector<AccountRow>>(std::move(result));
}

TEST(ClosingBalancesTest, OpensBalanceSheetAccountsAtTheirClosingAndTheProfitInTheRetained) {
    struct Case {
        const char* name;
        std::vector<PlannedRow> extraRows;
        const char* retained;
        std::vector<std::string> openings;  // in chart order
    };
    // 現金 is 100,000 + 80,000 - 40,000 = 140,000, 当座預金 is 10,000 - 25,000 = -15,000, 買掛金 is 30,000
    // + 50,000 - 40,000 = 40,000, and the retained account gets 30,000 + 5,000. 給料's own 5,000
    // opening is not charged against the profit, and the last three, income and expense, open at
    // 0. The loss cases add 20,000 or 50,000 of 給料, for profits of -15,000 or -45,000.
    const Case cases[] = {
        {"profit into 繰越利益剰余金",
         {},
         "繰越利益剰余金",
         {"140,000", "-15,000", "0", "50,000", "40,000", "100,000", "35,000", "0", "0", "0"}},
        {"profit into 資本金",
         {},
         "資本金",
         {"140,000", "-15,000", "0", "50,000", "40,000", "105,000", "30,000", "0", "0", "0"}},
        {"a loss year",
         {{"2004/08/01", "給料", "現金", "20,000"}},
         "繰越利益剰余金",
         {"120,000", "-15,000", "0", "50,000", "40,000", "100,000", "15,000", "0", "0", "0"}},
        {"a loss beyond the retained account's balance",
         {{"2004/08/01", "給料", "現金", "50,000"}},
         "繰越利益剰余金",
         {"90,000", "-15,000", "0", "50,000", "40,000", "100,000", "-15,000", "0", "0", "0"}},
        {"fractions are carried, not rounded",
         {{"2004/09/01", "現金", "売上高", "0.25"}},
         "繰越利益剰余金",
         {"140,000.25", "-15,000", "0", "50,000", "40,000", "100,000", "35,000.25", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlannedRow> rows = kProfitYear;
        rows.insert(rows.end(), c.extraRows.begin(), c.extraRows.end());
        const LedgerDocument book = closingShopBook(rows);

        const std::vector<AccountRow> chart = carriedChart(book, c.retained);
        EXPECT_EQ(openingsOf(chart), c.openings);
        // Everything but the opening balances stays as it was.
        ASSERT_EQ(chart.size(), book.accounts().size());
        // Each carried row must equal the stored row once its opening is swapped in, so codes,
        // names, classes and row order stay as stored.
        for (std::size_t i = 0; i < chart.size(); ++i) {
            AccountRow expected = book.accounts()[i];
            expected.openingBalance = chart[i].openingBalance;
            EXPECT_EQ(chart[i], expected);
        }
    }
}

TEST(ClosingBalancesTest, WithoutAJournalKeepsTheStoredBalancesAndEmptiesIncomeAccounts) {
    // With no journal the stored texts are kept as typed, as the ungrouped 100000 shows. The 12 of
    // revenue, 3 of expense and 7 of the その他 account are zeroed, not added to 元入金.
    LedgerDocument book = testing::LedgerBuilder()
                              .account("101", "現金", "資産", "100000", "流動資産")
                              .account("201", "借入金", "負債", "-2,500", "流動負債")
                              .account("301", "元入金", "資本", "97,500", "元入金")
                              .account("401", "売上高", "収益", "12", "売上高")
                              .account("501", "雑費", "費用", "3", "販売費および一般管理費")
                              .account("901", "仮勘定", "その他", "7", "")
                              .build();
    EXPECT_EQ(openingsOf(carriedChart(book, "元入金")),
              (std::vector<std::string>{"100000", "-2,500", "97,500", "0", "0", "0"}));
}

TEST(ClosingBalancesTest, RefusesWithAMessageNamingWhatIsWrong) {
    struct Case {
        const char* name;
        std::vector<PlannedRow> extraRows;
        const char* retained;
        std::string message;
    };
    // The range case gives 現金 140,000 + 922,337,203,600,000 = 922,337,203,740,000. The last case
    // gives 100,000,000,140,000.125, which fits the range but runs to 23 characters.
    const Case cases[] = {
        {"retained account not in the chart",
         {},
         "繰越利益",
         "勘定科目「繰越利益」はありません。当期純利益を振り替える資本の科目を指定してください。"},
        {"retained account not 資本",
         {},
         "売上高",
         "勘定科目「売上高」は資本の科目ではありません。当期純利益は資本の科目に振り替えてくだ"
         "さい。"},
        {"a balance beyond the range",
         {{"2004/09/01", "現金", "売上高", "922,337,203,600,000"}},
         "資本金",
         "勘定科目「現金」の金額の合計が扱える範囲を超えました。"},
        {"a balance too long for the box",
         {{"2004/09/01", "現金", "売上高", "100,000,000,000,000.125"}},
         "資本金",
         "勘定科目「現金」の期首残高「100,000,000,140,000.125」は20文字を超えるため、期首残高"
         "として書き込めません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlannedRow> rows = kProfitYear;
        rows.insert(rows.end(), c.extraRows.begin(), c.extraRows.end());
        const auto result = carryClosingBalances(closingShopBook(rows), c.retained);
        // Each refusal is an error Notice naming the account at fault, which can be 現金 though the
        // retained account is 資本金.
        ASSERT_TRUE(std::holds_alternative<Notice>(result));
        EXPECT_EQ(std::get<Notice>(result), (Notice{c.message, NoticeIcon::error}));
    }
}

TEST(ClosingBalancesTest, SuggestsTheAccountThatUsuallyTakesTheProfit) {
    struct Case {
        const char* name;
        std::vector<AccountRow> chart;
        std::optional<std::string> suggestion;
    };
    // Fields run code, name, class1, class2, class3, opening balance.
    const AccountRow cash{"101", "現金", "資産", "流動資産", "", "0"};
    const AccountRow stock{"301", "資本金", "資本", "資本金", "", "0"};
    const AccountRow proprietor{"302", "元入金", "資本", "元入金", "", "0"};
    const AccountRow retained{"303", "繰越利益剰余金", "資本", "利益剰余金", "繰越利益", "0"};
    const AccountRow oddRetained{"203", "繰越利益剰余金", "負債", "流動負債", "", "0"};
    // 繰越利益剰余金 is chosen ahead of 元入金 even when listed after it, but only when its class1 is 資本.
    // After those two, the first 資本 account in chart order is chosen, and a chart with none gives
    // nullopt.
    const Case cases[] = {
        {"繰越利益剰余金 first", {cash, stock, proprietor, retained}, "繰越利益剰余金"},
        {"元入金 next", {cash, stock, proprietor}, "元入金"},
        {"繰越利益剰余金 only as 資本", {oddRetained, stock, proprietor}, "元入金"},
        {"else the first 資本 account", {cash, stock}, "資本金"},
        {"no 資本 account", {cash, oddRetained}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default document with only the chart replaced, so no journal is present when the
        // suggestion is made.
        LedgerDocument book;
        book.replaceChart(c.chart);
        EXPECT_EQ(suggestedRetainedAccount(book), c.suggestion);
    }
}

TEST(ClosingBalancesTest, WritesOpeningBalancesGroupedAndWithTheirWholeFraction) {
    // Ticks are ten-thousandths: 1 tick prints as 0.0001, -12,345,000 ticks as -1,234.5 with
    // trailing zeros dropped, and whole amounts with no point.
    const struct {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1'234'567'0000, "1,234,567"},
        {-1'234'5000, "-1,234.5"},
        {1, "0.0001"},
        {-5000, "-0.5"},
        {999'0000, "999"},
        {INT64_MIN, "-922,337,203,685,477.5808"},
    };
    // Each text must also parse back to the same ticks, so a written opening balance reads back
    // unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(openingBalanceText(CurrencyValue::fromTicks(c.ticks)), c.text) << c.ticks;
        EXPECT_EQ(parseAmount(c.text).value, CurrencyValue::fromTicks(c.ticks)) << c.text;
    }
}

// Books in the generator's shape, made into ones a year can be closed on: income and expense
// accounts in the income statement's sections, balance sheet accounts in several groups, and
// opening balances that balance.
LedgerDocument closableBook(std::size_t accounts, std::size_t rows, std::uint32_t seed) {
    LedgerDocument book = testing::generateLargeLedger(
        {.accounts = accounts, .journalRows = rows, .fiscalYear = 2004, .seed = seed});
    const std::vector<std::pair<const char*, const char*>> assetGroups = {
        {"流動資産", ""}, {"固定資産", "有形固定資産"}, {"固定資産", "投資等"}};
    const std::vector<std::pair<const char*, const char*>> capitalGroups = {
        {"資本金", ""}, {"利益剰余金", "繰越利益"}, {"利益剰余金", "利益準備金"}};
    const std::vector<const char*> revenueSections = {"売上高", "営業外収益", "特別利益"};
    const std::vector<const char*> expenseSections = {"売上原価", "販売費および一般管理費",
                                                      "営業外費用", "特別損失"};
    std::vector<AccountRow> chart = book.accounts();
    CurrencyValue imbalance;  // assets less liabilities and capital
    for (std::size_t i = 0; i < chart.size(); ++i) {
        AccountRow& account = chart[i];
        // Runs of five chart positions share one pick, which cycles through each list. Position 2
        // gets pick 0 and position 7 pick 1, which for 資本 accounts are the 資本金 and 繰越利益 groups the
        // shapes below rely on.
        const std::size_t pick = i / 5;
        if (account.class1 == "資産") {
            std::tie(account.class2, account.class3) = assetGroups[pick % assetGroups.size()];
        } else if (account.class1 == "資本") {
            std::tie(account.class2, account.class3) = capitalGroups[pick % capitalGroups.size()];
        } else if (account.class1 == "収益") {
            account.class2 = revenueSections[pick % revenueSections.size()];
        } else if (account.class1 == "費用") {
            account.class2 = expenseSections[pick % expenseSections.size()];
        }
        // Assets add their opening and liabilities and capital subtract theirs; income and expense
        // openings do not enter the imbalance.
        const CurrencyValue opening = parseAmount(account.openingBalance).value;
        if (account.class1 == "資産") imbalance = *imbalance.plus(opening);
        if (account.class1 == "負債" || account.class1 == "資本") {
            imbalance = *imbalance.minus(opening);
        }
    }
    // Adding assets less liabilities and capital to this opening makes the two sides equal,
    // provided the row at position 2 is a liability or capital account.
    AccountRow& firstCapital = chart[2];
    firstCapital.openingBalance =
        formatAmount(*parseAmount(firstCapital.openingBalance).value.plus(imbalance));
    book.replaceChart(std::move(chart));
    return book;
}

// Maps each account line, 当期利益 included, to its amount; heading and total lines have no account
// and are skipped.
std::map<std::string, CurrencyValue> accountLines(const BalanceSheet& sheet) {
    std::map<std::string, CurrencyValue> amounts;
    for (const BalanceSheetRow& row : sheet.rows) {
        if (!row.account.empty()) amounts[row.account] = parseAmount(row.amount).value;
    }
    return amounts;
}

// Keeps the total of each line whose subgroup ends in 合計, such as 資産合計 and 負債および資本合計.
std::map<std::string, std::string> totalLines(const BalanceSheet& sheet) {
    std::map<std::string, std::string> totals;
    for (const BalanceSheetRow& row : sheet.rows) {
        if (row.subgroup.ends_with("合計")) totals[row.subgroup] = row.total;
    }
    return totals;
}

// Unwraps any two-alternative result, recording a failure and returning a default value when the
// second alternative came back.
template <typename Result, typename Failure>
Result successOf(std::variant<Result, Failure> result) {
    if (!std::holds_alternative<Result>(result)) {
        ADD_FAILURE() << "failed";
        return {};
    }
    return std::get<Result>(std::move(result));
}

TEST(ClosingBalancesTest, TheNewYearsBalanceSheetStartsWhereTheOldOneEnded) {
    const struct {
        std::size_t accounts;
        std::size_t rows;
        std::uint32_t seed;
        std::size_t retainedIndex;  // 資本金3 (group 資本金) or 資本金8 (繰越利益)
    } shapes[] = {{20, 300, 1, 2}, {40, 2'000, 77, 7}, {200, 20'000, 20040401, 2}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.seed);
        const LedgerDocument old = closableBook(shape.accounts, shape.rows, shape.seed);
        const std::string retained = old.accounts()[shape.retainedIndex].name;
        const auto oldSheet = successOf(computeBalanceSheet(old, {}));
        const auto oldStatement = successOf(computeIncomeStatement(old, {}));
        const CurrencyValue profit = accountLines(oldSheet).at("当期利益");
        // The books balance, so the sheet's profit is the statement's.
        ASSERT_EQ(oldStatement.rows.end()[-2].heading, "当期利益");
        ASSERT_EQ(parseAmount(oldStatement.rows.end()[-2].total).value, profit);
        // A zero profit would let a carry that loses the profit pass unnoticed.
        ASSERT_NE(profit, CurrencyValue());

        LedgerDocument next;
        next.company = old.company;
        // Only the company and the carried chart go into the new book; the old journal stays
        // behind.
        next.replaceChart(carriedChart(old, retained));
        // The new year's first row, which moves no balance: without a row there is no sheet.
        const AccountRow& cash = next.accounts().front();
        // The last field is the row's key, built by makeCodeDateKey for the date and the account.
        next.addJournalRow(JournalRow{"2005/04/01", cash.name, "1", cash.name, "1", "",
                                      *makeCodeDateKey("2005/04/01", &cash)});
        const auto nextSheet = successOf(computeBalanceSheet(next, {}));

        // Old lines with the profit moved: 当期利益 goes to zero and the retained account gains it.
        // operator[] creates a zero entry first if the old sheet did not list that account.
        auto expected = accountLines(oldSheet);
        expected["当期利益"] = CurrencyValue();
        expected[retained] = *expected[retained].plus(profit);
        auto actual = accountLines(nextSheet);
        actual.try_emplace(retained);  // a line of 0 is left out
        EXPECT_EQ(actual, expected);
        // Carrying only moves amounts between lines, so every 合計 line must be unchanged.
        EXPECT_EQ(totalLines(nextSheet), totalLines(oldSheet));

        // Account by account, through the ledger computation rather than the sheet; and the
        // accounts themselves balance, whatever the sheet's layout counts.
        const CalendarDate lastDay{2005, 3, 31};
        CurrencyValue assets, liabilitiesAndCapital;
        for (const AccountRow& account : next.accounts()) {
            SCOPED_TRACE(account.name);
            const CurrencyValue opening = parseAmount(account.openingBalance).value;
            if (!isBalanceSheetClass(account.class1)) {
                EXPECT_EQ(account.openingBalance, "0");
                continue;
            }
            // Each balance sheet account must open at its old balance on 2005/3/31, plus the
            // profit for the retained account.
            CurrencyValue closing = successOf(computeAccountBalance(old, account.name, lastDay));
            if (account.name == retained) closing = *closing.plus(profit);
            EXPECT_EQ(opening, closing);
            if (account.class1 == "資産") {
                assets = *assets.plus(opening);
            } else {
                liabilitiesAndCapital = *liabilitiesAndCapital.plus(opening);
            }
        }
        // Summed account by account instead of by the sheet's groups, assets must still equal
        // liabilities and capital.
        EXPECT_EQ(assets, liabilitiesAndCapital);
    }
}

}  // namespace
}  // namespace tallyleaf
