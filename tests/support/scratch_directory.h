// A fresh folder for a test's files, and whole-file reads and writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tallyleaf::testing {

// A new folder under the system's temporary directory, removed with everything in it (even
// entries a test made unwritable) when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::vector<std::string> entries() const;  // the names in it, sorted

private:
    std::filesystem::path path_;
};

std::string readWholeFile(const std::filesystem::path& path);
void writeWholeFile(const std::filesystem::path& path, const std::string& content);

}  // namespace tallyleaf::testing
