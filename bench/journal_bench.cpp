// Booking one entry into the in-memory journal of 10,000, 100,000 and 1,000,000 rows: the
// document alone, without the undo step, the recovery log or any window (for those, see
// BM_AddRowMidYearThroughLedgerModel in main_window_bench.cpp).
// Run: build/default/bench/tallyleaf_bench --benchmark_filter=AddRow
#include <benchmark/benchmark.h>

#include "bench/large_ledgers.h"
#include "ledger/ledger_document.h"

namespace {

using tallyleaf::JournalRow;
using tallyleaf::LedgerDocument;

// One row in the middle of the year (the costly place: rows after it move) and one at the end.
void addOneRow(benchmark::State& state, const char* date) {
    LedgerDocument document =
        tallyleaf::bench::largeLedger(static_cast<std::size_t>(state.range(0)));
    const auto& debit = document.accounts().front();
    const auto& credit = document.accounts().back();
    const JournalRow row{date,
                         debit.name,
                         "12,000",
                         credit.name,
                         "12,000",
                         "事務用品購入",
                         *tallyleaf::makeCodeDateKey(date, &debit)};
    for (auto _ : state) {
        const auto position = document.addJournalRow(row);
        state.PauseTiming();
        document.removeJournalRow(position);
        state.ResumeTiming();
    }
}

void BM_AddRowMidYear(benchmark::State& state) { addOneRow(state, "2004/10/01"); }
BENCHMARK(BM_AddRowMidYear)->Apply(tallyleaf::bench::atEachSize)->Unit(benchmark::kMicrosecond);

void BM_AddRowAtEnd(benchmark::State& state) { addOneRow(state, "2005/03/31"); }
BENCHMARK(BM_AddRowAtEnd)->Apply(tallyleaf::bench::atEachSize)->Unit(benchmark::kMicrosecond);

}  // namespace
