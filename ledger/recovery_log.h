// The recovery log: every change made to the open document since it was last saved (or since a
// new ledger was begun), each flushed to disk before the window that made it goes on, so that a
// crash or a power cut loses nothing booked. A save makes the log's changes part of the file;
// the log then starts afresh for the file as saved.
//
// The file is binary. A header names it a recovery log, its format version and its base; each
// record after it carries its length and a checksum, so a record cut short by a crash, or
// damaged, is recognised. The changes after damage are still found, but never applied: one
// change missing, the later ones would apply to the wrong state. Texts are stored as their
// bytes with a length, so any text survives.
//
// Only a regular file of the user's own that nobody else may write is ever read as a log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/file_replacement.h"
#include "ledger/ledger_change.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

// Which saved state a log's changes apply to: a ledger file as it was on disk, or nothing (a new
// ledger that has no file yet, whose log begins with a snapshot). A save replaces the file by a
// rename, so the saved file is another inode and has another base even if its bytes are the same.
struct RecoveryBase {
    bool hasFile = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch

    // The file as it is now (through symbolic links); nullopt when it cannot be examined.
    static std::optional<RecoveryBase> ofFile(const std::string& path);
    static RecoveryBase none() { return {}; }

    friend bool operator==(const RecoveryBase&, const RecoveryBase&) = default;
};

// ".NAME.tlyb.recovery" in the ledger's own folder, hidden so that file lists do not show it.
// Worked out from the text alone: a ledger reached through a symbolic link has its log beside the
// link.
std::string recoveryPathFor(const std::string& ledgerPath);

// A log open for appending. Move-only; it owns its descriptor, and holds an exclusive flock(2) on
// the file for as long as it is open, so that a second instance of the program cannot write into
// the same log. The lock is the descriptor's: destroy or discard a log before creating or
// resuming one at the same path, even within one process.
class RecoveryLog {
public:
    // Creates the log at logPath for that base, or empties the one there (another ledger's is
    // kept aside whole, as PATH.other-ledger-UTCSECONDS); the header, which names the ledger the
    // path is for, is written and flushed with the file's folder entry. The file is created 0600,
    // and a symbolic link in its place is refused. nullopt when the file cannot be made (a
    // read-only folder, a log that another RecoveryLog holds): the program then goes without one.
    static std::optional<RecoveryLog> create(const std::string& logPath, const RecoveryBase& base);
    // Reopens an existing log to go on appending after its last whole record before any damage.
    // A log with damage is first set aside whole, as PATH.damaged-UTCSECONDS, and goes on as a
    // copy of what came before the damage. nullopt when there is no recovery log there or
    // another RecoveryLog holds it.
    static std::optional<RecoveryLog> resume(const std::string& logPath);

    // Appends one record stamped with the current time and flushes it (fdatasync) before
    // returning: once it returns true the change survives a crash or a power cut. False on any
    // error; the log then takes no more changes, since the ones after a missing change would apply
    // to the wrong state. Start a new log (create, then a snapshot) to go on logging.
    bool append(const LedgerChange& change);
    // As append, with the record's time given (seconds since the epoch).
    bool append(const LedgerChange& change, std::int64_t time);
    // Many records in one write and one flush: a step of many rows costs one flush, not one a row.
    bool appendAll(const std::vector<LedgerChange>& changes, std::int64_t time);

    // Closes and removes the file (after a save, or when the user throws the changes away).
    void discard();

    const std::string& path() const { return path_; }
    // False after a failed append or a discard.
    bool usable() const { return fd_.valid() && !failed_; }

private:
    RecoveryLog(std::string path, FileDescriptor fd, std::uint64_t end);

    std::string path_;
    FileDescriptor fd_;
    std::uint64_t end_ = 0;  // where the next record goes
    bool failed_ = false;
    std::string record_;  // kept between appends for its capacity
};

struct RecoveredChanges {
    RecoveryBase base;
    std::vector<LedgerChange> changes;  // whole records before any damage, in the order made
    // The log holds bytes that are not a whole record (a record cut short by a crash, or
    // damage); what followed them is in changesAfterDamage.
    bool tornTail = false;
    // Whole records found after the damage: kept in the file, never applied.
    std::vector<LedgerChange> changesAfterDamage;
    // The name of the ledger file the log was made for ("NAME.tlyb"); empty for a new ledger's
    // log, or one made before logs named their ledger.
    std::string ledgerName;
    std::int64_t firstChangeTime = 0;  // seconds since the epoch of the first change; 0: none
    std::int64_t lastChangeTime = 0;   // the same of the last change in `changes`
};

// Whether the log at the path was made for another ledger than the one the path is for (it was
// copied): never to be applied.
bool madeForAnotherLedger(const RecoveredChanges& recovered, const std::string& logPath);

// True while a RecoveryLog, of this process or another, has the log open: it is a running
// program's log, not one left behind by a crash, and is not to be offered for recovery.
bool recoveryLogInUse(const std::string& logPath);

// Reads a log; nullopt when there is none, or its header is not a recovery log's of this format
// version.
std::optional<RecoveredChanges> readRecoveryLog(const std::string& logPath);
// The same from the file's bytes.
std::optional<RecoveredChanges> parseRecoveryLog(std::string_view bytes);

// Applies the changes in order to a document that holds the base's state (the file at the base
// opened, or an empty document for a log without a file). A removed row is taken from where the
// log says; when the row there is another, the equal row nearest to that place is removed
// instead. False, with the document part-changed, when a removed row has no equal in the
// journal or a row is to be put back beyond its end. currentPath is left as it is.
bool applyChanges(LedgerDocument& document, const std::vector<LedgerChange>& changes);

}  // namespace tallyleaf
