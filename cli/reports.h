// The reports of tallyleaf-report, one function each. Each writes its CSV rows to `out` and
// returns nothing, or returns what to print instead (and then may have written part of its rows:
// the caller buffers).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf::cli {

using ReportFailure = std::optional<Notice>;

ReportFailure writeLedgerReport(const LedgerDocument& document, const Command& command,
                                std::ostream& out);
ReportFailure writeIncomeStatementReport(const LedgerDocument& document, const Command& command,
                                         std::ostream& out);
ReportFailure writeBalanceSheetReport(const LedgerDocument& document, const Command& command,
                                      std::ostream& out);
ReportFailure writeBalanceReport(const LedgerDocument& document, const Command& command,
                                 std::ostream& out);
void writeJournalReport(const LedgerDocument& document, std::ostream& out);
void writeAccountsReport(const LedgerDocument& document, std::ostream& out);

}  // namespace tallyleaf::cli
