// Runs a program through the shell and collects its exit code, stdout and stderr, for the tests
// that drive the built tallyleaf-report and the journal tools it is checked against.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProcessResult runProcess(const std::vector<std::string>& argv);

}  // namespace tallyleaf::testing
