// The reports of tallyleaf-report. Those of the report catalogue (ledger, pl, bs, tb, journal,
// search, and the workbook) are computed and written through their catalogue entry; balance and
// accounts are the tool's own. Each returns nothing once it has written its CSV rows to `out`,
// or what to print instead (and then may have written part of its rows: the caller buffers).
#pragma once

#include <optional>
#include <ostream>
#include <variant>

#include "cli/command_line.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "reports/report_catalogue.h"

namespace tallyleaf::cli {

using ReportFailure = std::optional<Notice>;

// The catalogue's report a command makes, if any.
std::optional<ReportKind> catalogueReportOf(CommandKind command);

// The report of `kind` as `command` asks for it, for its CSV and its workbook alike, or the
// notice to print instead.
std::variant<ComputedReport, Notice> computeReport(const LedgerDocument& document,
                                                   const Command& command, ReportKind kind);

// A catalogue report's CSV rows; lines such as the trial balance's imbalance reasons go to
// `warnings`.
ReportFailure writeCatalogueReport(const LedgerDocument& document, const Command& command,
                                   ReportKind kind, std::ostream& out, std::ostream& warnings);
ReportFailure writeBalanceReport(const LedgerDocument& document, const Command& command,
                                 std::ostream& out);
void writeAccountsReport(const LedgerDocument& document, std::ostream& out);

}  // namespace tallyleaf::cli
