// Runs a piece of a test in a child process: for code that would hang the test when it fails,
// and for code that must run with other rights than the test's.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tallyleaf::testing {

// The child's exit code, or -1 when it did not exit (killed by the alarm after `seconds` when it
// hung, or by another signal). `body` returns the exit code; gtest assertions do not reach the
// parent from there.
template <typename Body>
int exitCodeInChild(Body body, unsigned seconds = 20) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tallyleaf::testing
