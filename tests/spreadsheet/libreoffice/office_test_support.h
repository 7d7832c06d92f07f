// Helpers for the tests against a real LibreOffice: a scratch folder, the options every test
// starts its office with, and looking at child processes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/libreoffice/libreoffice_application.h"

namespace tallyleaf::testing {

// A fresh folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::vector<std::string> entries() const;  // sorted names

private:
    std::filesystem::path path_;
};

// Kept profiles of the tests' own, so the user's cache is left alone and a run after the
// first starts each office quickly. Concurrent test runs share it through the profile slots.
OfficeOptions officeTestOptions();

std::unique_ptr<LibreOfficeApplication> startOffice(
    const OfficeOptions& options = officeTestOptions());

// The process exists, even as a zombie not yet reaped.
bool processExists(pid_t pid);
// Our child processes, reaped or not.
std::vector<pid_t> childProcesses();

std::string readBytes(const std::filesystem::path& file);

}  // namespace tallyleaf::testing
