/*
 * Builds, once per process, a busy business's book and the bank statement it imports next, and
 * saves that book once to the scratch folder. busyYear generates 24 months of statements and keeps
 * months 13 to 24 as the statement and its CSV. It then joins the large ledger's accounts with the
 * business chart and books months 1 to 12 by hand. busyBookFile saves a copy of that book.
 */
#include "bench/busy_statement.h"

#include <cstdlib>

#include "bench/large_ledgers.h"
#include "ledger/ledger_file.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/statement_generator.h"

namespace tallyleaf::bench {

const BusyYear& busyYear() {
    static const BusyYear year = [] {
        testing::StatementShape shape;
        shape.seed = 20250101;
        shape.months = 24;
        shape.busyness = 26;
        const auto statements = testing::generateStatements(shape);

        const LedgerDocument chart = testing::businessChart();
        testing::LargeLedgerShape large;
        // The generated accounts are sized so that, with the business chart appended, the book
        // holds kMaxAccounts accounts.
        large.accounts = kMaxAccounts - chart.accounts().size();
        BusyYear made{testing::generateLargeLedger(large), statements.bank.statement(13, 24),
                      testing::statementCsv(statements.bank, statements.bank.months(13, 24)),
                      testing::kGeneratedBank};
        auto accounts = made.book.accounts();
        accounts.insert(accounts.end(), chart.accounts().begin(), chart.accounts().end());
        // The chart is replaced before booking so that the bank's accounts exist when months 1 to
        // 12 are entered.
        made.book.replaceChart(std::move(accounts));
        testing::bookByHand(made.book, testing::kGeneratedBank, statements.bank.months(1, 12));
        return made;
    }();
    return year;
}

const std::string& busyBookFile() {
    static const std::string path = [] {
        std::string file = scratchPath("busy-year.tlyb");
        LedgerDocument book = busyYear().book;
        if (saveLedgerFile(book, file).status != SaveStatus::saved) std::abort();
        return file;
    }();
    return path;
}

}  // namespace tallyleaf::bench
