// Generated ledgers at the three sizes the benchmarks measure, made once per size in a process:
// generating a million rows takes longer than most of what is measured on them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "ledger/ledger_document.h"

namespace tallyleaf::bench {

// 990 accounts and `rows` journal rows over one fiscal year.
const LedgerDocument& largeLedger(std::size_t rows);

// That ledger saved in the scratch folder, which lies on a disk like a user's ledgers (the
// temporary folder may be memory, where a flush costs nothing). Removed when the process ends.
const std::string& largeLedgerFile(std::size_t rows);

// A file name in the scratch folder.
std::string scratchPath(const std::string& name);

// Registers 10,000, 100,000 and 1,000,000 journal rows as the benchmark's argument.
void atEachSize(benchmark::internal::Benchmark* benchmark);

}  // namespace tallyleaf::bench
