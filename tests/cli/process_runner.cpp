/*
 * Starts a program with posix_spawnp, waits for it and returns its exit code or ending signal
 * along with what it wrote. Standard input is /dev/null and standard error goes to a file.
 * Standard output goes to a file, to /dev/full, or to a pipe whose reader is already closed.
 * SpawnSetup owns the spawn's file actions and attributes, so every return path destroys them.
 */
#include "tests/cli/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tallyleaf::testing {
namespace {

// Closes itself, so that no early return leaks the spawn's resources.
struct SpawnSetup {
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // Not copyable, because a copy would destroy the same actions and attributes twice.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, StandardOutput output) {
    ScratchDirectory captures;
    const std::string outPath = captures.file("out");
    const std::string errPath = captures.file("err");
    constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;

    SpawnSetup setup;
    // Input from /dev/null reaches end of file at once, so a program that reads stdin cannot wait
    // on the test's input.
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, errPath.c_str(), kCreate, 0600);
    int pipeEnds[2] = {-1, -1};
    switch (output) {
        case StandardOutput::captured:
            posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, outPath.c_str(),
                                             kCreate, 0600);
            break;
        case StandardOutput::fullDisk:
            posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/full", O_WRONLY,
                                             0);
            break;
        case StandardOutput::closedPipe:
            // If the pipe cannot be made, this returns a default ProcessResult: exit code -1, no
            // signal and empty texts.
            if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
            ::close(pipeEnds[0]);  // the reader is gone before the first write
            posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], STDOUT_FILENO);
            break;
    }
    // A test binary may ignore SIGPIPE for its office; the program should not inherit that.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF);

    // argv must hold at least the program name, which posix_spawnp looks up.
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    ProcessResult result;
    pid_t child = 0;
    const int spawnError = posix_spawnp(&child, arguments.front(), &setup.actions,
                                        &setup.attributes, arguments.data(), environ);
    // Closed whether or not the spawn worked: O_CLOEXEC keeps this end out of the child, which
    // writes only to its stdout duplicate.
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    if (spawnError != 0) {
        // 127 is the code a shell gives for a command it cannot find; the reason goes on err.
        result.exitCode = 127;
        result.err = "cannot run " + argv.front() + ": " + std::strerror(spawnError);
        return result;
    }
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (output == StandardOutput::captured) result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    return result;
}

}  // namespace tallyleaf::testing
