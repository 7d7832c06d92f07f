/*
 * Computes the balance sheet rows from the ledger. Each balance-sheet account's balance is its
 * opening balance moved by the net movements, added or subtracted according to its normal side.
 * Accounts are summed into fifteen groups, matched on class2 or class3. The group sums give total
 * assets, total liabilities and equity, and the profit is the figure that makes them balance. The
 * rows are then laid out section by section, each group as a heading, then its non-zero accounts,
 * then its total.
 */
#include "statements/balance_sheet.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "accounts/account_classes.h"
#include "ledger/bad_data.h"
#include "ledger/conversions.h"
#include "statements/statement_accounts.h"

namespace tallyleaf {
namespace {

using statement_detail::DataFailure;
using statement_detail::minus;
using statement_detail::plus;

// matchedOnClass3 chooses which class field of an account is compared with name.
struct Group {
    std::string_view name;
    bool matchedOnClass3;
    bool secondLevel;  // its heading goes in `subgroup`, else in `group`
};

// Sheet order; the indices below name them.
constexpr std::array<Group, 15> kGroups = {{
    {"流動資産", false, false},
    {"有形固定資産", true, true},
    {"無形固定資産", true, true},
    {"投資等", true, true},
    {"繰延資産", false, false},
    {"流動負債", false, false},
    {"固定負債", false, false},
    {"資本金", false, false},
    {"資本準備金", true, true},
    {"その他資本準備金", true, true},
    {"利益準備金", true, true},
    {"任意積立金", true, true},
    {"繰越利益", true, true},
    {"その他有価証券評価差額金", false, true},
    {"自己株式", false, true},
}};
// Must list the groups in the same order as kGroups, because each value is used as an index into
// kGroups, members and sums.
enum GroupIndex : std::size_t {
    currentAssets,
    tangibleAssets,
    intangibleAssets,
    investments,
    deferredAssets,
    currentLiabilities,
    longTermLiabilities,
    capitalStock,
    capitalReserve,
    otherCapitalReserve,
    earnedReserve,
    voluntaryReserve,
    retainedEarnings,
    valuationDifference,
    treasuryStock,
};

BalanceSheet compute(const LedgerDocument& document, const PeriodRows& rows) {
    BalanceSheet sheet;
    sheet.asOfCaption = formatDate(rows.endDate, DatePattern::slashed) + "現在";

    // Named members, not a structured binding: the lambdas below capture them.
    auto table = statement_detail::workingTable(document, isBalanceSheetClass);
    auto& entries = table.entries;
    const auto& sources = table.sources;
    // Balances run from the opening balances: resolved as toDate, the period takes every row up
    // to the end date.
    const auto movements = statement_detail::netMovements(document, entries, rows);

    // Debit-normal accounts add the movement and the others subtract it; for example, a
    // credit-normal opening of 1,000 with a movement of -200 gives 1,200.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ParsedAmount opening = parseAmount(sources[i]->openingBalance);
        // Throws DataFailure naming the account's source row; computeBalanceSheet runs compute
        // wrapped in reportingBadData.
        if (!opening.ok()) throw DataFailure{bad_data::openingBalance(*sources[i])};
        entries[i].amount = normalSideOf(entries[i].class1) == NormalSide::debit
                                ? plus(opening.value, movements[i], entries[i].name)
                                : minus(opening.value, movements[i], entries[i].name);
    }

