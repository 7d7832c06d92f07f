// Writes a generated ledger file, for the command-line comparisons in bench/.
// Usage: tallyleaf_generate_ledger OUT.tlyb [ACCOUNTS [ROWS]]
#include <cstdlib>
#include <iostream>
#include <string>

#include "ledger/ledger_file.h"
#include "tests/support/large_ledger_generator.h"

// The program exits with 2 on a wrong argument count and with 1 when the save fails, printing the
// save's notice.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: tallyleaf_generate_ledger OUT.tlyb [ACCOUNTS [ROWS]]\n";
        return 2;
    }
    tallyleaf::testing::LargeLedgerShape shape;
    // std::stoul throws on a non-numeric argument, and the exception is not caught. Counts that
    // are not given keep the LargeLedgerShape defaults.
    if (argc > 2) shape.accounts = std::stoul(argv[2]);
    if (argc > 3) shape.journalRows = std::stoul(argv[3]);
    auto document = tallyleaf::testing::generateLargeLedger(shape);
    const auto result = tallyleaf::saveLedgerFile(document, argv[1]);
    if (result.status != tallyleaf::SaveStatus::saved) {
        std::cerr << tallyleaf::noticeFor(result).text << '\n';
        return 1;
    }
    return 0;
}
