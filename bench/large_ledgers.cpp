/*
 * Caches generated ledgers by row count, together with their saved files, for the benchmarks.
 * largeLedger generates a document on the first request for a size and keeps it in a
 * function-static map for the whole process. largeLedgerFile saves that document once per size in
 * the scratch folder and records the path in WrittenFiles. At exit, WrittenFiles' destructor
 * removes every recorded file.
 */
#include "bench/large_ledgers.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "ledger/ledger_file.h"
#include "tests/support/large_ledger_generator.h"

namespace tallyleaf::bench {
namespace {

struct WrittenFiles {
    std::map<std::size_t, std::string> paths;
    ~WrittenFiles() {
        // The error_code overload keeps a failed removal from throwing during static destruction.
        std::error_code ignored;
        for (const auto& [rows, path] : paths) std::filesystem::remove(path, ignored);
    }
};

}  // namespace

const LedgerDocument& largeLedger(std::size_t rows) {
    static std::map<std::size_t, LedgerDocument> ledgers;
    auto found = ledgers.find(rows);
    if (found == ledgers.end()) {
        testing::LargeLedgerShape shape;
        shape.journalRows = rows;
        // std::map keeps element references valid as other sizes are added, so references handed
        // out earlier stay good.
        found = ledgers.emplace(rows, testing::generateLargeLedger(shape)).first;
    }
    return found->second;
}

std::string scratchPath(const std::string& name) {
    const std::filesystem::path dir = TALLYLEAF_BENCH_SCRATCH_DIR;
    // The folder is created on every call, so a path is usable whichever benchmark asks first.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

const std::string& largeLedgerFile(std::size_t rows) {
    static WrittenFiles files;
    auto found = files.paths.find(rows);
    if (found == files.paths.end()) {
        const auto path = scratchPath("large-" + std::to_string(rows) + ".tlyb");
        std::filesystem::remove(path);
        auto document = largeLedger(rows);
        if (saveLedgerFile(document, path).status != SaveStatus::saved) {
            // Every benchmark on it would measure a failure.
            std::cerr << "cannot write " << path << '\n';
            std::exit(1);
        }
        found = files.paths.emplace(rows, path).first;
    }
    return found->second;
}

void atEachSize(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("rows")->Arg(10000)->Arg(100000)->Arg(1000000);
}

}  // namespace tallyleaf::bench
