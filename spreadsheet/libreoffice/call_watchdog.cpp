/*
 * A thread of its own waits on a condition variable for the deadline. arm sets a deadline and
 * clears expired; disarm removes it; the destructor stops and joins. A wait that times out with
 * the same deadline still set clears it, sets expired and runs onExpiry, so onExpiry runs at most
 * once for each arm.
 */
#include "spreadsheet/libreoffice/call_watchdog.h"

namespace tallyleaf {

CallWatchdog::CallWatchdog(std::function<void()> onExpiry)
    : onExpiry_(std::move(onExpiry)), thread_([this] { loop(); }) {}

CallWatchdog::~CallWatchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void CallWatchdog::arm(std::chrono::milliseconds timeout) {
    {
        std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + timeout;
        expired_ = false;
    }
    changed_.notify_all();
}

void CallWatchdog::disarm() {
    {
        std::lock_guard lock(mutex_);
        deadline_.reset();
    }
    changed_.notify_all();
}

bool CallWatchdog::expired() const {
    std::lock_guard lock(mutex_);
    return expired_;
}

void CallWatchdog::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            changed_.wait(lock);
            continue;
        }
        const auto deadline = *deadline_;
        // Checked again after the wait, since arm may have moved the deadline, or disarm cleared
        // it, meanwhile.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && deadline_ &&
            *deadline_ == deadline && !stopping_) {
            deadline_.reset();
            expired_ = true;
            lock.unlock();
            // Run unlocked, so onExpiry may call arm, disarm or expired without deadlock.
            onExpiry_();
            lock.lock();
        }
    }
}

}  // namespace tallyleaf
