// Opening and saving a large ledger: 990 accounts and 100,000 journal rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ledger/ledger_file.h"
#include "tests/support/large_ledger_generator.h"

namespace {

using tallyleaf::LedgerDocument;

const LedgerDocument& largeLedger() {
    static const LedgerDocument document = tallyleaf::testing::generateLargeLedger();
    return document;
}

std::string scratchPath(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "tallyleaf-bench";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void BM_OpenLargeLedger(benchmark::State& state) {
    auto document = largeLedger();
    const auto path = scratchPath("open.tlyb");
    std::filesystem::remove(path);
    if (tallyleaf::saveLedgerFile(document, path).status != tallyleaf::SaveStatus::saved) {
        state.SkipWithError("could not write the ledger");
        return;
    }
    for (auto _ : state) {
        LedgerDocument opened;
        if (tallyleaf::openLedgerFile(opened, path) != tallyleaf::OpenStatus::opened) {
            state.SkipWithError("could not open the ledger");
            return;
        }
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_OpenLargeLedger)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveLargeLedger(benchmark::State& state) {
    auto document = largeLedger();
    const auto path = scratchPath("save.tlyb");
    std::filesystem::remove(path);
    for (auto _ : state) {
        if (tallyleaf::saveLedgerFile(document, path).status != tallyleaf::SaveStatus::saved) {
            state.SkipWithError("could not save the ledger");
            return;
        }
    }
}
BENCHMARK(BM_SaveLargeLedger)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
