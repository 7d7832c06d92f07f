/*
 * Finds recovery logs a finished program left behind: the one beside a named ledger, or the newest
 * unclaimed new-ledger log in a folder. A log in use by a running program is never offered, and
 * one that cannot be read is passed over. New-ledger log names carry the process id, and
 * discarding a log only unlinks it.
 */
#include "session/recovery_offers.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;

// Names are matched as file dialogs match them: without regard to case.
bool endsWithRecovery(const std::string& name) {
    constexpr std::string_view suffix = ".recovery";
    if (name.size() < suffix.size()) return false;
    // Each of the name's last nine characters is lowercased before it is compared with the suffix,
    // so "a.RECOVERY" matches.
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// The folder's recovery logs, newest first.
std::vector<std::string> logsNewestFirst(const std::string& folder) {
    struct Found {
        fs::file_time_type modified;
        std::string path;
    };
    std::vector<Found> found;
    std::error_code error;
    // A folder that cannot be read ends the walk, keeping what was already found; an entry whose
    // type or time cannot be read is skipped.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (!endsWithRecovery(name) || !it->is_regular_file(entryError)) continue;
        const auto modified = fs::last_write_time(it->path(), entryError);
        if (entryError) continue;
        found.push_back({modified, fs::absolute(it->path(), entryError).lexically_normal()});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Equal times fall back to path order, so the same folder always gives the same order.
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.path < b.path;
    });
    std::vector<std::string> paths;
    for (Found& entry : found) paths.push_back(std::move(entry.path));
    return paths;
}

}  // namespace

std::optional<RecoveryOffer> pendingRecovery(const std::string& ledgerPath) {
    std::string logPath = recoveryPathFor(ledgerPath);
    if (recoveryLogInUse(logPath)) return std::nullopt;
    std::optional<RecoveredChanges> recovered = readRecoveryLog(logPath);
    if (!recovered) return std::nullopt;
    const bool otherLedger = madeForAnotherLedger(*recovered, logPath);
    // A log of this ledger counts only when its base matches the file as it is now; a log made for
    // another ledger is offered whatever its base, flagged.
    if (!otherLedger && !(recovered->base == RecoveryBase::ofFile(ledgerPath))) {
        return std::nullopt;
    }
    return RecoveryOffer{std::move(logPath), std::move(*recovered), otherLedger};
}

std::optional<RecoveryOffer> abandonedNewLedger(const std::string& folder) {
    for (std::string& logPath : logsNewestFirst(folder)) {
        if (recoveryLogInUse(logPath)) continue;  // another running program's new ledger
        std::optional<RecoveredChanges> recovered = readRecoveryLog(logPath);
        if (!recovered || recovered->base.hasFile) continue;
        return RecoveryOffer{std::move(logPath), std::move(*recovered)};
    }
    return std::nullopt;
}

std::string newLedgerLogPathIn(const std::string& folder) {
    return folder + "/new-ledger-" + std::to_string(::getpid()) + ".recovery";
}

void discardRecoveryLogAt(const std::string& logPath) { ::unlink(logPath.c_str()); }

}  // namespace tallyleaf
