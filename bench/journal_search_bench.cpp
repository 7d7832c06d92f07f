// Searching the 100,000-row journal as the search window does on each keystroke: one condition
// kind at a time, then all of them together.
// Run: build/bench/bench/tallyleaf_bench --benchmark_filter=SearchJournal
#include <benchmark/benchmark.h>

#include <variant>

#include "bench/large_ledgers.h"
#include "generalledger/journal_search.h"

namespace {

using tallyleaf::JournalSearch;
using tallyleaf::SearchSide;

void searchOnce(benchmark::State& state, JournalSearch search) {
    const auto& document = tallyleaf::bench::largeLedger(100000);
    // An account that takes part in many rows: the generator picks among the whole chart.
    const std::string account(document.journal()[document.journal().size() / 2].debitAccount);
    if (search.account == "*") search.account = account;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto result = tallyleaf::searchJournal(document, search);
        found = std::get<tallyleaf::SearchResult>(result).count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

void BM_SearchJournalDateRange(benchmark::State& state) {
    searchOnce(state, {"2004/07/01", "2004/09/30", "", "", "", SearchSide::either, ""});
}
BENCHMARK(BM_SearchJournalDateRange)->Unit(benchmark::kMillisecond);

void BM_SearchJournalAmountRange(benchmark::State& state) {
    searchOnce(state, {"", "", "10,000", "50,000", "", SearchSide::either, ""});
}
BENCHMARK(BM_SearchJournalAmountRange)->Unit(benchmark::kMillisecond);

void BM_SearchJournalAccount(benchmark::State& state) {
    searchOnce(state, {"", "", "", "", "*", SearchSide::either, ""});
}
BENCHMARK(BM_SearchJournalAccount)->Unit(benchmark::kMillisecond);

void BM_SearchJournalAccountSide(benchmark::State& state) {
    searchOnce(state, {"", "", "", "", "*", SearchSide::credit, ""});
}
BENCHMARK(BM_SearchJournalAccountSide)->Unit(benchmark::kMillisecond);

// Every row's 適用 is folded and searched.
void BM_SearchJournalText(benchmark::State& state) {
    searchOnce(state, {"", "", "", "", "", SearchSide::either, "東京支店"});
}
BENCHMARK(BM_SearchJournalText)->Unit(benchmark::kMillisecond);

void BM_SearchJournalAll(benchmark::State& state) {
    searchOnce(state,
               {"2004/04/01", "2005/03/31", "1,000", "900,000", "*", SearchSide::either, "支"});
}
BENCHMARK(BM_SearchJournalAll)->Unit(benchmark::kMillisecond);

// No condition: every row is found and summed.
void BM_SearchJournalNothing(benchmark::State& state) { searchOnce(state, {}); }
BENCHMARK(BM_SearchJournalNothing)->Unit(benchmark::kMillisecond);

}  // namespace
