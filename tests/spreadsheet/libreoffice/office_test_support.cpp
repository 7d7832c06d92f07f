#include "tests/spreadsheet/libreoffice/office_test_support.h"

#include <linux/sockios.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace tallyleaf::testing {

namespace fs = std::filesystem;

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

bool processExists(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

long unreadBytesOnOwnSockets() {
    long most = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const auto target = fs::read_symlink(entry.path(), error);
        if (error || !target.string().starts_with("socket:")) continue;
        int queued = 0;
        if (::ioctl(std::stoi(entry.path().filename().string()), SIOCOUTQ, &queued) == 0)
            most = std::max<long>(most, queued);
    }
    return most;
}

}  // namespace tallyleaf::testing
