// The time of a change, for a core that has no clock of its own: the caller says what time it
// is, and the texts are the local time as the history and the lateness rule write it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tallyleaf {

// Seconds since the epoch, now.
using NowSource = std::function<std::int64_t()>;

std::int64_t systemNow();
// "2026-03-31T17:05:09" in local time.
std::string localTimeText(std::int64_t secondsSinceEpoch);
// "2026/03/31" in local time.
std::string localDateText(std::int64_t secondsSinceEpoch);

}  // namespace tallyleaf
