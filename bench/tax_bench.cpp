// The 消費税集計表's pass over the statements' ledger (990 accounts, 100,000 rows), every row
// carrying the code its accounts suggest. Goal: within twice BM_TrialBalanceAll's CPU, which
// runs beside it in the same program.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <variant>
#include <vector>

#include "ledger/ledger_document.h"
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

}  // namespace
