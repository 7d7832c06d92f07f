// Keeps a second program from saving over a ledger that this one has open: an advisory lock on
// ".NAME.tlyb.lock" beside the ledger. The lock belongs to an open file description, so it dies
// with the process and a crash never leaves a stale lock behind.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace tallyleaf {

class LedgerLock {
public:
    // Who holds the lock: "user@host (プロセス 1234、2026/12/13 19:15 から)"; unknown when
    // something at the lock file's name takes no lock (a folder, a link, a pipe, a file the
    // user may not open).
    struct HeldElsewhere {
        std::string holder;
    };
    // Nothing is at the lock file's name and the folder allows none (read-only media): nobody
    // can save there either, so the ledger opens unguarded.
    struct Unavailable {};
    using Attempt = std::variant<LedgerLock, HeldElsewhere, Unavailable>;

    static Attempt acquire(const std::string& ledgerPath);

    LedgerLock(LedgerLock&& other) noexcept;
    LedgerLock& operator=(LedgerLock&& other) noexcept;
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;
    // Removes the lock file while still holding it, then lets go.
    ~LedgerLock();

    // Whether this lock guards the ledger at the path (through any symbolic links).
    bool guards(const std::string& ledgerPath) const;

private:
    LedgerLock(std::string lockPath, int descriptor);
    void release();

    std::string lockPath_;
    int descriptor_ = -1;
};

// ".NAME.tlyb.lock" in the folder of the file that the path names.
std::string lockPathFor(const std::string& ledgerPath);

// A refusal because another program holds the ledger, followed by who holds it.
std::string heldElsewhereText(const char* refusal, const std::string& holder);

}  // namespace tallyleaf
