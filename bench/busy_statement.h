// A busy business's book and the bank statement it imports next: its bank's first year booked by
// hand among the 100,000 rows of the large book, its second year (some 5,000 lines) the statement.
// Made once in a process; the benchmarks of the import share it.
#pragma once

#include <string>

#include "bankimport/statement.h"
#include "ledger/ledger_document.h"

namespace tallyleaf::bench {

struct BusyYear {
    LedgerDocument book;
    bankimport::Statement statement;
    std::string statementCsv;  // the same lines as the bank's CSV file gives them
    std::string account;       // the statement's account
};

const BusyYear& busyYear();

// The book saved in the scratch folder, for benchmarks that open it as a user does.
const std::string& busyBookFile();

}  // namespace tallyleaf::bench
