// import: a bank or card statement booked into a ledger as the 取り込み window books it, one CSV
// line out for each statement line (行,状態,日付,借方科目,借方金額,貸方科目,貸方金額,適用,取引先,
// 税区分,根拠); 残高 breaks stop it unless accepted.
#pragma once

#include <ostream>

#include "cli/command_line.h"
#include "cli/reports.h"

namespace tallyleaf::cli {

struct ImportOutcome {
    ReportFailure failure;
    bool stoppedByBreaks = false;  // the 残高 did not run true: nothing was booked
};

// The lines go to `report`, breaks, warnings and the closing 残高 to `err`.
ImportOutcome importStatement(const Command& command, std::ostream& report, std::ostream& err);

}  // namespace tallyleaf::cli
