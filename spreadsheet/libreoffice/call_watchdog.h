// Ends a call that runs too long: while armed, a thread of its own runs `onExpiry` once the
// deadline has passed (the office is killed, so the blocked call returns with an error).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tallyleaf {

class CallWatchdog {
public:
    explicit CallWatchdog(std::function<void()> onExpiry);
    ~CallWatchdog();
    CallWatchdog(const CallWatchdog&) = delete;
    CallWatchdog& operator=(const CallWatchdog&) = delete;

    void arm(std::chrono::milliseconds timeout);
    void disarm();
    // onExpiry ran since the last arm.
    bool expired() const;

private:
    void loop();

    std::function<void()> onExpiry_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool expired_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tallyleaf
