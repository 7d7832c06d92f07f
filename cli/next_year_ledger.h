// next-year: the next year's ledger written from this year's, opening at this year's closing
// balances, with the company information kept and no journal.
#pragma once

#include "cli/command_line.h"
#include "cli/reports.h"
#include "ledger/ledger_document.h"

namespace tallyleaf::cli {

// Writes the new ledger to command.newLedgerPath, the year's profit in the 資本 account
// command.account, with its change history beside it. Never replaces a file: an existing path
// (the earlier ledger's own above all) is refused, and so is one another program holds; a file
// that appears there meanwhile is left as it is. Nothing is left behind on a failure.
ReportFailure writeNextYearLedger(const LedgerDocument& earlier, const Command& command);

}  // namespace tallyleaf::cli
