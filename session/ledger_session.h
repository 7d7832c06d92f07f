// The life of one open ledger: the one door for every change to the document and for its file.
// It owns the document, the lock that keeps other programs from saving over the file, the
// recovery log that keeps every change until a save, and the change history that keeps every
// step. Whoever shows the ledger hears of each change through a SessionObserver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/ledger_change.h"
#include "ledger/ledger_document.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_lock.h"
#include "ledger/recovery_log.h"
#include "session/session_clock.h"
#include "session/session_observer.h"
#include "session/step_description.h"

namespace tallyleaf {

// What the lock of a ledger said when this session went to take it.
struct FileClaim {
    bool alreadyHeld = false;           // this session holds it already
    std::optional<LedgerLock> lock;     // taken now; none where the folder takes no lock file
    std::optional<std::string> holder;  // another program holds it: who
};

struct SaveOutcome {
    SaveResult result;
    // Another program holds the file: who. Nothing was written.
    std::optional<std::string> heldBy;
    // saveAsNew only: a file is at the name already. Nothing was written.
    bool exists = false;
    // Another program changed the file since this session read or wrote it: saving would throw
    // its work away. Nothing was written.
    bool changedElsewhere = false;
    bool saved() const {
        return !heldBy && !exists && !changedElsewhere && result.status == SaveStatus::saved;
    }
};

// Why a session that opened its file read-only may not take it over; neither when it may.
struct TakeOverRefusal {
    std::optional<std::string> heldBy;  // the other program still holds it: who
    bool changedElsewhere = false;      // it let go, but the file is not what this one read
    bool refused() const { return heldBy || changedElsewhere; }
};

class LedgerSession {
public:
    explicit LedgerSession(SessionObserver* observer = nullptr);
    LedgerSession(const LedgerSession&) = delete;
    LedgerSession& operator=(const LedgerSession&) = delete;

    void setObserver(SessionObserver* observer) { observer_ = observer; }
    // Where the time of each change comes from (the system clock unless set).
    void setNow(NowSource now) { now_ = std::move(now); }

    const LedgerDocument& document() const { return document_; }

    // Makes one change, recording and announcing it; gives back the one that takes it back.
    LedgerChange apply(const LedgerChange& change);
    // Makes the changes as one step: its history entry first, then each change in order. Gives
    // back the changes that take them back, in the order to make those.
    std::vector<LedgerChange> apply(const std::vector<LedgerChange>& changes,
                                    HistoryEntry::Step step);
    // Makes many steps as apply makes each (an import: a step a row), at one time, flushed once:
    // every history entry, then every change's log record in one write. Views hear of each
    // change as it is made; nothing they do runs before this returns. Gives back each step's
    // undoing, the last step's first.
    std::vector<std::vector<LedgerChange>> applySteps(
        const std::vector<std::vector<LedgerChange>>& steps, HistoryEntry::Step step);
    // Where the latest row added or put back stands.
    std::size_t lastPlacedRow() const { return lastPlacedRow_; }

    // Starts an empty ledger.
    void clear();
    // Drops every journal row, keeping the company and the chart.
    void emptyJournal();
    // The ledger then has no file of its own.
    void clearCurrentPath();

    // Takes the lock of the ledger at the path, or says who holds it.
    FileClaim claim(const std::string& path) const;
    // Opens the file under the claim: read-only when another program holds it; a lock this
    // session holds already is kept. The document is untouched on failure.
    OpenStatus open(const std::string& path, FileClaim claim);
    // Saves to the path taking its lock, refused when another program holds it or, for the
    // session's own file, changed it since this session read or wrote it. A new name carries the
    // change history along.
    SaveOutcome save(const std::string& path, const SaveFaults& faults = {});
    // As save, to a name where no file may be: nothing there is ever replaced.
    SaveOutcome saveAsNew(const std::string& path, const SaveFaults& faults = {});
    // A session that opened its file read-only takes the lock if the other program let go and
    // the file is still what this session read.
    TakeOverRefusal takeOver(const std::string& path);

    // The storage operations alone, with no lock taken or let go.
    OpenStatus openFile(const std::string& path);
    SaveResult saveFile(const std::string& path, const SaveFaults& faults = {});

