// append: journal rows given as CSV in journal's shape booked into a ledger, as the entry window
// books them, through the ledger session (lock, change history, recovery log), all or nothing.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "cli/reports.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "session/ledger_steps.h"

namespace tallyleaf::cli {

struct AppendPlan {
    std::vector<LedgerStep> steps;      // one a CSV row; a row and its tax row are one
    std::vector<std::string> warnings;  // each naming its line
};

// Every row checked with the entry window's checks and built against the document before any
// is booked; the first refusal, naming its line, stops it. With `gross` a 税抜経理 ledger's
// taxable rows are split as the entry window splits them. Without it amounts are booked as
// given; in 税抜経理 a taxable row and the row that carries its tax (as `journal` writes such a
// pair) are booked as a pair again.
std::variant<AppendPlan, Notice> planAppend(const LedgerDocument& document,
                                            std::string_view csvBytes, bool gross);

// Books command.rowsPath into command.file and saves it; warnings go to `err`. Nothing is
// booked or saved on a failure.
ReportFailure appendRows(const Command& command, std::ostream& err);

}  // namespace tallyleaf::cli
