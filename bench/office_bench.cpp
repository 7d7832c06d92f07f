// The LibreOffice layer: an office's start and end with a kept, seeded profile, and a large
// output's fill of 10,000 rows × 7 columns (values, two number formats, borders everywhere).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "spreadsheet/libreoffice/libreoffice_application.h"

namespace {

using tallyleaf::BorderEdges;
using tallyleaf::BorderLine;
using tallyleaf::BorderStyle;
using tallyleaf::BorderWeight;
using tallyleaf::CellBlock;
using tallyleaf::CellRange;
using tallyleaf::LibreOfficeApplication;
using tallyleaf::OfficeOptions;

// The block's size; the filled range runs from row 2 to kRows + 1 (10,001), one sheet row per
// block row.
constexpr int kRows = 10000;
constexpr int kColumns = 7;

// The profile root is named after the user id, so a user's starts and runs keep reusing one seeded
// profile.
OfficeOptions benchOptions() {
    OfficeOptions options;
    options.profileRoot = (std::filesystem::temp_directory_path() /
                           ("tallyleaf-office-bench-profiles-" + std::to_string(::getuid())))
                              .string();
    return options;
}

// The first start on a new profile slot restarts once; measure the starts after it.
void warmUp() {
    // The static initializer runs once per process, so whichever benchmark comes first pays for
    // the extra start.
    static const bool done = [] {
        LibreOfficeApplication::start(benchOptions())->quit();
        return true;
    }();
    benchmark::DoNotOptimize(done);
}

void BM_OfficeStartAndQuit(benchmark::State& state) {
    warmUp();
    // With Iterations(1) and Repetitions(7), each sample is a single start and quit, measured in
    // wall-clock time rather than this thread's CPU time.
    for (auto _ : state) {
        auto office = LibreOfficeApplication::start(benchOptions());
        office->quit();
    }
}
BENCHMARK(BM_OfficeStartAndQuit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Dates cycle through months and days; for r = 13 the date is "2024/2/14". Columns 4 and 5 are
// numbers, and column 6 is r + 1 as text.
CellBlock journalRows() {
    CellBlock block(kRows, kColumns);
    for (int r = 0; r < kRows; ++r) {
        block.at(r, 0) = "2024/" + std::to_string(r % 12 + 1) + "/" + std::to_string(r % 28 + 1);
        block.at(r, 1) = std::string("売掛金");
        block.at(r, 2) = std::string("売上高");
        block.at(r, 3) = std::string("商品販売 伝票") + std::to_string(r);
        block.at(r, 4) = 1000.0 + r;
        block.at(r, 5) = 100.0 + r % 100;
        block.at(r, 6) = std::to_string(r + 1);
    }
    return block;
}

void BM_FillTenThousandRows(benchmark::State& state) {
    warmUp();
    // The block and the office are made before the loop, so only the fill is timed.
    const CellBlock rows = journalRows();
    const auto office = LibreOfficeApplication::start(benchOptions());
    const CellRange all = CellRange::rows(2, kRows + 1, 1, kColumns);
    for (auto _ : state) {
        // Each iteration fills a fresh workbook; the time to create it is left out.
        state.PauseTiming();
        office->newWorkbook();
        state.ResumeTiming();
        office->writeValues(1, 2, 1, rows);
        // Columns 5 and 6 receive the block's numeric columns 4 and 5, since writeValues starts
        // the block at column 1.
        office->setNumberFormat(1, CellRange::rows(2, kRows + 1, 5, 5), "#,##0");
        office->setNumberFormat(1, CellRange::rows(2, kRows + 1, 6, 6), "#,##0");
        office->setBorders(1, all, BorderEdges::all,
                           BorderLine{BorderStyle::continuous, BorderWeight::hairline});
    }
    office->quit();
    // Items are rows, 10,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillTenThousandRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
