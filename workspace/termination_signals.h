// SIGTERM and SIGHUP (a logout, a shutdown) reach the program as a call on its event loop, where
// anything may be done: the handler itself only writes a byte to a socket that the loop watches.
#pragma once

#include <signal.h>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tallyleaf {

class TerminationSignals {
public:
    // From now until destroyed, each SIGTERM or SIGHUP calls `onSignal` from the event loop of
    // this thread. One at a time in a process. A SIGHUP that was ignored at start (nohup) stays
    // ignored.
    explicit TerminationSignals(std::function<void()> onSignal);
    // Gives the signals back what they did before.
    ~TerminationSignals();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void takeSignals();

    std::function<void()> onSignal_;
    int sockets_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
};

}  // namespace tallyleaf
