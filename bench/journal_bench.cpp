// Booking one entry into a journal of 100,000 rows.
#include <benchmark/benchmark.h>

#include "ledger/ledger_document.h"
#include "tests/support/large_ledger_generator.h"

namespace {

using tallyleaf::JournalRow;
using tallyleaf::LedgerDocument;

// One row in the middle of the year (the costly place: rows after it move) and one at the end.
void addOneRow(benchmark::State& state, const char* date) {
    LedgerDocument document = tallyleaf::testing::generateLargeLedger();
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
BENCHMARK(BM_AddRowMidYear)->Unit(benchmark::kMicrosecond);

void BM_AddRowAtEnd(benchmark::State& state) { addOneRow(state, "2005/03/31"); }
BENCHMARK(BM_AddRowAtEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
