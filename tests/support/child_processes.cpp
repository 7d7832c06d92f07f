/*
 * Finds this process's children by scanning /proc. Each all-digit entry is a process, and its stat
 * line gives the command name in parentheses, then state and parent id. Entries that vanish or
 * read badly are skipped. An unopenable /proc yields an empty list, since the error_code form of
 * the iterator does not throw.
 */
#include "tests/support/child_processes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tallyleaf::testing {

std::vector<pid_t> childProcesses(std::string_view commandPrefix) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;  // gone meanwhile
        }
        // pid (comm) state ppid ...; comm may hold blanks, so read from the last parenthesis.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        const std::string command = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        // The kernel truncates the comm field to 15 characters, so a longer prefix would never
        // match.
        if (parent == getpid() && command.starts_with(commandPrefix)) {
            children.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return children;
}

}  // namespace tallyleaf::testing
