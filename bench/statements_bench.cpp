// The income statement, the balance sheet and the trial balance of a full ledger: 990 accounts,
// 100,000 rows.
// Goal: each within 100 ms.
#include <benchmark/benchmark.h>

#include <variant>

#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "statements/trial_balance.h"
#include "tests/support/large_ledger_generator.h"

namespace {

using tallyleaf::LedgerDocument;
using tallyleaf::LedgerFailure;
using tallyleaf::PeriodKind;
using tallyleaf::ReportPeriod;

const LedgerDocument& largeLedger() {
    static const LedgerDocument document = tallyleaf::testing::generateLargeLedger();
    return document;
}

template <typename Compute>
void run(benchmark::State& state, Compute compute, const ReportPeriod& period) {
    const LedgerDocument& document = largeLedger();
    for (auto _ : state) {
        auto result = compute(document, period);
        // A failure would time the early exit, not the statement.
        if (std::holds_alternative<LedgerFailure>(result)) {
            state.SkipWithError("the statement failed");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}

void BM_IncomeStatementAll(benchmark::State& state) {
    run(state, tallyleaf::computeIncomeStatement, {PeriodKind::all, "", ""});
}
BENCHMARK(BM_IncomeStatementAll)->Unit(benchmark::kMillisecond);

void BM_IncomeStatementSecondHalf(benchmark::State& state) {
    run(state, tallyleaf::computeIncomeStatement, {PeriodKind::range, "2004/10/1", "2005/3/31"});
}
BENCHMARK(BM_IncomeStatementSecondHalf)->Unit(benchmark::kMillisecond);

void BM_BalanceSheetAll(benchmark::State& state) {
    run(state, tallyleaf::computeBalanceSheet, {PeriodKind::all, "", ""});
}
BENCHMARK(BM_BalanceSheetAll)->Unit(benchmark::kMillisecond);

void BM_TrialBalanceAll(benchmark::State& state) {
    run(state, tallyleaf::computeTrialBalance, {PeriodKind::all, "", ""});
}
BENCHMARK(BM_TrialBalanceAll)->Unit(benchmark::kMillisecond);

// The first half of the year is carried in, the second summed.
void BM_TrialBalanceSecondHalf(benchmark::State& state) {
    run(state, tallyleaf::computeTrialBalance, {PeriodKind::range, "2004/10/1", "2005/3/31"});
}
BENCHMARK(BM_TrialBalanceSecondHalf)->Unit(benchmark::kMillisecond);

}  // namespace
