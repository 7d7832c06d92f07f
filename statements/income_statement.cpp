/*
 * Builds the income statement. Each income or expense account's net movement over the period is
 * signed by its section, summed per section, and laid out as fixed section blocks with four profit
 * lines. computeIncomeStatement resolves the period first and lets reportingBadData turn any
 * thrown DataFailure into a badData failure.
 */
#include "statements/income_statement.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "accounts/account_classes.h"
#include "ledger/conversions.h"
#include "statements/statement_accounts.h"

namespace tallyleaf {
namespace {

using statement_detail::minus;
using statement_detail::plus;

// growsOnDebit marks the expense sections, which keep the debit-positive movement; revenue
// sections negate it.
struct Section {
    std::string_view name;
    bool growsOnDebit;
};

// Statement order; the indices below name them.
constexpr std::array<Section, 7> kSections = {{
    {"売上高", false},
    {"売上原価", true},
    {"販売費および一般管理費", true},
    {"営業外収益", false},
    {"営業外費用", true},
    {"特別利益", false},
    {"特別損失", true},
}};
// These values index kSections and the totals array, so they must follow kSections' order.
enum SectionIndex : std::size_t { sales, costOfSales, sga, nonOpIncome, nonOpExpense, gain, loss };

std::optional<std::size_t> sectionOf(std::string_view class2) {
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        if (kSections[i].name == class2) return i;
    }
    return std::nullopt;
}

IncomeStatement compute(const LedgerDocument& document, const ReportPeriod& period,
                        const PeriodRows& rows) {
    IncomeStatement statement;
    statement.periodCaption = statement_detail::periodCaption(document, period, rows);

    auto entries = statement_detail::workingTable(document, isIncomeStatementClass).entries;
    const auto movements = statement_detail::netMovements(document, entries, rows);

    std::array<std::vector<std::size_t>, kSections.size()> members;
    std::array<CurrencyValue, kSections.size()> totals{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto section = sectionOf(entries[i].class2);
        if (!section) continue;  // amount stays 0: no section lists it
        const CurrencyValue net = movements[i];
        // A sales account credited 1,000 has net -1,000 and shows 1,000; an expense debited 300
        // shows 300.
        entries[i].amount =
            kSections[*section].growsOnDebit ? net : minus(CurrencyValue(), net, entries[i].name);
        totals[*section] = plus(totals[*section], entries[i].amount, kSections[*section].name);
        members[*section].push_back(i);
    }

    auto& out = statement.rows;
    auto block = [&](std::size_t section) {
        out.push_back({std::string(kSections[section].name), "", "", ""});
        for (const std::size_t i : members[section]) {
            if (entries[i].amount == CurrencyValue()) continue;
            out.push_back({"", entries[i].name, formatAmount(entries[i].amount), ""});
        }
        // The total goes on the last line written, which is the heading itself when every member
        // was zero or the section had none.
        out.back().total = formatAmount(totals[section]);
    };
    // A profit line carries its figure in the total column and is followed by a blank row.
    auto profit = [&](std::string heading, CurrencyValue value) {
        out.push_back({std::move(heading), "", "", formatAmount(value)});
        out.push_back({});
    };

    // All four profits come from section totals before any layout: sales 1,000 less cost 600 gives
    // a gross profit of 400, and less 100 of 販売費および一般管理費 gives an operating profit of 300.
    const CurrencyValue gross = minus(totals[sales], totals[costOfSales], "売上総利益");
    const CurrencyValue operating = minus(gross, totals[sga], "営業利益");
    const CurrencyValue ordinary =
        minus(plus(operating, totals[nonOpIncome], "経常利益"), totals[nonOpExpense], "経常利益");
    const CurrencyValue net =
        minus(plus(ordinary, totals[gain], "当期利益"), totals[loss], "当期利益");

    block(sales);
    block(costOfSales);
    profit("売上総利益", gross);
    block(sga);
    profit("営業利益", operating);
    block(nonOpIncome);
    block(nonOpExpense);
    profit("経常利益", ordinary);
    block(gain);
    block(loss);
    profit("当期利益", net);
    return statement;
}

}  // namespace

// Closing balances use this too, so only accounts of a listed class2 count toward the carried
// profit.
bool isIncomeStatementSection(std::string_view class2) { return sectionOf(class2).has_value(); }

std::variant<IncomeStatement, LedgerFailure> computeIncomeStatement(const LedgerDocument& document,
                                                                    const ReportPeriod& period) {
    auto resolved = resolvePeriod(document, period);
    if (auto* failure = std::get_if<LedgerFailure>(&resolved)) return std::move(*failure);
    return statement_detail::reportingBadData<IncomeStatement>(
        [&] { return compute(document, period, std::get<PeriodRows>(resolved)); });
}

}  // namespace tallyleaf
