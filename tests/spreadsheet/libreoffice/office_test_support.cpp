/*
 * Support code for the office tests: per-user options to start a LibreOffice with, and Linux /proc
 * and signal probes that a test can use to watch or freeze an office process. startOffice passes
 * officeTestOptions by default, so the offices of a run share one profile root under the temp
 * directory. unreadBytesOnOwnSockets and stopProcess only read /proc and send signals; none of the
 * functions keeps state between calls.
 */
#include "tests/spreadsheet/libreoffice/office_test_support.h"

#include <linux/sockios.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tallyleaf::testing {

namespace fs = std::filesystem;

// The profile root is named after the user id, so users on the same machine never share profiles;
// a run after the first finds the profiles kept there.
OfficeOptions officeTestOptions() {
    OfficeOptions options;
    options.profileRoot =
        (fs::temp_directory_path() / ("tallyleaf-office-test-profiles-" + std::to_string(getuid())))
            .string();
    // Long enough for a loaded machine; a hang still ends instead of blocking the run.
    options.callTimeout = std::chrono::seconds(60);
    return options;
}

std::unique_ptr<LibreOfficeApplication> startOffice(const OfficeOptions& options) {
    return LibreOfficeApplication::start(options);
}

// The pid > 0 check matters because kill with 0 or a negative pid would address process groups.
// Signal 0 delivers nothing and only probes; EPERM means the process exists but may not be
// signalled, so it still counts.
bool processExists(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// Looks at each open descriptor of this process whose link target starts with "socket:" and asks
// the kernel how many bytes wait in its send queue. It returns the largest count found, or 0 when
// there is no socket.
long unreadBytesOnOwnSockets() {
    long most = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const auto target = fs::read_symlink(entry.path(), error);
        // A descriptor may close between listing and reading its link; the error then skips it
        // instead of stopping the scan.
        if (error || !target.string().starts_with("socket:")) continue;
        int queued = 0;
        if (::ioctl(std::stoi(entry.path().filename().string()), SIOCOUTQ, &queued) == 0)
            most = std::max<long>(most, queued);
    }
    return most;
}

// Sends SIGSTOP, then polls every 1 ms until every thread of the process shows a stopped state. It
// gives up after 10000 tries and returns the same way either way.
void stopProcess(pid_t pid) {
    ::kill(pid, SIGSTOP);
    // kill() returns before the threads stop: until they have, one may still read a request.
    const auto stopped = [pid] {
        std::error_code error;
        const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const auto& task : fs::directory_iterator(tasks, error)) {
            std::ifstream stat(task.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The state follows the command's closing parenthesis.
            const auto close = line.rfind(')');
            if (close == std::string::npos || close + 2 >= line.size()) continue;
            const char state = line[close + 2];
            // 'T' is a stopped thread and 't' one stopped under tracing; any other state means a
            // thread is still running.
            if (state != 'T' && state != 't') return false;
        }
        // If the task folder cannot be read, this reports not stopped, so the loop keeps waiting
        // until its limit.
        return !error;
    };
    for (int tries = 0; tries < 10000 && !stopped(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace tallyleaf::testing
