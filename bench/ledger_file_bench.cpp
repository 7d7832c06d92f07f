// Opening and saving a large ledger (990 accounts; 10,000, 100,000 and 1,000,000 journal rows)
// in the scratch folder on disk.
// Run: build/default/bench/tallyleaf_bench --benchmark_filter=LargeLedger
// The save reports, besides its whole time, before_sync_ms: the time until the new file is
// flushed, i.e. without the fsync of the file, the rename and the fsync of its folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/large_ledgers.h"
#include "ledger/file_identity.h"
#include "ledger/ledger_file.h"

namespace {

using tallyleaf::LedgerDocument;
using tallyleaf::bench::atEachSize;

void BM_OpenLargeLedger(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto& path = tallyleaf::bench::largeLedgerFile(rows);
    for (auto _ : state) {
        LedgerDocument opened;
        if (tallyleaf::openLedgerFile(opened, path) != tallyleaf::OpenStatus::opened) {
            state.SkipWithError("could not open the ledger");
            return;
        }
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_OpenLargeLedger)->Apply(atEachSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the session opens a ledger: also what the file held, for the check before each save.
void BM_OpenLargeLedgerKeepingItsIdentity(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto& path = tallyleaf::bench::largeLedgerFile(rows);
    for (auto _ : state) {
        LedgerDocument opened;
        tallyleaf::FileIdentity identity;
        if (tallyleaf::openLedgerFile(opened, path, &identity) != tallyleaf::OpenStatus::opened) {
            state.SkipWithError("could not open the ledger");
            return;
        }
        benchmark::DoNotOptimize(identity);
    }
}
BENCHMARK(BM_OpenLargeLedgerKeepingItsIdentity)
    ->Apply(atEachSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The check before each save: does the file still hold what this program read?
void BM_CheckLargeLedgerUnchanged(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto& path = tallyleaf::bench::largeLedgerFile(rows);
    const auto identity = tallyleaf::identityAt(path);
    for (auto _ : state) {
        if (!identity || tallyleaf::changedSince(*identity, path)) {
            state.SkipWithError("the ledger changed");
            return;
        }
    }
}
BENCHMARK(BM_CheckLargeLedgerUnchanged)
    ->Apply(atEachSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SaveLargeLedger(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto rows = static_cast<std::size_t>(state.range(0));
    auto document = tallyleaf::bench::largeLedger(rows);
    const auto path = tallyleaf::bench::scratchPath("save-" + std::to_string(rows) + ".tlyb");
    std::filesystem::remove(path);
    // The hook that tests use to fail the flush only notes when the flush begins.
    Clock::time_point syncBegins;
    tallyleaf::SaveFaults faults;
    faults.failSync = [&syncBegins] {
        syncBegins = Clock::now();
        return false;
    };
    Clock::duration beforeSync{};
    bool everySyncSeen = true;
    for (auto _ : state) {
        syncBegins = {};
        const auto start = Clock::now();
        if (tallyleaf::saveLedgerFile(document, path, faults).status !=
            tallyleaf::SaveStatus::saved) {
            state.SkipWithError("could not save the ledger");
            break;
        }
        everySyncSeen = everySyncSeen && syncBegins != Clock::time_point{};
        beforeSync += syncBegins - start;
    }
    // A save that no longer passes the hook leaves nothing to split the time at.
    if (everySyncSeen) {
        state.counters["before_sync_ms"] =
            benchmark::Counter(std::chrono::duration<double, std::milli>(beforeSync).count(),
                               benchmark::Counter::kAvgIterations);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLargeLedger)->Apply(atEachSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
