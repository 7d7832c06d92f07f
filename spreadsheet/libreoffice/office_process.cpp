/*
 * Starts one child program at a time on a thread this object owns and keeps track of how it ends.
 * spawn hands a fork task to that thread through runOnSpawnThread and blocks until the fork is
 * done. The child then sets its parent-death signal, puts stdio on /dev/null, closes other
 * descriptors, clears its signal mask and execs. mutex_ guards the child's state (pid_, reaped_,
 * killSent_, exitCode_, endingSignal_). Every query reaches that state through reapLocked, which
 * reaps once and then caches. taskMutex_ and taskChanged_ guard the hand-off of a single task to
 * the spawn thread.
 */
#include "spreadsheet/libreoffice/office_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>

namespace tallyleaf {

namespace {

// Maps a wait status to one number: a normal exit gives its code, and a signal death gives 128
// plus the signal, so SIGKILL (9) reads 137.
int decodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Only async-signal-safe calls between fork and exec: the parent has other threads.
[[noreturn]] void execChild(const char* program, char* const argv[], int devNull, pid_t parent) {
    // SIGKILL rather than SIGTERM: the office must not outlive us even if it ignores a request.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent died before prctl took effect
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    // Descriptors of ours (pipes a test runner reads to the end, sockets) must not stay open
    // in an office that may run on.
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
        // Fallback when close_range fails: descriptors 3 to 4095 are closed one by one, and any
        // above 4095 stay open.
        for (int fd = 3; fd < 4096; ++fd) ::close(fd);
    }
    // The child inherits the signal mask of the thread that forked, and execv keeps it, so it is
    // emptied here so the office receives every signal.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(program, argv);
    ::_exit(127);
}

}  // namespace

// spawnThread_ is declared last, so it starts only after the mutex, condition variable and flags
// it reads have been constructed.
OfficeProcess::OfficeProcess() : spawnThread_([this] { spawnThreadLoop(); }) {}

OfficeProcess::~OfficeProcess() {
    // Killing first reaps the child while the spawn thread still lives; ending that thread would
    // otherwise fire the child's PDEATHSIG.
    kill();
    {
        std::lock_guard lock(taskMutex_);
        // Set under the lock so the waiting predicate cannot miss it between its check and its
        // sleep.
        stopping_ = true;
    }
    taskChanged_.notify_all();
    spawnThread_.join();
}

void OfficeProcess::spawnThreadLoop() {
    std::unique_lock lock(taskMutex_);
    for (;;) {
        // Wakes for a stop or for a task that has not run yet; the task runs with taskMutex_ held.
        taskChanged_.wait(lock, [this] { return stopping_ || (task_ && !taskDone_); });
        if (stopping_) return;
        task_();
        // Marks completion under the lock and wakes the caller blocked in runOnSpawnThread.
        taskDone_ = true;
        taskChanged_.notify_all();
    }
}

void OfficeProcess::runOnSpawnThread(const std::function<void()>& task) {
    std::exception_ptr failure;
    std::unique_lock lock(taskMutex_);
    // The wrapper captures this frame's locals by reference, which holds because the caller waits
    // for taskDone_ before returning. An exception thrown on the spawn thread is stored and
    // rethrown on the calling thread.
    task_ = [&] {
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    taskDone_ = false;
    taskChanged_.notify_all();
    taskChanged_.wait(lock, [this] { return taskDone_; });
    // Drops the wrapper before its captured locals go out of scope.
    task_ = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void OfficeProcess::spawn(const std::string& program, const std::vector<std::string>& arguments) {
    // A previous child is killed and reaped first, so pid_ names only the new one.
    kill();
    std::vector<std::string> strings;
    strings.push_back(program);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into `strings`, which lives until runOnSpawnThread returns, after the
    // fork has copied them into the child.
    for (auto& text : strings) argv.push_back(text.data());
    argv.push_back(nullptr);

    runOnSpawnThread([&] {
        // O_CLOEXEC affects only this descriptor; dup2 gives descriptors 0 to 2 without the flag,
        // so only those survive the exec.
        const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull < 0) throw std::system_error(errno, std::generic_category(), "/dev/null");
        // Read before fork so the child can compare getppid against it and notice a parent that
        // has already gone.
        const pid_t parent = ::getpid();
        // Held across fork and the state update, so no query sees the new pid with the old child's
        // flags.
        std::lock_guard lock(mutex_);
        const pid_t child = ::fork();
        if (child == 0) execChild(program.c_str(), argv.data(), devNull, parent);
        // Saved before close can overwrite errno.
        const int forkError = errno;
        ::close(devNull);
        if (child < 0) throw std::system_error(forkError, std::generic_category(), "fork");
        pid_ = child;
        reaped_ = false;
        killSent_ = false;
        exitCode_.reset();
        endingSignal_ = 0;
    });
}

pid_t OfficeProcess::pid() const {
    std::lock_guard lock(mutex_);
    return pid_;
}

// The caller holds mutex_. After the first successful reap, the cached result is returned and pid_
// is never waited on again. A non-blocking wait on a child that is still running gets 0 and yields
// empty.
std::optional<int> OfficeProcess::reapLocked(bool block) {
    if (reaped_) return exitCode_;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return std::nullopt;
    reaped_ = true;
    // ECHILD: someone else reaped it (a SIGCHLD set to ignore); it has ended all the same.
    exitCode_ = result == pid_ ? decodeStatus(status) : -1;
    // endingSignal_ is set only when the real status was collected; an ECHILD end leaves it 0.
    if (result == pid_ && WIFSIGNALED(status)) endingSignal_ = WTERMSIG(status);
    return exitCode_;
}

std::optional<int> OfficeProcess::exitCode() {
    std::lock_guard lock(mutex_);
    // pid_ 0 means nothing was ever spawned.
    if (pid_ == 0) return std::nullopt;
    return reapLocked(false);
}

bool OfficeProcess::running() {
    std::lock_guard lock(mutex_);
    return pid_ != 0 && !reapLocked(false).has_value();
}

bool OfficeProcess::endedBySignalFromOutside() {
    std::lock_guard lock(mutex_);
    // killSent_ separates our own SIGKILL from any other: a SIGSEGV crash reads true, and a death
    // by kill() reads false.
    return pid_ != 0 && reapLocked(false).has_value() && endingSignal_ != 0 && !killSent_;
}

// Polls running() every 5 ms. It returns true at once when nothing was spawned, and a zero timeout
// checks only once.
bool OfficeProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (!running()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void OfficeProcess::kill() {
    std::lock_guard lock(mutex_);
    if (pid_ == 0 || reapLocked(false).has_value()) return;
    // Not reaped yet, so the pid is still ours and cannot name another process.
    ::kill(pid_, SIGKILL);
    killSent_ = true;
    // SIGKILL cannot be caught or ignored, so this blocking wait returns once the child has died.
    reapLocked(true);
}

}  // namespace tallyleaf
