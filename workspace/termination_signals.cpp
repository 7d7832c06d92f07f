#include "workspace/termination_signals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace tallyleaf {
namespace {

// Read by the handler, which may run at any moment: a lock-free atomic is safe there.
std::atomic<int> terminationSocket{-1};

void noteTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a byte waiting to be read, which is all the loop needs.
    [[maybe_unused]] const ssize_t written =
        ::write(terminationSocket.load(std::memory_order_relaxed), &byte, 1);
    errno = savedErrno;
}

void catchTerminationSignal(int number, struct sigaction& previous) {
    ::sigaction(number, nullptr, &previous);
    // Started under nohup: the user asked for hangups to be ignored.
    if (number == SIGHUP && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A read or write the signal interrupts goes on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    // Without the socket the signals keep ending the program as they always did.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0) {
        sockets_[0] = sockets_[1] = -1;
        return;
    }
    terminationSocket.store(sockets_[1]);
    notifier_ = std::make_unique<QSocketNotifier>(sockets_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { takeSignals(); });
    catchTerminationSignal(SIGTERM, previousTerm_);
    catchTerminationSignal(SIGHUP, previousHup_);
}

TerminationSignals::~TerminationSignals() {
    if (sockets_[0] < 0) return;
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGHUP, &previousHup_, nullptr);
    terminationSocket.store(-1);
    notifier_.reset();
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

void TerminationSignals::takeSignals() {
    // Signals that came before the loop came round make one call.
    char bytes[64];
    while (::read(sockets_[0], bytes, sizeof bytes) > 0) {
    }
    if (onSignal_) onSignal_();
}

}  // namespace tallyleaf
