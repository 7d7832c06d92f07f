// Helpers for the tests against a real LibreOffice: the options every test starts its office
// with, and whether a process is still there. (Scratch folders and child processes: tests/support.)
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "tests/support/child_processes.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {

// Kept profiles of the tests' own, so the user's cache is left alone and a run after the
// first starts each office quickly. Concurrent test runs share it through the profile slots.
OfficeOptions officeTestOptions();

std::unique_ptr<LibreOfficeApplication> startOffice(
    const OfficeOptions& options = officeTestOptions());

// The process exists, even as a zombie not yet reaped.
bool processExists(pid_t pid);

// The most bytes written to one of this process's sockets that its reader has not taken yet: a
// request to a stopped office shows here while it is being sent.
long unreadBytesOnOwnSockets();

// Stops the process (SIGSTOP) and returns once every thread of it has stopped.
void stopProcess(pid_t pid);

}  // namespace tallyleaf::testing
