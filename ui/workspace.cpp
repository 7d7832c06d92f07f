#include "ui/workspace.h"

#include <cassert>
#include <utility>

namespace tallyleaf {

Workspace::Workspace(QObject* parent) : QObject(parent) {}

std::size_t Workspace::addJournalRow(JournalRow row) {
    // Views must hear of the place before the row is there.
    const JournalChange change{JournalChange::Kind::rowAdded,
                               static_cast<int>(document_.journal().placeFor(row.codeDateKey))};

    emit journalAboutToChange(change);
    LedgerChange logged = LedgerChange::journalRowAdded(row);
    const std::size_t position = document_.addJournalRow(std::move(row));
    assert(static_cast<int>(position) == change.row);
    record(logged);
    emit journalChanged(change);
    setUnsaved(true);
    return position;
}

void Workspace::removeJournalRow(std::size_t position) {
    const JournalChange change{JournalChange::Kind::rowRemoved, static_cast<int>(position)};
    emit journalAboutToChange(change);
    const LedgerChange logged = LedgerChange::journalRowRemoved(document_, position);
    document_.removeJournalRow(position);
    record(logged);
    emit journalChanged(change);
    setUnsaved(true);
}

void Workspace::replaceChart(std::vector<AccountRow> accounts) {
    // Closing the chart window hands the chart back even when nothing in it changed.
    const bool changed = accounts != document_.accounts();
    document_.replaceChart(std::move(accounts));
    if (changed) record(LedgerChange::chartReplaced(document_.accounts()));
    emit chartReplaced();
    if (changed) setUnsaved(true);
}

void Workspace::setCompany(CompanyInfo company) {
    const bool changed = !(company == document_.company);
    document_.company = std::move(company);
    if (changed) record(LedgerChange::companyChanged(document_.company));
    emit companyChanged();
    if (changed) setUnsaved(true);
}

void Workspace::clear() {
    letGoOfFile();
    discardRecoveryLog();
    replaceWhole(LedgerDocument());
    startAfresh();
    setUnsaved(false);
}

void Workspace::emptyJournal() {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    emit journalAboutToChange(reset);
    const bool changed = !document_.journal().empty();
    document_.replaceJournal(Journal());
    if (changed) record(LedgerChange::journalEmptied());
    emit journalChanged(reset);
    if (changed) setUnsaved(true);
}

void Workspace::clearCurrentPath() {
    letGoOfFile();
    // The changes belonged to that file; from now on the document is a new ledger, whose log
    // starts with the whole of it at its next change.
    discardRecoveryLog();
    startAfresh();
    document_.setCurrentPath({});
    emit currentPathChanged();
    // Without a file, whatever the document holds is held nowhere else.
    const LedgerDocument& d = document_;
    setUnsaved(!d.company.companyName.empty() || !d.company.fiscalYear.empty() ||
               !d.company.closingPeriod.empty() || !d.accounts().empty() || !d.journal().empty());
}

OpenStatus Workspace::openFile(const std::string& path) {
    // Read aside first: views are told only of a document that has really been replaced.
    LedgerDocument loaded;
    const OpenStatus status = openLedgerFile(loaded, path);
    if (status == OpenStatus::opened) {
        // Whatever was unsaved has been saved or thrown away by the user's choice.
        discardRecoveryLog();
        replaceWhole(std::move(loaded));
        startAfresh();
        setUnsaved(false);
    }
    return status;
}

SaveResult Workspace::saveFile(const std::string& path, const SaveFaults& faults) {
    const std::string before = document_.currentPath();
    SaveResult result = saveLedgerFile(document_, path, faults);
    if (document_.currentPath() != before) emit currentPathChanged();
    if (result.status == SaveStatus::saved) {
        discardRecoveryLog();
        startAfresh();
        setUnsaved(false);
        emit saved();
    }
    return result;
}

void Workspace::holdFile(std::optional<LedgerLock> lock, bool readOnly) {
    lock_ = std::move(lock);
    if (readOnly_ != readOnly) {
        readOnly_ = readOnly;
        emit fileStateChanged();
    }
}

void Workspace::letGoOfFile() { holdFile(std::nullopt, false); }

bool Workspace::restore(const RecoveredChanges& recovered, const std::string& logPath) {
    LedgerDocument restored = document_;
    if (!applyChanges(restored, recovered.changes)) return false;
    restored.setCurrentPath(document_.currentPath());
    replaceWhole(std::move(restored));
    log_ = RecoveryLog::resume(logPath);
    setUnsaved(true);
    return true;
}

void Workspace::discardRecoveryLog() {
    if (log_) log_->discard();
    log_.reset();
}

void Workspace::startAfresh() {
    log_.reset();
    const std::string& path = document_.currentPath();
    base_ = path.empty() ? RecoveryBase::none()
                         : RecoveryBase::ofFile(path).value_or(RecoveryBase::none());
}

void Workspace::record(const LedgerChange& change) {
    // A ledger open read-only is another program's, and so is the log beside it.
    if (readOnly_) return;
    if (!log_) {
        const std::string& path = document_.currentPath();
        if (path.empty()) {
            if (newLedgerLogPath_.empty()) return;
            // A new ledger's log starts with the whole document, this change included.
            log_ = RecoveryLog::create(newLedgerLogPath_, RecoveryBase::none());
            if (log_) log_->append(LedgerChange::snapshotOf(document_));
            return;
        }
        // A file that could not be examined after it was read has no base to recover onto.
        if (!base_.hasFile) return;
        log_ = RecoveryLog::create(recoveryPathFor(path), base_);
        if (!log_) return;
    }
    log_->append(change);
}

void Workspace::setUnsaved(bool unsaved) {
    if (unsaved_ == unsaved) return;
    unsaved_ = unsaved;
    emit fileStateChanged();
}

void Workspace::replaceWhole(LedgerDocument next) {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    emit journalAboutToChange(reset);
    // The same document object throughout: views keep their references to it.
    document_ = std::move(next);
    emit companyChanged();
    emit chartReplaced();
    emit journalChanged(reset);
    emit currentPathChanged();
    emit documentReplaced();
}

}  // namespace tallyleaf
