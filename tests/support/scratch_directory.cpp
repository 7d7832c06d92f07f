/*
 * Gives each test a folder of its own and reads or writes whole files in binary mode. The
 * constructor creates a uniquely named folder under the system temporary directory or throws. The
 * destructor removes the folder with everything in it and swallows every error, so it never
 * throws. entries() lists what a test left behind, in sorted order.
 */
#include "tests/support/scratch_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tallyleaf::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "tallyleaf-test-XXXXXX").string();
    // mkdtemp replaces the six Xs in place and creates the folder, which is why the pattern is
    // passed as writable data.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Owner rights are restored on the folder itself so that remove_all can delete its entries;
    // the error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted because directory_iterator yields entries in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const fs::path& path, const std::string& content) {
    // The temporary stream truncates any existing file and is flushed and closed at the end of the
    // statement; a write failure goes unreported.
    std::ofstream(path, std::ios::binary) << content;
}

}  // namespace tallyleaf::testing
