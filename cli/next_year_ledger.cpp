#include "cli/next_year_ledger.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "cli/cli_messages.h"
#include "ledger/file_replacement.h"
#include "ledger/ledger_file.h"
#include "statements/closing_balances.h"

namespace tallyleaf::cli {
namespace {

namespace fs = std::filesystem;

Notice refusal(const std::string& path, const char* why) {
    return {"ファイル「" + path + "」" + why, NoticeIcon::error};
}

bool somethingAt(const std::string& path) {
    std::error_code error;
    // A dangling link counts, and so does a path that cannot be looked at.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// A name beside the target that nothing else uses, so the finished file can be put in place in
// one step that fails rather than replaces.
std::string scratchPathBeside(const std::string& target) {
    std::random_device random;
    const std::string name = fs::path(target).filename().string();
    for (;;) {
        const std::string candidate = directoryOf(target) + "/." + name + ".next-year-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(random());
        if (!somethingAt(candidate)) return candidate;
    }
}

// 0 when placed; else errno, EEXIST when a file is there. Where the file system has no
// no-replace rename, a hard link gives the same guarantee.
int placeWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

ReportFailure writeNextYearLedger(const LedgerDocument& earlier, const Command& command) {
    const std::string& target = command.newLedgerPath;
    if (somethingAt(target)) {
        std::error_code error;
        const bool same = fs::equivalent(command.file, target, error);
        return refusal(target,
                       same ? messages::kNewLedgerIsTheEarlier : messages::kNewLedgerExists);
    }

    auto carried = carryClosingBalances(earlier, command.account);
    if (auto* failure = std::get_if<Notice>(&carried)) return std::move(*failure);
    LedgerDocument next;
    next.company = earlier.company;
    next.replaceChart(std::get<std::vector<AccountRow>>(std::move(carried)));

    const std::string scratch = scratchPathBeside(target);
    if (const SaveResult saved = saveLedgerFile(next, scratch); saved.status != SaveStatus::saved) {
        ::unlink(scratch.c_str());
        return noticeFor(saved);
    }
    if (const int error = placeWithoutReplacing(scratch, target); error != 0) {
        ::unlink(scratch.c_str());
        if (error == EEXIST) return refusal(target, messages::kNewLedgerExists);
        return noticeFor(SaveResult{SaveStatus::failed, {}, {}});
    }
    syncDirectory(directoryOf(target));
    return std::nullopt;
}

}  // namespace tallyleaf::cli
