// The change history: appending one record, the fdatasync included (what every step waits for
// besides the recovery log), and reading a history of 100,000 records, alone and as part of
// opening a 100,000-row ledger. The files lie in the build folder, on a disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/large_ledgers.h"
#include "ledger/change_history.h"
#include "ledger/ledger_file.h"

namespace {

using tallyleaf::HistoryEntry;

// Indices 0, 3, 6 and so on give corrected records, the rest added ones. The time and
// positionAfter grow with i, so no two records are alike.
HistoryEntry benchEntry(std::size_t i) {
    HistoryEntry entry;
    entry.kind = i % 3 == 0 ? HistoryEntry::Kind::corrected : HistoryEntry::Kind::added;
    entry.localTime = "2004-10-01T09:15:00";
    entry.utcSeconds = 1096589700 + static_cast<std::int64_t>(i);
    entry.positionAfter = i;
    entry.after = {"2004/10/01", "事務用品費",   "12,000",     "現金",
                   "12,000",     "事務用品購入", "20041001521"};
    if (entry.kind == HistoryEntry::Kind::corrected) {
        entry.positionBefore = i;
        entry.before = entry.after;
        // A corrected record's before side differs from its after side only in both amounts,
        // 10,000 instead of 12,000.
        entry.before.debitAmount = entry.before.creditAmount = "10,000";
    }
    return entry;
}

// The 100,000 records are built in memory after the header and written in one go, once per
// process. If creation fails, the path is empty, so the reads below fail and skip.
const std::string& historyOf100000Records() {
    static const std::string path = [] {
        const std::string file = tallyleaf::bench::scratchPath("history100000.tlyb.history");
        std::string bytes = tallyleaf::historyHeader();
        for (std::size_t i = 0; i < 100000; ++i) {
            tallyleaf::appendHistoryRecord(benchEntry(i), bytes);
        }
        // Any file left by an earlier run is removed first, so the history holds exactly these
        // records.
        std::filesystem::remove(file);
        auto created = tallyleaf::ChangeHistoryFile::replaceWith(file, bytes);
        if (!created) return std::string();
        return file;
    }();
    return path;
}

// Each iteration appends to the same growing file. The file is removed before and after, so runs
// start empty.
void BM_ChangeHistoryAppend(benchmark::State& state) {
    const std::string path = tallyleaf::bench::scratchPath("append.tlyb.history");
    std::filesystem::remove(path);
    auto history = tallyleaf::ChangeHistoryFile::open(path);
    if (!history) {
        state.SkipWithError("cannot create the history");
        return;
    }
    // Index 3 gives a corrected record, the larger kind, since it carries both before and after.
    const HistoryEntry entry = benchEntry(3);
    for (auto _ : state) {
        if (!history->append(entry)) {
            state.SkipWithError("append failed");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ChangeHistoryAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadChangeHistory100000(benchmark::State& state) {
    const std::string& path = historyOf100000Records();
    for (auto _ : state) {
        const auto history = tallyleaf::readChangeHistory(path);
        // The count check catches a history that was read only in part.
        if (!history || history->entries.size() != 100000) {
            state.SkipWithError("history not read whole");
            break;
        }
        benchmark::DoNotOptimize(history->entries.data());
    }
}
BENCHMARK(BM_ReadChangeHistory100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100,000-row ledger and a 100,000-record history beside it: what opening it reads.
void BM_OpenLedgerWithHistory100000(benchmark::State& state) {
    // Both files are made before the timing loop, so their generation is not measured.
    const std::string& ledger = tallyleaf::bench::largeLedgerFile(100000);
    const std::string& history = historyOf100000Records();
    for (auto _ : state) {
        tallyleaf::LedgerDocument document;
        if (tallyleaf::openLedgerFile(document, ledger) != tallyleaf::OpenStatus::opened) {
            state.SkipWithError("cannot open the ledger");
            break;
        }
        const auto read = tallyleaf::readChangeHistory(history);
        // The history's result is only kept from being optimized away and is not checked here.
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_OpenLedgerWithHistory100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
