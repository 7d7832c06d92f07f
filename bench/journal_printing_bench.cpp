// The whole journal printing run as the user waits for it after the printer dialog's OK: start
// LibreOffice, fill "siwake.xls", hand the job to CUPS (the print call returns once the job is
// spooled), end LibreOffice. Needs a CUPS queue: run through bench/run_office_bench.sh, which
// starts a private daemon with a PDF queue and sets TALLYLEAF_BENCH_PRINTER.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "reports/journal_sheet.h"
#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "tests/support/large_ledger_generator.h"

namespace tallyleaf {
namespace {

void journalPrintingRun(benchmark::State& state) {
    const char* printer = std::getenv("TALLYLEAF_BENCH_PRINTER");
    if (printer == nullptr) {
        state.SkipWithError("TALLYLEAF_BENCH_PRINTER is not set (use bench/run_office_bench.sh)");
        return;
    }
    testing::LargeLedgerShape shape;
    shape.accounts = 120;
    shape.journalRows = static_cast<std::size_t>(state.range(0));
    const LedgerDocument document = testing::generateLargeLedger(shape);
    const SpreadsheetStarter start = libreOfficeStarter();
    for (auto _ : state) {
        runSheetOutput(start, journalSheetFill(document, TALLYLEAF_TEMPLATES_DIR),
                       PrintOn{printer});
    }
}
BENCHMARK(journalPrintingRun)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tallyleaf
