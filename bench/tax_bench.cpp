// The 消費税集計表's pass over the statements' ledger (990 accounts, 100,000 rows), every row
// carrying the code its accounts suggest. Goal: within twice BM_TrialBalanceAll's CPU, which
// runs beside it in the same program. The whole path of `tallyleaf-report tax` and `tb` (the
// catalogue's computation and its CSV) runs here too, on the same coded book, side by side.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <sstream>
#include <variant>
#include <vector>

#include "ledger/ledger_document.h"
#include "reports/report_catalogue.h"
#include "tax/consumption_tax_return.h"
#include "tax/tax_defaults.h"
#include "tax/tax_summary.h"
#include "tests/support/large_ledger_generator.h"

namespace {

using tallyleaf::LedgerDocument;
using tallyleaf::TaxCode;

// A purchase code from the debit account, else a sales code from the credit account.
TaxCode suggestedCode(const LedgerDocument& document, const tallyleaf::JournalRow& row) {
    for (const auto& name : {row.debitAccount, row.creditAccount}) {
        if (const auto* account = document.findAccountByName(name)) {
            const auto code =
                tallyleaf::effectiveTaxCode(account->attributes, account->name, account->class1);
            if (code != TaxCode::none) return code;
        }
    }
    return TaxCode::none;
}

const LedgerDocument& codedLedger() {
    static const LedgerDocument document = [] {
        LedgerDocument coded = tallyleaf::testing::generateLargeLedger();
        std::vector<tallyleaf::JournalRow> rows;
        rows.reserve(coded.journal().size());
        for (const auto& view : coded.journal()) {
            rows.push_back(view.toRow());
            rows.back().attributes.taxCode = suggestedCode(coded, rows.back());
        }
        coded.replaceJournal(rows);
        return coded;
    }();
    return document;
}

void BM_TaxSummaryAll(benchmark::State& state) {
    const LedgerDocument& document = codedLedger();
    std::size_t codedRows = 0;
    for (auto _ : state) {
        auto summary = tallyleaf::summarizeTax(document, std::nullopt, std::nullopt);
        const auto* computed = std::get_if<tallyleaf::TaxSummary>(&summary);
        if (!computed) {
            state.SkipWithError("the summary failed");
            break;
        }
        benchmark::DoNotOptimize(tallyleaf::computeConsumptionTaxReturn(computed->returnInput));
        codedRows = 0;
        for (const auto& line : computed->lines) codedRows += line.rows;
    }
    state.counters["coded_rows"] = static_cast<double>(codedRows);
}
BENCHMARK(BM_TaxSummaryAll)->Unit(benchmark::kMillisecond);

// The catalogue's computation and the CSV it writes, as the command-line tool runs a report once
// the file is read.
void runReportCsv(benchmark::State& state, tallyleaf::ReportKind kind) {
    const LedgerDocument& document = codedLedger();
    const tallyleaf::ReportEntry& entry = tallyleaf::reportEntry(kind);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto result = entry.compute(document, {});
        const auto* report = std::get_if<tallyleaf::ComputedReport>(&result);
        if (report == nullptr) {
            state.SkipWithError("the report failed");
            break;
        }
        std::ostringstream out;
        std::ostringstream warnings;
        entry.writeCsv(*report, document, out, warnings);
        bytes = out.view().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["csv_bytes"] = static_cast<double>(bytes);
}

void BM_TaxReportCsvAll(benchmark::State& state) {
    runReportCsv(state, tallyleaf::ReportKind::consumptionTax);
}
BENCHMARK(BM_TaxReportCsvAll)->Unit(benchmark::kMillisecond);

void BM_TrialBalanceReportCsvAll(benchmark::State& state) {
    runReportCsv(state, tallyleaf::ReportKind::trialBalance);
}
BENCHMARK(BM_TrialBalanceReportCsvAll)->Unit(benchmark::kMillisecond);

}  // namespace
