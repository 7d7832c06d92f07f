// What `append` and `import` share: the ledger opened under its lock through a session, the steps
// a plan makes of its document booked one by one (so the change history tells every row), and
// the ledger saved; nothing booked or saved on any failure.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/reports.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"
#include "session/ledger_steps.h"

namespace tallyleaf::cli {

// The whole of a file the user gives (rows, a statement); nothing for a folder, a pipe or a
// device, or when it cannot be read.
std::optional<std::string> readGivenFile(const std::string& path);

// The plan's steps for the document as opened; a refusal stops before anything is booked.
using BookingPlan =
    std::function<std::variant<std::vector<LedgerStep>, Notice>(const LedgerDocument&)>;

// Warnings (raw bytes in the file, a history that takes no more) go to `err`. `saved` is shown
// the document once its steps are saved.
ReportFailure bookIntoLedger(const std::string& file, const BookingPlan& plan, std::ostream& err,
                             const std::function<void(const LedgerDocument&)>& saved = {});

}  // namespace tallyleaf::cli
