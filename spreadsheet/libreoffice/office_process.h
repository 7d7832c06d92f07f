// One office child process: spawned, ended and reaped, never left behind. Spawning happens on a
// thread this object owns: the child's PR_SET_PDEATHSIG fires when its spawning thread ends, so
// the office dies with this object (or with the program) and never early with a caller's
// short-lived worker thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tallyleaf {

class OfficeProcess {
public:
    OfficeProcess();
    ~OfficeProcess();  // kills and reaps a child still running
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Starts `program` with `arguments` (argv[0] is added), stdin/stdout/stderr on /dev/null.
    // A child still running is killed first. Throws std::system_error when fork fails; an exec
    // that fails shows as exit code 127.
    void spawn(const std::string& program, const std::vector<std::string>& arguments);

    // The child's pid, also after it was reaped; 0 before the first spawn.
    pid_t pid() const;
    // The exit code once the child has ended (reaping it); a signal death reads 128 + signal.
    // Empty while it runs or before the first spawn.
    std::optional<int> exitCode();
    bool running();
    // The child has ended by a signal that kill() did not send: ended from outside, or crashed.
    bool endedBySignalFromOutside();
    // Waits up to `timeout` for the child to end by itself.
    bool waitForExit(std::chrono::milliseconds timeout);
    // SIGKILL by pid, then reap. Safe from any thread; does nothing when the child has ended.
    void kill();

private:
    std::optional<int> reapLocked(bool block);
    void runOnSpawnThread(const std::function<void()>& task);
    void spawnThreadLoop();

    mutable std::mutex mutex_;
    pid_t pid_ = 0;
    bool reaped_ = true;
    bool killSent_ = false;
    std::optional<int> exitCode_;
    int endingSignal_ = 0;

    std::mutex taskMutex_;
    std::condition_variable taskChanged_;
    std::function<void()> task_;
    bool taskDone_ = false;
    bool stopping_ = false;
    std::thread spawnThread_;
};

}  // namespace tallyleaf
