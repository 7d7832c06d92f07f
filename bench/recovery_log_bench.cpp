// Logging one booked row: what every 追加 waits for, the fdatasync included. The log lies in the
// build folder, not in the temporary folder, which may be memory where a flush costs nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ledger/recovery_log.h"

namespace {

using tallyleaf::LedgerChange;
using tallyleaf::RecoveryLog;

void BM_RecoveryLogAppendRow(benchmark::State& state) {
    const std::filesystem::path dir = TALLYLEAF_BENCH_SCRATCH_DIR;
    std::filesystem::create_directories(dir);
    const auto path = (dir / ".bench.tlyb.recovery").string();
    auto log = RecoveryLog::create(path, tallyleaf::RecoveryBase::none());
    if (!log) {
        state.SkipWithError("cannot create the log");
        return;
    }
    const auto change = LedgerChange::journalRowAdded(
        {"2004/10/01", "事務用品費", "12,000", "現金", "12,000", "事務用品購入", "20041001521"});
    for (auto _ : state) {
        if (!log->append(change)) {
            state.SkipWithError("append failed");
            break;
        }
    }
    log->discard();
}
BENCHMARK(BM_RecoveryLogAppendRow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
