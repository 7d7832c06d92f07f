// "jidouload.dat": one line in code page 932 holding the last ledger's path in double quotes,
// ended by CR LF.
#pragma once

#include <string>

namespace tallyleaf {

inline constexpr const char* kRememberedPathFileName = "jidouload.dat";

// The path named by the file in `directory`; empty when the file is missing, unreadable or its
// first line is shorter than two characters.
std::string readRememberedPath(const std::string& directory);

// Creates or replaces the file. A path that code page 932 cannot hold is remembered as no path
// (two double quotes), so that a stale ledger is never reopened. Returns false when the file
// cannot be written.
bool writeRememberedPath(const std::string& directory, const std::string& path);

}  // namespace tallyleaf
