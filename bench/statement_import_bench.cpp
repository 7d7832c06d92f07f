// Importing a statement into a large book. Goal: learning from a 100,000-row book and proposing for
// a year's 5,000-line bank statement take well under 0.5 s together.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bankimport/counter_account_learner.h"
#include "bankimport/statement.h"
#include "ledger/ledger_document.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/statement_generator.h"

namespace {

using tallyleaf::LedgerDocument;
namespace testing = tallyleaf::testing;

// A busy business: its bank's first year booked by hand among 100,000 rows of other accounts;
// its second year is the statement imported.
struct BusyYear {
    LedgerDocument book;
    tallyleaf::bankimport::Statement statement;
};

const BusyYear& busyYear() {
    static const BusyYear year = [] {
        testing::StatementShape shape;
        shape.seed = 20250101;
        shape.months = 24;
        shape.busyness = 26;
        const auto statements = testing::generateStatements(shape);

        const LedgerDocument chart = testing::businessChart();
        testing::LargeLedgerShape large;
        large.accounts = tallyleaf::kMaxAccounts - chart.accounts().size();
        BusyYear made{testing::generateLargeLedger(large), statements.bank.statement(13, 24)};
        auto accounts = made.book.accounts();
        accounts.insert(accounts.end(), chart.accounts().begin(), chart.accounts().end());
        made.book.replaceChart(std::move(accounts));
        testing::bookByHand(made.book, testing::kGeneratedBank, statements.bank.months(1, 12));
        return made;
    }();
    return year;
}

void BM_LearnAndPropose(benchmark::State& state) {
    const BusyYear& year = busyYear();
    std::size_t proposed = 0;
    for (auto _ : state) {
        const tallyleaf::bankimport::CounterAccountLearner learner(year.book,
                                                                   testing::kGeneratedBank);
        proposed = 0;
        for (const auto& line : year.statement.lines) proposed += learner.propose(line) ? 1 : 0;
        benchmark::DoNotOptimize(proposed);
    }
    state.counters["book_rows"] = static_cast<double>(year.book.journal().size());
    state.counters["lines"] = static_cast<double>(year.statement.lines.size());
    state.counters["proposed"] = static_cast<double>(proposed);
}
BENCHMARK(BM_LearnAndPropose)->Unit(benchmark::kMillisecond);

// The learning alone: one pass over the book and the index of what it learned.
void BM_LearnFromBook(benchmark::State& state) {
    const BusyYear& year = busyYear();
    for (auto _ : state) {
        tallyleaf::bankimport::CounterAccountLearner learner(year.book, testing::kGeneratedBank);
        benchmark::DoNotOptimize(learner);
    }
}
BENCHMARK(BM_LearnFromBook)->Unit(benchmark::kMillisecond);

}  // namespace
