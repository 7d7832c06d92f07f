/*
 * Reads the system clock in whole seconds and turns a seconds count into local date and time text
 * through localtime_r.
 */
#include "session/session_clock.h"

#include <time.h>

#include <cstdio>
#include <ctime>

namespace tallyleaf {
namespace {

struct tm localParts(std::int64_t secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    struct tm parts {};
    ::localtime_r(&time, &parts);
    return parts;
}

}  // namespace

std::int64_t systemNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string localTimeText(std::int64_t secondsSinceEpoch) {
    const struct tm parts = localParts(secondsSinceEpoch);
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, so 2026-03-31 holds 126 and 2, printed as 2026
    // and 03.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string localDateText(std::int64_t secondsSinceEpoch) {
    const struct tm parts = localParts(secondsSinceEpoch);
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

}  // namespace tallyleaf
