// What the books hold of a statement: 5,000 lines against a journal of 100,000 rows, half of
// whose rows move money through the statement's account. Goal: well under 100 ms.
// Run: build/default/bench/tallyleaf_bench --benchmark_filter=MatchAgainstBooks
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bankimport/book_matching.h"
#include "bankimport/line_identity.h"
#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "ledger/ledger_document.h"
#include "tests/support/ledger_builder.h"

namespace {

using tallyleaf::bankimport::Statement;
using tallyleaf::bankimport::StatementLine;

constexpr std::size_t kJournalRows = 100'000;
constexpr std::size_t kStatementLines = 5'000;
constexpr const char* kBankAccount = "普通預金";

// Day 0 is 2025/01/01; the day number is added to it and the result is written in the slashed
// pattern.
std::string dateOfDay(int dayOfYear) {
    const auto day =
        std::chrono::sys_days{std::chrono::year{2025} / 1 / 1} + std::chrono::days{dayOfYear};
    const std::chrono::year_month_day ymd{day};
    return tallyleaf::formatDate(
        {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
         static_cast<int>(static_cast<unsigned>(ymd.day()))},
        tallyleaf::DatePattern::slashed);
}

// Cycles through 100 to 99,700 yen in steps of 100, repeating every 997 rows.
std::int64_t yenOfRow(std::size_t i) { return static_cast<std::int64_t>(i % 997 + 1) * 100; }

struct MatchingWorkload {
    tallyleaf::LedgerDocument document;
    Statement statement;
    std::vector<std::string> identities;
};

// Every 20th row is a line of the statement; a fifth of those were imported before.
const MatchingWorkload& matchingWorkload() {
    // Built once on first use, so the timed loop measures only the matching.
    static const MatchingWorkload workload = [] {
        MatchingWorkload w;
        w.document = tallyleaf::testing::LedgerBuilder()
                         .company("ベンチ商事")
                         .account("110", kBankAccount, "資産")
                         .account("120", "現金", "資産")
                         .account("400", "売上高", "収益")
                         .account("700", "通信費", "費用")
                         .build();
        for (std::size_t i = 0; i < kStatementLines; ++i) {
            // Line i copies the date and amount of journal row i * 20, so every line has a
            // counterpart in the books.
            const std::size_t row = i * (kJournalRows / kStatementLines);
            StatementLine line;
            line.line = i + 2;
            line.date = dateOfDay(static_cast<int>(row * 365 / kJournalRows));
            line.description = "ﾃｽﾄ " + std::to_string(i);
            (row % 4 == 0 ? line.paidOut : line.paidIn) = yenOfRow(row);
            w.statement.lines.push_back(line);
        }
        // Computed once from the statement, one per line, and handed to every iteration.
        w.identities = tallyleaf::bankimport::lineIdentities(kBankAccount, w.statement);

        std::vector<tallyleaf::JournalRow> rows;
        rows.reserve(kJournalRows);
        for (std::size_t i = 0; i < kJournalRows; ++i) {
            const std::string date = dateOfDay(static_cast<int>(i * 365 / kJournalRows));
            const std::string amount =
                tallyleaf::formatAmount(*tallyleaf::CurrencyValue::fromUnits(yenOfRow(i)));
            const bool bank = i % 2 == 0;
            const bool out = i % 4 == 0;
            // Rows with i % 4 == 0 pay 通信費 from the bank, rows with i % 4 == 2 put 売上高 into it,
            // and odd rows touch only 現金 and 売上高.
            const std::string debit = bank && !out ? kBankAccount : out ? "通信費" : "現金";
            const std::string credit = bank && out ? kBankAccount : "売上高";
            tallyleaf::JournalRow row{
                date,
                debit,
                amount,
                credit,
                amount,
                "行 " + std::to_string(i),
                *tallyleaf::makeCodeDateKey(date, w.document.findAccountByName(debit))};
            const std::size_t step = kJournalRows / kStatementLines;
            if (i % step == 0 && (i / step) % 5 == 0) {
                row.attributes.importId = w.identities[i / step];
            }
            rows.push_back(std::move(row));
        }
        w.document.replaceJournal(rows);
        return w;
    }();
    return workload;
}

void BM_MatchAgainstBooks(benchmark::State& state) {
    const MatchingWorkload& w = matchingWorkload();
    std::size_t matched = 0;
    for (auto _ : state) {
        const auto matches = tallyleaf::bankimport::matchAgainstBooks(w.document, kBankAccount,
                                                                      w.statement, w.identities);
        matched = 0;
        // A line counts as matched when its match has a position.
        for (const auto& match : matches) matched += match.position ? 1 : 0;
        // Keeps the result from being optimised away.
        benchmark::DoNotOptimize(matches.data());
    }
    // Reports the count from the last iteration.
    state.counters["matched_lines"] = static_cast<double>(matched);
}
BENCHMARK(BM_MatchAgainstBooks)->Unit(benchmark::kMillisecond);

}  // namespace