    std::array<std::vector<std::size_t>, kGroups.size()> members;
    std::array<CurrencyValue, kGroups.size()> sums{};
    // An account that matches several groups is counted in each of them; one that matches none is
    // left out of every total.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t g = 0; g < kGroups.size(); ++g) {
            const auto& field = kGroups[g].matchedOnClass3 ? entries[i].class3 : entries[i].class2;
            if (field != kGroups[g].name) continue;
            sums[g] = plus(sums[g], entries[i].amount, kGroups[g].name);
            members[g].push_back(i);
        }
    }

    auto sumOf = [&](std::initializer_list<GroupIndex> groups, std::string_view label) {
        CurrencyValue sum;
        for (const GroupIndex g : groups) sum = plus(sum, sums[g], label);
        return sum;
    };
    const CurrencyValue totalAssets = sumOf(
        {currentAssets, tangibleAssets, intangibleAssets, investments, deferredAssets}, "資産合計");
    const CurrencyValue totalLiabilities =
        sumOf({currentLiabilities, longTermLiabilities}, "負債合計");
    const CurrencyValue equity =
        sumOf({capitalStock, capitalReserve, otherCapitalReserve, earnedReserve, voluntaryReserve,
               retainedEarnings, valuationDifference, treasuryStock},
              "資本合計");
    // Profit is assets minus equity minus liabilities: with assets of 5,000, liabilities of 2,000
    // and equity of 2,500, the profit line shows 500.
    const CurrencyValue profit =
        minus(minus(totalAssets, equity, "当期利益"), totalLiabilities, "当期利益");

    auto& out = sheet.rows;
    auto accountLines = [&](std::size_t g) {
        for (const std::size_t i : members[g]) {
            // A zero balance gets no line, but it still counts in the group sum computed above.
            if (entries[i].amount == CurrencyValue()) continue;
            out.push_back({"", "", "", entries[i].name, formatAmount(entries[i].amount), ""});
        }
    };
    // The total is written onto the last row pushed, which is the group's last account line, or
    // the heading itself when no account is shown.
    auto block = [&](std::size_t g) {
        const std::string name(kGroups[g].name);
        out.push_back(kGroups[g].secondLevel ? BalanceSheetRow{"", "", name, "", "", ""}
                                             : BalanceSheetRow{"", name, "", "", "", ""});
        accountLines(g);
        out.back().total = formatAmount(sums[g]);
    };
    auto line = [&](BalanceSheetRow row) { out.push_back(std::move(row)); };

    line({"資産の部", "", "", "", "", ""});
    block(currentAssets);
    line({"", "固定資産", "", "", "", ""});
    block(tangibleAssets);
    block(intangibleAssets);
    block(investments);
    block(deferredAssets);
    line({"", "", "資産合計", "", "", formatAmount(totalAssets)});
    line({});
    line({"負債の部", "", "", "", "", ""});
    block(currentLiabilities);
    block(longTermLiabilities);
    line({"", "", "負債合計", "", "", formatAmount(totalLiabilities)});
    line({});
    line({"資本の部", "", "", "", "", ""});
    block(capitalStock);
    line({"", "資本剰余金", "", "", "", ""});
    block(capitalReserve);
    block(otherCapitalReserve);
    line({"", "利益剰余金", "", "", "", ""});
    block(earnedReserve);
    block(voluntaryReserve);
    // Retained earnings are laid out by hand instead of with block. Its accounts follow the
    // 当期未処分利益 heading, and the profit line carries the profit as its amount and retained earnings
    // plus profit as its total.
    line({"", "", "当期未処分利益", "", "", ""});
    accountLines(retainedEarnings);
    line({"", "", "", "当期利益", formatAmount(profit),
          formatAmount(plus(sums[retainedEarnings], profit, "当期未処分利益"))});
    block(valuationDifference);
    block(treasuryStock);
    // 資本合計 is assets minus liabilities, which equals equity plus profit. The final line repeats
    // total assets, because liabilities plus that figure equal them.
    line({"", "", "資本合計", "", "",
          formatAmount(minus(totalAssets, totalLiabilities, "資本合計"))});
    line({"", "", "負債および資本合計", "", "", formatAmount(totalAssets)});
    return sheet;
}

}  // namespace

// A range becomes toDate with an empty start and its end text. A failure from resolvePeriod is
// returned as it is, and compute runs wrapped in reportingBadData.
std::variant<BalanceSheet, LedgerFailure> computeBalanceSheet(const LedgerDocument& document,
                                                              const ReportPeriod& period) {
    // A range is drawn up at its end date, as toDate.
    ReportPeriod asOf = period;
    if (asOf.periodKind == PeriodKind::range) asOf = {PeriodKind::toDate, "", period.toText};
    auto resolved = resolvePeriod(document, asOf);
    if (auto* failure = std::get_if<LedgerFailure>(&resolved)) return std::move(*failure);
    return statement_detail::reportingBadData<BalanceSheet>(
        [&] { return compute(document, std::get<PeriodRows>(resolved)); });
}

}  // namespace tallyleaf
