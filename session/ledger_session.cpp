#include "session/ledger_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <utility>
#include <variant>

#include "session/new_file.h"
#include "session/recovery_offers.h"

namespace tallyleaf {
namespace {

FileClaim acquireClaim(const std::string& path) {
    FileClaim claim;
    LedgerLock::Attempt attempt = LedgerLock::acquire(path);
    if (auto* held = std::get_if<LedgerLock::HeldElsewhere>(&attempt)) {
        claim.holder = std::move(held->holder);
    } else if (auto* taken = std::get_if<LedgerLock>(&attempt)) {
        claim.lock = std::move(*taken);
    }
    return claim;
}

}  // namespace

LedgerSession::LedgerSession(SessionObserver* observer) : observer_(observer) {}

std::vector<LedgerChange> LedgerSession::apply(const std::vector<LedgerChange>& changes,
                                               HistoryEntry::Step step) {
    // Into the history first: a crash before the recovery log has the change loses the change,
    // never its record.
    // One time for the step in the history and its changes in the log, so that the log's first
    // change tells which steps of the history it holds.
    stepTime_ = batchTime_.value_or(now_());
    keepInHistory(describeStep(document_, changes, step, closingDate_, *stepTime_));
    ++unsavedSteps_;
    std::vector<LedgerChange> undoing;
    undoing.reserve(changes.size());
    for (const LedgerChange& change : changes) undoing.push_back(apply(change));
    stepTime_.reset();
    std::reverse(undoing.begin(), undoing.end());
    setUnsaved(true);
    return undoing;
}

std::vector<std::vector<LedgerChange>> LedgerSession::applySteps(
    const std::vector<std::vector<LedgerChange>>& steps, HistoryEntry::Step step) {
    // A flush a row made booking a statement's 5,000 rows take seconds. The order of the one
    // flush keeps apply's promise: no change is in the log before its step is in the history.
    batchTime_ = now_();
    std::vector<std::vector<LedgerChange>> undoing;
    undoing.reserve(steps.size());
    for (const auto& changes : steps) undoing.push_back(apply(changes, step));
    const std::int64_t time = *batchTime_;
    batchTime_.reset();
    if (historyFile_ && !historyFile_->flush()) failHistory(historyFile_->path());
    if (!pendingLog_.empty()) {
        bool covered = false;
        if (RecoveryLog* log = logForChanges(covered, time); log && !covered) {
            log->appendAll(pendingLog_, time);
        }
        pendingLog_.clear();
    }
    std::reverse(undoing.begin(), undoing.end());
    return undoing;
}

LedgerChange LedgerSession::apply(const LedgerChange& change) {
    using Kind = LedgerChange::Kind;
    switch (change.kind) {
        case Kind::journalRowAdded:
        case Kind::journalRowInsertedAt: {
            const std::size_t position = change.kind == Kind::journalRowAdded
                                             ? document_.journal().placeFor(change.row.codeDateKey)
                                             : change.position;
            // Views must hear of the place before the row is there.
            const JournalChange added{JournalChange::Kind::rowAdded, static_cast<int>(position)};
            tell([&](SessionObserver& o) { o.journalAboutToChange(added); });
            document_.insertJournalRowAt(position, change.row);
            record(change);
            tell([&](SessionObserver& o) { o.journalChanged(added); });
            lastPlacedRow_ = position;
            return LedgerChange::journalRowRemoved(document_, position);
        }
        case Kind::journalRowRemoved: {
            const JournalChange removed{JournalChange::Kind::rowRemoved,
                                        static_cast<int>(change.position)};
            tell([&](SessionObserver& o) { o.journalAboutToChange(removed); });
            LedgerChange putBack = LedgerChange::journalRowInsertedAt(
                change.position, document_.journal()[change.position].toRow());
            document_.removeJournalRow(change.position);
            record(change);
            tell([&](SessionObserver& o) { o.journalChanged(removed); });
            return putBack;
        }
        case Kind::chartReplaced: {
            LedgerChange before = LedgerChange::chartReplaced(document_.accounts());
            document_.replaceChart(change.accounts);
            record(LedgerChange::chartReplaced(document_.accounts()));
            tell([](SessionObserver& o) { o.chartReplaced(); });
            return before;
        }
        case Kind::companyChanged: {
            LedgerChange before = LedgerChange::companyChanged(document_.company);
            document_.company = change.company;
            record(change);
            tell([](SessionObserver& o) { o.companyChanged(); });
            return before;
        }
        case Kind::journalEmptied:
        case Kind::snapshot:
            break;
    }
    // Those replace the journal or the document whole: never a step.
    assert(false);
    return change;
}

void LedgerSession::keepInHistory(const HistoryEntry& entry) {
    // A ledger open read-only is another program's, and so is the history beside it.
    if (readOnly_) return;
    const std::string path = historyFile_ ? historyFile_->path() : historyPath();
    if (!historyFile_ && !path.empty() && !historyFailed_) {
        // A new ledger's history begins with its first change; one left at this name by an
        // earlier new ledger of this program is not its.
        if (document_.currentPath().empty() && history_.entries.empty()) {
            ::unlink(path.c_str());
        }
        historyFile_ = ChangeHistoryFile::open(path);
    }
    const bool written =
        historyFile_ &&
        (batchTime_ ? historyFile_->appendUnflushed(entry) : historyFile_->append(entry));
    if (!written && !path.empty()) failHistory(path);
    history_.entries.push_back(entry);
    if (entry.kind == HistoryEntry::Kind::discarded) {
        noteThrownAway(history_.entries, history_.entries.size() - 1);
        noteLateRows();
    } else {
        lateRows_.note(entry);
    }
    tell([](SessionObserver& o) { o.changeHistoryChanged(); });
}

void LedgerSession::failHistory(const std::string& path) {
    if (historyFailed_) return;
    historyFile_.reset();
    historyFailed_ = true;
    tell([&](SessionObserver& o) { o.changeHistoryNotWritten(path); });
}

void LedgerSession::keepThrownAway(std::uint64_t steps) {
    unsavedSteps_ = 0;
    if (steps == 0 || readOnly_) return;
    HistoryEntry entry;
    entry.kind = HistoryEntry::Kind::discarded;
    entry.discardedSteps = steps;
    keepInHistory(stampedEntry(std::move(entry), now_()));
}

void LedgerSession::throwAwayUnsavedChanges() {
    keepThrownAway(unsavedSteps_);
    discardRecoveryLog();
}

void LedgerSession::throwAwayRecovered(const RecoveredChanges& recovered,
                                       const std::string& logPath) {
    // A new ledger's history goes with its log; a file's keeps what was thrown away.
    if (recovered.base.hasFile && !document_.currentPath().empty()) {
        keepThrownAway(stepsSince(history_.entries, recovered.firstChangeTime));
    }
    discardRecoveryLogAt(logPath);
}

std::string LedgerSession::historyPath() const {
    const std::string& path = document_.currentPath();
    if (!path.empty()) return historyPathFor(path);
    if (newLedgerLogPath_.empty()) return {};
    return historyPathFor(newLedgerLogPath_);
}

void LedgerSession::replaceHistory(ChangeHistory history) {
    historyFile_.reset();
    // A history that is there but cannot be read, or another ledger's, is never appended to: it
    // is left as it is.
    historyFailed_ = history.unreadable != 0 || !history.otherLedger.empty();
    history_ = std::move(history);
    closingDate_ = history_.closingDate();
    noteLateRows();
    tell([](SessionObserver& o) { o.changeHistoryChanged(); });
}

void LedgerSession::noteLateRows() {
    lateRows_.clear();
    for (const HistoryEntry& entry : history_.entries) lateRows_.note(entry);
}

bool LedgerSession::setClosingDate(const std::string& date) {
    if (readOnly_ || date == closingDate_) return false;
    HistoryEntry entry;
    entry.kind = HistoryEntry::Kind::closingDateSet;
    entry.closingDate = date;
    closingDate_ = date;
    keepInHistory(stampedEntry(std::move(entry), now_()));
    return true;
}

void LedgerSession::carryHistoryTo(const std::string& previousPath) {
    std::optional<std::string> bytes;
    std::string newLedgerSide;
    if (historyFile_) {
        bytes = historyBytes(historyFile_->path());
        if (previousPath.empty()) newLedgerSide = historyFile_->path();
    } else if (!previousPath.empty()) {
        bytes = historyBytes(historyPathFor(previousPath));
    } else {
        bytes = historyHeader();
        for (const HistoryEntry& entry : history_.entries) appendHistoryRecord(entry, *bytes);
    }
    historyFile_.reset();
    // The earlier name's history stays as it was; the new name's starts as a copy of it.
    if (!bytes) return;
    const std::string target = historyPathFor(document_.currentPath());
    struct stat status {};
    if (historyRecords(*bytes).empty() && ::lstat(target.c_str(), &status) != 0) {
        // Nothing to carry and nothing to set aside: the file comes with the first change.
        if (!newLedgerSide.empty()) ::unlink(newLedgerSide.c_str());
        return;
    }
    historyFile_ = ChangeHistoryFile::replaceWith(target, *bytes);
    if (historyFile_ && !newLedgerSide.empty()) ::unlink(newLedgerSide.c_str());
}

void LedgerSession::clear() {
    if (unsaved_) keepThrownAway(unsavedSteps_);
    replaceHistory({});
    letGoOfFile();
    discardRecoveryLog();
    replaceWhole(LedgerDocument());
    startAfresh();
    tell([](SessionObserver& o) { o.stepsForgotten(); });
    setUnsaved(false);
}

void LedgerSession::emptyJournal() {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    tell([&](SessionObserver& o) { o.journalAboutToChange(reset); });
    const bool changed = !document_.journal().empty();
    document_.replaceJournal(Journal());
    if (changed) record(LedgerChange::journalEmptied());
    tell([&](SessionObserver& o) { o.journalChanged(reset); });
    // What was undoable belonged to the earlier ledger.
    tell([](SessionObserver& o) { o.stepsForgotten(); });
    if (changed) setUnsaved(true);
}

void LedgerSession::clearCurrentPath() {
    // A ledger begun from an earlier one has a history of its own.
    replaceHistory({});
    letGoOfFile();
    // The changes belonged to that file; from now on the document is a new ledger, whose log
    // starts with the whole of it at its next change.
    discardRecoveryLog();
    startAfresh();
    tell([](SessionObserver& o) { o.stepsForgotten(); });
    document_.setCurrentPath({});
    tell([](SessionObserver& o) { o.currentPathChanged(); });
    // Without a file, whatever the document holds is held nowhere else.
    const LedgerDocument& d = document_;
    setUnsaved(!d.company.companyName.empty() || !d.company.fiscalYear.empty() ||
               !d.company.closingPeriod.empty() || !d.accounts().empty() || !d.journal().empty());
}

FileClaim LedgerSession::claim(const std::string& path) const {
    if (holdsLockOn(path)) return FileClaim{true, std::nullopt, std::nullopt};
    return acquireClaim(path);
}

OpenStatus LedgerSession::open(const std::string& path, FileClaim claim) {
    const OpenStatus status = openFile(path);
    if (status == OpenStatus::opened && !claim.alreadyHeld) {
        holdFile(std::move(claim.lock), claim.holder.has_value());
    }
    return status;
}

SaveOutcome LedgerSession::save(const std::string& path, const SaveFaults& faults) {
    FileClaim taken = claim(path);
    if (taken.holder) return SaveOutcome{{}, std::move(taken.holder), false};
    if (changedElsewhere(path)) return SaveOutcome{{}, std::nullopt, false, true};
    SaveOutcome outcome{saveFile(path, faults), std::nullopt, false};
    if (outcome.saved() && !taken.alreadyHeld) holdFile(std::move(taken.lock), false);
    return outcome;
}

SaveOutcome LedgerSession::saveAsNew(const std::string& path, const SaveFaults& faults) {
    FileClaim taken = claim(path);
    if (taken.holder) return SaveOutcome{{}, std::move(taken.holder), false};
    const std::string before = document_.currentPath();
    const NewFileResult placed = saveAsNewFile(document_, path, faults);
    if (document_.currentPath() != before) tell([](SessionObserver& o) { o.currentPathChanged(); });
    SaveOutcome outcome{placed.save, std::nullopt, placed.exists};
    if (!outcome.saved()) return outcome;
    noteSaved(before);
    if (!taken.alreadyHeld) holdFile(std::move(taken.lock), false);
    return outcome;
}

TakeOverRefusal LedgerSession::takeOver(const std::string& path) {
    FileClaim taken = acquireClaim(path);
    if (taken.holder) return {std::move(taken.holder), false};
    // The other program let go, perhaps after saving its own work over what this one read.
    if (changedElsewhere(path)) return {std::nullopt, true};
    holdFile(std::move(taken.lock), false);
    return {};
}

bool LedgerSession::changedElsewhere(const std::string& path) const {
    return asRead_ && path == document_.currentPath() && changedSince(*asRead_, path);
}

OpenStatus LedgerSession::openFile(const std::string& path) {
    // Read aside first: observers are told only of a document that has really been replaced.
    LedgerDocument loaded;
    FileIdentity identity;
    const OpenStatus status = openLedgerFile(loaded, path, &identity);
    if (status == OpenStatus::opened) {
        // Whatever was unsaved has been saved or thrown away by the user's choice.
        if (unsaved_) keepThrownAway(unsavedSteps_);
        discardRecoveryLog();
        replaceWhole(std::move(loaded));
        replaceHistory(readChangeHistory(historyPathFor(path)).value_or(ChangeHistory{}));
        asRead_ = identity;
        startAfresh();
        tell([](SessionObserver& o) { o.stepsForgotten(); });
        setUnsaved(false);
    }
    return status;
}

SaveResult LedgerSession::saveFile(const std::string& path, const SaveFaults& faults) {
    const std::string before = document_.currentPath();
    SaveResult result = saveLedgerFile(document_, path, faults);
    if (document_.currentPath() != before) tell([](SessionObserver& o) { o.currentPathChanged(); });
    if (result.status == SaveStatus::saved) noteSaved(before);
    return result;
}

void LedgerSession::noteSaved(const std::string& previousPath) {
    asRead_ = identityAt(document_.currentPath());
    unsavedSteps_ = 0;
    if (document_.currentPath() != previousPath) carryHistoryTo(previousPath);
    discardRecoveryLog();
    startAfresh();
    setUnsaved(false);
    tell([](SessionObserver& o) { o.saved(); });
}

std::optional<std::int64_t> LedgerSession::fileModifiedTime() const {
    // The path's own bytes, which need not be UTF-8.
    const std::string& path = document_.currentPath();
    struct stat file {};
    if (path.empty() || ::stat(path.c_str(), &file) != 0) return std::nullopt;
    return static_cast<std::int64_t>(file.st_mtim.tv_sec);
}

void LedgerSession::holdFile(std::optional<LedgerLock> lock, bool readOnly) {
    lock_ = std::move(lock);
    if (readOnly_ != readOnly) {
        readOnly_ = readOnly;
        tell([](SessionObserver& o) { o.fileStateChanged(); });
    }
}

void LedgerSession::letGoOfFile() { holdFile(std::nullopt, false); }

bool LedgerSession::restore(const RecoveredChanges& recovered, const std::string& logPath) {
    LedgerDocument restored = document_;
    if (!applyChanges(restored, recovered.changes)) return false;
    restored.setCurrentPath(document_.currentPath());
    replaceWhole(std::move(restored));
    // The restored changes were put in the history when they were made. A new ledger's history
    // is the one beside the log.
    if (document_.currentPath().empty()) {
        replaceHistory(readChangeHistory(historyPathFor(logPath)).value_or(ChangeHistory{}));
        if (!historyFailed_) historyFile_ = ChangeHistoryFile::open(historyPathFor(logPath));
    }
    unsavedSteps_ = stepsSince(history_.entries, recovered.firstChangeTime);
    log_ = RecoveryLog::resume(logPath);
    // The changes came from another run of the program: there are no steps to take back.
    tell([](SessionObserver& o) { o.stepsForgotten(); });
    setUnsaved(true);
    return true;
}

void LedgerSession::discardRecoveryLog() {
    if (log_) log_->discard();
    log_.reset();
}

void LedgerSession::startAfresh() {
    log_.reset();
    const std::string& path = document_.currentPath();
    base_ = path.empty() ? RecoveryBase::none()
                         : RecoveryBase::ofFile(path).value_or(RecoveryBase::none());
}

void LedgerSession::record(const LedgerChange& change) {
    // A ledger open read-only is another program's, and so is the log beside it.
    if (readOnly_) return;
    if (batchTime_) {
        pendingLog_.push_back(change);
        return;
    }
    const std::int64_t time = stepTime_.value_or(now_());
    bool covered = false;
    if (RecoveryLog* log = logForChanges(covered, time); log && !covered) log->append(change, time);
}

RecoveryLog* LedgerSession::logForChanges(bool& coveredBySnapshot, std::int64_t time) {
    if (!log_) {
        const std::string& path = document_.currentPath();
        if (path.empty()) {
            if (newLedgerLogPath_.empty()) return nullptr;
            // A new ledger's log starts with the whole document, the changes made included.
            log_ = RecoveryLog::create(newLedgerLogPath_, RecoveryBase::none());
            if (log_) log_->append(LedgerChange::snapshotOf(document_), time);
            coveredBySnapshot = true;
            return log_ ? &*log_ : nullptr;
        }
        // A file that could not be examined after it was read has no base to recover onto.
        if (!base_.hasFile) return nullptr;
        log_ = RecoveryLog::create(recoveryPathFor(path), base_);
        if (!log_) return nullptr;
    }
    return &*log_;
}

void LedgerSession::setUnsaved(bool unsaved) {
    if (unsaved_ == unsaved) return;
    unsaved_ = unsaved;
    tell([](SessionObserver& o) { o.fileStateChanged(); });
}

void LedgerSession::replaceWhole(LedgerDocument next) {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    tell([&](SessionObserver& o) { o.journalAboutToChange(reset); });
    // The same document object throughout: observers keep their references to it.
    document_ = std::move(next);
    tell([](SessionObserver& o) { o.companyChanged(); });
    tell([](SessionObserver& o) { o.chartReplaced(); });
    tell([&](SessionObserver& o) { o.journalChanged(reset); });
    tell([](SessionObserver& o) { o.currentPathChanged(); });
    tell([](SessionObserver& o) { o.documentReplaced(); });
}

}  // namespace tallyleaf
