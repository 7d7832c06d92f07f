// The general ledger on a book of 990 accounts and 100,000 rows: the index, one account's
// ledger, and every account's ledger as whole-ledger printing and the workbook export build them.
#include <benchmark/benchmark.h>

#include "generalledger/account_ledger.h"
#include "tests/support/large_ledger_generator.h"

namespace {

using tallyleaf::JournalIndex;
using tallyleaf::LedgerDocument;
using tallyleaf::PeriodKind;
using tallyleaf::ReportPeriod;

const LedgerDocument& largeBook() {
    static const LedgerDocument document = tallyleaf::testing::generateLargeLedger();
    return document;
}

const ReportPeriod kAll{PeriodKind::all, "", ""};

void BM_BuildJournalIndex(benchmark::State& state) {
    const auto& document = largeBook();
    for (auto _ : state) {
        JournalIndex index(document);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_BuildJournalIndex)->Unit(benchmark::kMillisecond);

// What the report settings dialog runs: no index, one pass of its own.
void BM_OneAccountLedger(benchmark::State& state) {
    const auto& document = largeBook();
    const std::string& name = document.accounts()[document.accounts().size() / 2].name;
    for (auto _ : state) {
        auto result = tallyleaf::buildAccountLedger(document, name, kAll, true);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_OneAccountLedger)->Unit(benchmark::kMicrosecond);

// The index and all 990 ledgers, as whole-ledger printing builds them.
void BM_AllLedgersWithOneIndex(benchmark::State& state) {
    const auto& document = largeBook();
    for (auto _ : state) {
        const JournalIndex index(document);
        std::size_t lines = 0;
        for (const auto& account : document.accounts()) {
            const auto result =
                tallyleaf::buildAccountLedger(document, index, account.name, kAll, true);
            lines += std::get<0>(result).size();
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_AllLedgersWithOneIndex)->Unit(benchmark::kMillisecond);

}  // namespace
