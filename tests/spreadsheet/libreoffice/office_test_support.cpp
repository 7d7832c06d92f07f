#include "tests/spreadsheet/libreoffice/office_test_support.h"

#include <signal.h>
#include <unistd.h>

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

}  // namespace tallyleaf::testing
