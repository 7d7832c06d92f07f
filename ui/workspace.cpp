#include "ui/workspace.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

#include "ui/undo_messages.h"

namespace tallyleaf {
namespace {

// One step of the user's: the changes that redo makes, or, once made, those that undo makes.
// Either gives the other back, so the step swaps them each time.
class UndoStep final : public QUndoCommand {
public:
    using Apply = std::function<std::vector<LedgerChange>(const std::vector<LedgerChange>&)>;

    UndoStep(const QString& text, std::vector<LedgerChange> changes, Apply apply)
        : QUndoCommand(text), changes_(std::move(changes)), apply_(std::move(apply)) {}

    void redo() override { changes_ = apply_(changes_); }
    void undo() override { changes_ = apply_(changes_); }

private:
    std::vector<LedgerChange> changes_;
    Apply apply_;
};

}  // namespace

Workspace::Workspace(QObject* parent) : QObject(parent), undoStack_(new QUndoStack(this)) {}

std::size_t Workspace::addJournalRow(JournalRow row) {
    const JournalRow named = row;
    pushStep(messages::kStepAddEntry, &named, {LedgerChange::journalRowAdded(std::move(row))});
    return lastPlacedRow_;
}

void Workspace::removeJournalRow(std::size_t position) {
    const LedgerChange removal = LedgerChange::journalRowRemoved(document_, position);
    pushStep(messages::kStepDeleteEntry, &removal.row, {removal});
}

std::size_t Workspace::correctJournalRow(std::size_t position, JournalRow corrected) {
    const JournalRow named = corrected;
    pushStep(messages::kStepCorrectEntry, &named,
             {LedgerChange::journalRowRemoved(document_, position),
              LedgerChange::journalRowAdded(std::move(corrected))});
    return lastPlacedRow_;
}

void Workspace::replaceChart(std::vector<AccountRow> accounts) {
    if (accounts != document_.accounts()) {
        pushStep(messages::kStepChangeChart, nullptr,
                 {LedgerChange::chartReplaced(std::move(accounts))});
        return;
    }
    // Closing the chart window hands the chart back even when nothing in it changed; the pick
    // lists are rebuilt all the same.
    emit chartReplaced();
}

void Workspace::setCompany(CompanyInfo company) {
    if (company != document_.company) {
        pushStep(messages::kStepChangeCompany, nullptr,
                 {LedgerChange::companyChanged(std::move(company))});
        return;
    }
    emit companyChanged();
}

void Workspace::pushStep(const char* name, const JournalRow* row,
                         std::vector<LedgerChange> changes) {
    QString text = QString::fromUtf8(name);
    if (row != nullptr) {
        text += QLatin1Char(' ') + QString::fromStdString(row->date) + QLatin1Char(' ') +
                QString::fromStdString(row->debitAccount);
    }
    // The stack makes the step's changes at once, by redo.
    undoStack_->push(
        new UndoStep(text, std::move(changes),
                     [this](const std::vector<LedgerChange>& made) { return apply(made); }));
}

std::vector<LedgerChange> Workspace::apply(const std::vector<LedgerChange>& changes) {
    std::vector<LedgerChange> undoing;
    undoing.reserve(changes.size());
    for (const LedgerChange& change : changes) undoing.push_back(apply(change));
    std::reverse(undoing.begin(), undoing.end());
    setUnsaved(true);
    return undoing;
}

LedgerChange Workspace::apply(const LedgerChange& change) {
    using Kind = LedgerChange::Kind;
    switch (change.kind) {
        case Kind::journalRowAdded:
        case Kind::journalRowInsertedAt: {
            const std::size_t position = change.kind == Kind::journalRowAdded
                                             ? document_.journal().placeFor(change.row.codeDateKey)
                                             : change.position;
            // Views must hear of the place before the row is there.
            const JournalChange added{JournalChange::Kind::rowAdded, static_cast<int>(position)};
            emit journalAboutToChange(added);
            document_.insertJournalRowAt(position, change.row);
            record(change);
            emit journalChanged(added);
            lastPlacedRow_ = position;
            return LedgerChange::journalRowRemoved(document_, position);
        }
        case Kind::journalRowRemoved: {
            const JournalChange removed{JournalChange::Kind::rowRemoved,
                                        static_cast<int>(change.position)};
            emit journalAboutToChange(removed);
            LedgerChange putBack = LedgerChange::journalRowInsertedAt(
                change.position, document_.journal()[change.position].toRow());
            document_.removeJournalRow(change.position);
            record(change);
            emit journalChanged(removed);
            return putBack;
        }
        case Kind::chartReplaced: {
            LedgerChange before = LedgerChange::chartReplaced(document_.accounts());
            document_.replaceChart(change.accounts);
            record(LedgerChange::chartReplaced(document_.accounts()));
            emit chartReplaced();
            return before;
        }
        case Kind::companyChanged: {
            LedgerChange before = LedgerChange::companyChanged(document_.company);
            document_.company = change.company;
            record(change);
            emit companyChanged();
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

void Workspace::clear() {
    letGoOfFile();
    discardRecoveryLog();
    replaceWhole(LedgerDocument());
    startAfresh();
    undoStack_->clear();
    setUnsaved(false);
}

void Workspace::emptyJournal() {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    emit journalAboutToChange(reset);
    const bool changed = !document_.journal().empty();
    document_.replaceJournal(Journal());
    if (changed) record(LedgerChange::journalEmptied());
    emit journalChanged(reset);
    // What was undoable belonged to the earlier ledger.
    undoStack_->clear();
    if (changed) setUnsaved(true);
}

void Workspace::clearCurrentPath() {
    letGoOfFile();
    // The changes belonged to that file; from now on the document is a new ledger, whose log
    // starts with the whole of it at its next change.
    discardRecoveryLog();
    startAfresh();
    undoStack_->clear();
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
        undoStack_->clear();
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
    // The changes came from another run of the program: there are no steps to take back.
    undoStack_->clear();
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
