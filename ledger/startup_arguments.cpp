/*
 * Reads the command line for one ledger to open, made absolute against the given working
 * directory, and collects every other argument as ignored.
 */
#include "ledger/startup_arguments.h"

#include <filesystem>

namespace tallyleaf {
namespace {

std::string absolutePath(const std::string& path, const std::string& workingDirectory) {
    const std::filesystem::path named(path);
    // lexically_normal folds "." and ".." without reading the disk, so symbolic links stay as
    // named.
    if (named.is_absolute()) return named.lexically_normal().string();
    return (std::filesystem::path(workingDirectory) / named).lexically_normal().string();
}

}  // namespace

StartupArguments readStartupArguments(const std::vector<std::string>& arguments,
                                      const std::string& workingDirectory) {
    StartupArguments read;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if ((options && argument.size() > 1 && argument.front() == '-') ||
                   argument.empty() || !read.ledger.empty()) {
            read.ignored.push_back(argument);
        } else {
            read.ledger = absolutePath(argument, workingDirectory);
        }
    }
    return read;
}

}  // namespace tallyleaf
