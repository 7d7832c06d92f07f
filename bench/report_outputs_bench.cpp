// The report outputs as the user waits for them: a statement printed from the printer dialog's
// OK to the job spooled, whole-ledger printing per account, and the ledger workbook export of a
// whole book. Printing needs a CUPS queue: run through bench/run_office_bench.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "reports/ledger_workbook.h"
#include "reports/statement_sheets.h"
#include "reports/whole_ledger_printing.h"
#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/template_files.h"
#include "tests/support/large_ledger_generator.h"

namespace tallyleaf {
namespace {

using Clock = std::chrono::steady_clock;

const char* benchPrinter(benchmark::State& state) {
    const char* printer = std::getenv("TALLYLEAF_BENCH_PRINTER");
    if (printer == nullptr) {
        state.SkipWithError("TALLYLEAF_BENCH_PRINTER is not set (use bench/run_office_bench.sh)");
    }
    return printer;
}

std::string ledgerTemplate() { return findTemplate(TALLYLEAF_TEMPLATES_DIR, kLedgerTemplate); }

// The income statement of a generated book, as the user prints it from its window.
void statementPrintingRun(benchmark::State& state) {
    const char* printer = benchPrinter(state);
    if (printer == nullptr) return;
    testing::LargeLedgerShape shape;
    shape.accounts = 120;
    shape.journalRows = 2000;
    const LedgerDocument document = testing::generateLargeLedger(shape);
    const auto statement = std::get<IncomeStatement>(computeIncomeStatement(document, {}));
    state.counters["lines"] = static_cast<double>(statement.rows.size());
    const SpreadsheetStarter start = libreOfficeStarter();
    for (auto _ : state) {
        runSheetOutput(start,
                       incomeStatementSheetFill(statement, document.company.companyName,
                                                TALLYLEAF_TEMPLATES_DIR),
                       PrintOn{printer});
    }
}
BENCHMARK(statementPrintingRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Whole-ledger printing over a book of 30 accounts: the run's time per printed account, with
// the spooling of each job, and the longest wait between two progress reports.
void wholeLedgerPrintingRun(benchmark::State& state) {
    const char* printer = benchPrinter(state);
    if (printer == nullptr) return;
    testing::LargeLedgerShape shape;
    shape.accounts = 30;
    shape.journalRows = static_cast<std::size_t>(state.range(0));
    const LedgerDocument document = testing::generateLargeLedger(shape);
    const auto accounts = std::get<std::vector<LedgerSheetContent>>(wholeLedgerSheets(document));
    int printed = 0;
    double longestGap = 0;
    for (auto _ : state) {
        auto office = LibreOfficeApplication::start();
        auto last = Clock::now();
        printed = printWholeLedger(*office, ledgerTemplate(), accounts, printer, [&](int) {
            const auto now = Clock::now();
            longestGap =
                std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
    }
    state.counters["printed"] = printed;
    state.counters["ms_per_printed_account"] = benchmark::Counter(
        printed, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["longest_progress_gap_ms"] = longestGap;
}
BENCHMARK(wholeLedgerPrintingRun)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same sheets filled and emptied without printing: what the run adds to the spooling.
void wholeLedgerFillPerAccount(benchmark::State& state) {
    testing::LargeLedgerShape shape;
    shape.accounts = 30;
    shape.journalRows = 3000;
    const LedgerDocument document = testing::generateLargeLedger(shape);
    const auto accounts = std::get<std::vector<LedgerSheetContent>>(wholeLedgerSheets(document));
    auto office = LibreOfficeApplication::start();
    office->openTemplate(ledgerTemplate());
    for (auto _ : state) {
        for (const LedgerSheetContent& account : accounts) {
            fillLedgerSheet(*office, kLedgerSheet, account);
            benchmark::DoNotOptimize(office->readValue(kLedgerSheet, kLedgerFirstRow, 7));
            office->deleteRowsFrom(kLedgerSheet, kLedgerFirstRow);
        }
    }
    state.counters["ms_per_account"] = benchmark::Counter(
        static_cast<double>(accounts.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    office->quit();
}
BENCHMARK(wholeLedgerFillPerAccount)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The workbook export of the 990-account, 100,000-row book, from the export button to the
// saved file: the ledgers computed, the office started, every sheet made, the file written.
void ledgerWorkbookExport(benchmark::State& state) {
    const LedgerDocument document = testing::generateLargeLedger();
    const std::string target =
        (std::filesystem::temp_directory_path() / "tallyleaf-bench-workbook.xls").string();
    double longestGap = 0;
    for (auto _ : state) {
        const auto accounts =
            std::get<std::vector<LedgerSheetContent>>(planLedgerWorkbook(document, {}, true));
        auto office = LibreOfficeApplication::start();
        auto last = Clock::now();
        writeLedgerWorkbook(
            *office, ledgerTemplate(), accounts, document.company.companyName, target, [&](int) {
                const auto now = Clock::now();
                longestGap = std::max(
                    longestGap, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            });
    }
    state.counters["longest_progress_gap_ms"] = longestGap;
    std::filesystem::remove(target);
}
BENCHMARK(ledgerWorkbookExport)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace
}  // namespace tallyleaf
