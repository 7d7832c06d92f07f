// tallyleaf-report search: the journal rows that meet the conditions, in the journal command's
// CSV form.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf::cli {

// The refusal of a condition that is not a date or an amount, or of a range the wrong way
// round: found before the ledger is read.
std::optional<Notice> searchRefusal(const Command& command);

// The journal positions of the rows that meet the conditions, in journal order; none when the
// conditions are refused.
std::vector<std::size_t> searchPositions(const LedgerDocument& document, const Command& command);

}  // namespace tallyleaf::cli
