// Importing a year's bank statement (some 5,000 lines) into a 100,000-row book. Goals: the preview
// (reading the file, what the books hold, proposals) under 1 s of CPU; booking it under 1 s.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <variant>
#include <vector>

#include "bankimport/counter_account_learner.h"
#include "bankimport/import_preview.h"
#include "bankimport/statement_reader.h"
#include "bench/busy_statement.h"
#include "session/ledger_session.h"

namespace {

using tallyleaf::bench::busyYear;
namespace bankimport = tallyleaf::bankimport;

void BM_LearnAndPropose(benchmark::State& state) {
    const auto& year = busyYear();
    std::size_t proposed = 0;
    for (auto _ : state) {
        const bankimport::CounterAccountLearner learner(year.book, year.account);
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
    const auto& year = busyYear();
    for (auto _ : state) {
        bankimport::CounterAccountLearner learner(year.book, year.account);
        benchmark::DoNotOptimize(learner);
    }
}
BENCHMARK(BM_LearnFromBook)->Unit(benchmark::kMillisecond);

// What the window shows once a file is chosen: the CSV read, every line's identity, what the
// books hold of it, the rules and the learning.
void BM_ReadAndPreviewStatement(benchmark::State& state) {
    const auto& year = busyYear();
    std::size_t lines = 0;
    for (auto _ : state) {
        auto reading = bankimport::readStatement(year.statementCsv, {});
        const auto* statement = std::get_if<bankimport::Statement>(&reading);
        if (!statement) {
            state.SkipWithError("the statement did not read");
            return;
        }
        const auto preview = bankimport::previewImport(year.book, year.account, *statement, {});
        lines = preview.lines.size();
        benchmark::DoNotOptimize(preview);
    }
    state.counters["book_rows"] = static_cast<double>(year.book.journal().size());
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadAndPreviewStatement)->Unit(benchmark::kMillisecond);

// 取り込む: the steps made and booked through the session on the book opened from its file, so
// each row goes to the change history and the recovery log as a user's does.
void BM_BookStatementThroughSession(benchmark::State& state) {
    const auto& year = busyYear();
    const std::string& file = tallyleaf::bench::busyBookFile();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tallyleaf::LedgerSession session;
        if (session.open(file, session.claim(file)) != tallyleaf::OpenStatus::opened) {
            state.SkipWithError("could not open the book");
            return;
        }
        const auto preview =
            bankimport::previewImport(session.document(), year.account, year.statement, {});
        state.ResumeTiming();

        auto steps = bankimport::importSteps(session.document(), preview);
        std::vector<std::vector<tallyleaf::LedgerChange>> changes;
        for (auto& step : std::get<std::vector<tallyleaf::LedgerStep>>(steps)) {
            changes.push_back(std::move(step.changes));
        }
        session.applySteps(changes, tallyleaf::HistoryEntry::Step::made);

        state.PauseTiming();
        rows = session.document().journal().size() - year.book.journal().size();
        session.throwAwayUnsavedChanges();
        state.ResumeTiming();
    }
    state.counters["rows_booked"] = static_cast<double>(rows);
}
BENCHMARK(BM_BookStatementThroughSession)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
