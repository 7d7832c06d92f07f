// The office processes this test process has started and not yet reaped: after any run there
// must be none.
#pragma once

#include <sys/types.h>

#include <vector>

namespace tallyleaf::testing {

std::vector<pid_t> officeChildren();

}  // namespace tallyleaf::testing
