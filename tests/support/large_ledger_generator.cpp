/*
 * Generates a large ledger deterministically from a seed: first a chart of accounts cycled over
 * five kinds, then journal rows that draw a day, two accounts and an amount from one random
 * engine. Everything random comes from that single engine, in a fixed order per row, so the same
 * shape always yields the same ledger. The chart is installed before the rows are drawn, because
 * rows take their account names and keys from the document's own chart.
 */
#include "tests/support/large_ledger_generator.h"

#include <array>
#include <random>
#include <string>
#include <vector>

#include "ledger/conversions.h"

namespace tallyleaf::testing {
namespace {

// The class columns and the name stem given to each generated account of one kind; an empty class
// means the level is not used.
struct AccountKind {
    const char* class1;
    const char* class2;
    const char* class3;
    const char* stem;
};

// Accounts take these kinds in turn by index, so with five kinds account i and account i + 5 share
// a classification.
constexpr std::array<AccountKind, 5> kKinds{{
    {"資産", "流動資産", "当座資産", "預金"},
    {"負債", "流動負債", "", "未払金"},
    {"資本", "資本金", "", "資本金"},
    {"収益", "営業収益", "", "売上高"},
    {"費用", "販売費及び一般管理費", "", "経費"},
}};

// Descriptions are taken in turn by row index, not drawn, so they cost no random numbers.
constexpr std::array<const char*, 6> kDescriptions{
    "事務用品購入", "売上計上（東京支店）", "家賃支払", "電気料金", "交通費精算", "取引先接待費"};

}  // namespace

// Requires at least one account, since the account picker's upper bound is accounts - 1 and its
// draws index the chart.
LedgerDocument generateLargeLedger(const LargeLedgerShape& shape) {
    std::mt19937 random(shape.seed);
    LedgerDocument document;
    document.company = {"株式会社ベンチマーク商事", "3月期末",
                        std::to_string(shape.fiscalYear) + "年度"};

    std::vector<AccountRow> accounts;
    accounts.reserve(shape.accounts);
    for (std::size_t i = 0; i < shape.accounts; ++i) {
        const auto& kind = kKinds[i % kKinds.size()];
        const std::string number = std::to_string(i + 1);
        // Account i gets code 1000 + i, its kind's stem with i + 1 appended, and an opening
        // balance of (i % 7) * 100000 units; for example, i = 8 gives code 1008 and 200000.
        accounts.push_back(
            {std::to_string(1000 + i), std::string(kind.stem) + number, kind.class1, kind.class2,
             kind.class3,
             formatAmount(*CurrencyValue::fromUnits(static_cast<std::int64_t>(i % 7) * 100000))});
    }
    document.replaceChart(std::move(accounts));

    std::uniform_int_distribution<std::size_t> pickAccount(0, shape.accounts - 1);
    std::uniform_int_distribution<int> pickDay(0, 364);
    std::uniform_int_distribution<std::int64_t> pickAmount(1, 500000);
    std::vector<JournalRow> rows;
    rows.reserve(shape.journalRows);
    for (std::size_t i = 0; i < shape.journalRows; ++i) {
        // Day d of the fiscal year starting on April 1st, without leap days for simplicity.
        static constexpr std::array<int, 12> kMonthDays{30, 31, 30, 31, 31, 30,
                                                        31, 30, 31, 31, 28, 31};
        // Each row draws the day, then the debit account, then the credit account, then the
        // amount; reordering these draws changes every ledger made from a given seed.
        int day = pickDay(random);
        int monthIndex = 0;
        while (day >= kMonthDays[monthIndex]) day -= kMonthDays[monthIndex++];
        // Month index 0 is April: index 40 passes April's 30 days, leaving 10 in index 1, so the
        // month is (1 + 3) % 12 + 1 = 5 and the day 11. Indexes 9 to 11 wrap to months 1 to 3,
        // which belong to the next calendar year.
        const int month = (monthIndex + 3) % 12 + 1;
        const int year = shape.fiscalYear + (month < 4 ? 1 : 0);
        const std::string date =
            formatDate(CalendarDate{year, month, day + 1}, DatePattern::slashed);

        // Debit and credit are drawn independently, so a row can name the same account on both
        // sides.
        const auto& debit = document.accounts()[pickAccount(random)];
        const auto& credit = document.accounts()[pickAccount(random)];
        // One amount fills both sides, so every generated row balances.
        const std::string amount = formatAmount(*CurrencyValue::fromUnits(pickAmount(random)));
        rows.push_back({date, debit.name, amount, credit.name, amount,
                        kDescriptions[i % kDescriptions.size()], *makeCodeDateKey(date, &debit)});
    }
    document.replaceJournal(std::move(rows));
    return document;
}

}  // namespace tallyleaf::testing
