// The processes this test process has started and not yet reaped: after any run of the
// spreadsheet application there must be none of its offices.
#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace tallyleaf::testing {

// Children whose command name starts with `commandPrefix` (all children when it is empty),
// zombies included.
std::vector<pid_t> childProcesses(std::string_view commandPrefix = {});

// The spreadsheet application's processes among them.
inline std::vector<pid_t> officeChildren() { return childProcesses("soffice"); }

}  // namespace tallyleaf::testing
