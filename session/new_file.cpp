/*
 * Writes a ledger under an unused scratch name in the target's folder, then moves it to the target
 * with a rename that fails rather than replaces. On either failure the scratch file is unlinked
 * and the document's path is restored. Callers therefore see either the new file at the target or
 * nothing new.
 */
#include "session/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "ledger/file_replacement.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;

// A name beside the target that nothing else uses.
std::string scratchPathBeside(const std::string& target) {
    std::random_device random;
    const std::string name = fs::path(target).filename().string();
    for (;;) {
        // The name is hidden and made distinct by the process id and a random number; the loop
        // ends only on a name where somethingAt finds nothing.
        const std::string candidate = directoryOf(target) + "/." + name + ".new-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(random());
        if (!somethingAt(candidate)) return candidate;
    }
}

// 0 when placed; else errno, EEXIST when a file is there. Where the file system has no
// no-replace rename, a hard link gives the same guarantee.
int placeWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only a missing no-replace rename falls through to the link, and link fails with EEXIST when
    // the target exists.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

bool somethingAt(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

NewFileResult saveAsNewFile(LedgerDocument& document, const std::string& target,
                            const SaveFaults& faults) {
    const std::string before = document.currentPath();
    const std::string scratch = scratchPathBeside(target);
    NewFileResult result;
    result.save = saveLedgerFile(document, scratch, faults);
    if (result.save.status != SaveStatus::saved) {
        ::unlink(scratch.c_str());
        document.setCurrentPath(before);
        return result;
    }
    if (const int error = placeWithoutReplacing(scratch, target); error != 0) {
        ::unlink(scratch.c_str());
        document.setCurrentPath(before);
        // EEXIST means a file stood at the target: the save result stays saved, and exists alone
        // reports the refusal.
        if (error == EEXIST) {
            result.exists = true;
        } else {
            result.save = SaveResult{SaveStatus::failed, {}, {}};
        }
        return result;
    }
    syncDirectory(directoryOf(target));
    document.setCurrentPath(target);
    return result;
}

}  // namespace tallyleaf