    // When the document's file was last modified (seconds since the epoch); none without one.
    std::optional<std::int64_t> fileModifiedTime() const;

    bool hasUnsavedChanges() const { return unsaved_; }
    bool isReadOnly() const { return readOnly_; }
    bool holdsLockOn(const std::string& path) const { return lock_ && lock_->guards(path); }
    // What guards the file the document now belongs to: its lock, or none; read-only when
    // another program holds it.
    void holdFile(std::optional<LedgerLock> lock, bool readOnly);

    // A ledger without a file keeps its recovery log at this path (empty: none is kept).
    void setNewLedgerLogPath(std::string path) { newLedgerLogPath_ = std::move(path); }
    // Makes the changes of the log at logPath part of the document, which must be as the log's
    // base; the log goes on from there. False, the document untouched, when they do not fit.
    bool restore(const RecoveredChanges& recovered, const std::string& logPath);
    // The user threw the unsaved changes away: their log goes too.
    void discardRecoveryLog();
    // As discardRecoveryLog, and the history keeps a 破棄 of the steps thrown away.
    void throwAwayUnsavedChanges();
    // The user did not take back the changes that a program ended without saving left in the
    // log: the history keeps a 破棄 of their steps, and the log goes.
    void throwAwayRecovered(const RecoveredChanges& recovered, const std::string& logPath);

    // Every step made, undone or redone, appended to NAME.tlyb.history before its change is
    // made. A read-only session records nothing.
    const ChangeHistory& changeHistory() const { return history_; }
    // The closing date the user set, or empty.
    const std::string& closingDate() const { return closingDate_; }
    // Kept in the history. False when it is no change.
    bool setClosingDate(const std::string& date);
    // Whether the row was entered or corrected late, as the history says.
    bool isLateRow(const JournalRowView& row) const { return lateRows_.contains(row); }

private:
    template <typename Call>
    void tell(Call call) {
        if (observer_ != nullptr) call(*observer_);
    }
    void replaceWhole(LedgerDocument next);
    void setUnsaved(bool unsaved);
    void keepInHistory(const HistoryEntry& entry);
    // The history at the path takes no more: said once, and the file let go.
    void failHistory(const std::string& path);
    void keepThrownAway(std::uint64_t steps);
    std::string historyPath() const;
    // The session's own file changed since it was read or written here.
    bool changedElsewhere(const std::string& path) const;
    void replaceHistory(ChangeHistory history);
    // Which rows are late, as the whole history says.
    void noteLateRows();
    // After a save under another name, or a new ledger's first: the history goes along.
    void carryHistoryTo(const std::string& previousPath);
    // After the document was written to its file; it belonged to `previousPath` before.
    void noteSaved(const std::string& previousPath);
    void letGoOfFile();
    void record(const LedgerChange& change);
    // The log the changes go to, made at the first change; a new ledger's begins with the whole
    // document, which then covers the changes made so far. Null when none is kept.
    RecoveryLog* logForChanges(bool& coveredBySnapshot, std::int64_t time);
    void startAfresh();

    SessionObserver* observer_ = nullptr;
    NowSource now_ = systemNow;
    LedgerDocument document_;
    bool unsaved_ = false;
    bool readOnly_ = false;
    std::optional<LedgerLock> lock_;
    std::string newLedgerLogPath_;
    RecoveryBase base_;
    std::optional<RecoveryLog> log_;
    std::size_t lastPlacedRow_ = 0;
    ChangeHistory history_;
    std::optional<ChangeHistoryFile> historyFile_;
    bool historyFailed_ = false;            // told already that the history file takes no more
    std::uint64_t unsavedSteps_ = 0;        // steps made since the file was read or written
    std::optional<std::int64_t> stepTime_;  // the time of the step being made
    std::optional<std::int64_t> batchTime_;  // applySteps: the one time of all its steps
    std::vector<LedgerChange> pendingLog_;   // applySteps: the changes its flush logs
    std::optional<FileIdentity> asRead_;    // the file as this session last read or wrote it
    std::string closingDate_;
    LateRows lateRows_;
};

}  // namespace tallyleaf
