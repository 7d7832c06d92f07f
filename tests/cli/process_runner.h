// Runs a program and collects its exit code, stdout and stderr, for the tests that drive the
// built tallyleaf-report and the journal tools it is checked against.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {

// Where the program's standard output goes.
enum class StandardOutput {
    captured,    // a file, read back into ProcessResult::out
    fullDisk,    // /dev/full: every write fails with ENOSPC
    closedPipe,  // a pipe nobody reads any more: every write fails with EPIPE
};

struct ProcessResult {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;     // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

// argv[0] is looked up on PATH. The program starts with SIGPIPE at its default, as from a shell.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         StandardOutput output = StandardOutput::captured);

}  // namespace tallyleaf::testing
