#include "ui/workspace.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

#include "ledger/conversions.h"
#include "ui/clock.h"
#include "ui/undo_messages.h"

namespace tallyleaf {
namespace {

// One step of the user's: the changes that redo makes, or, once made, those that undo makes.
// Either gives the other back, so the step swaps them each time.
class UndoStep final : public QUndoCommand {
public:
    using Step = HistoryEntry::Step;
    using Apply = std::function<std::vector<LedgerChange>(const std::vector<LedgerChange>&, Step)>;

    UndoStep(const QString& text, std::vector<LedgerChange> changes, Apply apply)
        : QUndoCommand(text), changes_(std::move(changes)), apply_(std::move(apply)) {}

    // The stack's first redo makes the step; any later one is the user's やり直し.
    void redo() override {
        changes_ = apply_(changes_, made_ ? Step::redone : Step::made);
        made_ = true;
    }
    void undo() override { changes_ = apply_(changes_, Step::undone); }

private:
    std::vector<LedgerChange> changes_;
    Apply apply_;
    bool made_ = false;
};

// A row's fields as one text, to find it again.
std::string lateRowKey(const JournalRowView& row) {
    std::string key;
    for (const std::string_view field :
         {row.date, row.debitAccount, row.debitAmount, row.creditAccount, row.creditAmount,
          row.description, row.codeDateKey}) {
        key.append(field);
        key.push_back('\x1f');
    }
    return key;
}

// The latest date of the journal; empty when it has no readable date.
std::string lastJournalDate(const Journal& journal) {
    if (journal.empty()) return {};
    if (journal.datesAscend()) return std::string(journal.back().date);
    std::optional<CalendarDate> latest;
    std::string_view latestText;
    for (const JournalRowView row : journal) {
        const auto date = parseDateText(row.date);
        if (date && (!latest || *date > *latest)) {
            latest = date;
            latestText = row.date;
        }
    }
    return std::string(latestText);
}

const SystemClock kSystemClock;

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
    undoStack_->push(new UndoStep(text, std::move(changes),
                                  [this](const std::vector<LedgerChange>& made,
                                         HistoryEntry::Step step) { return apply(made, step); }));
}

std::vector<LedgerChange> Workspace::apply(const std::vector<LedgerChange>& changes,
                                           HistoryEntry::Step step) {
    // Into the history first: a crash before the recovery log has the change loses the change,
    // never its record.
    keepInHistory(describeStep(changes, step));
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

HistoryEntry Workspace::describeStep(const std::vector<LedgerChange>& changes,
                                     HistoryEntry::Step step) const {
    using Kind = LedgerChange::Kind;
    HistoryEntry entry;
    entry.step = step;
    const Journal& journal = document_.journal();
    for (const LedgerChange& change : changes) {
        switch (change.kind) {
            case Kind::journalRowRemoved:
                entry.before = journal[change.position].toRow();
                entry.positionBefore = change.position;
                break;
            case Kind::journalRowAdded: {
                // Its place once the row removed before it (a correction's) is gone.
                std::size_t place = journal.placeFor(change.row.codeDateKey);
                if (entry.positionBefore && *entry.positionBefore < place) --place;
                entry.after = change.row;
                entry.positionAfter = place;
                break;
            }
            case Kind::journalRowInsertedAt:
                entry.after = change.row;
                entry.positionAfter = change.position;
                break;
            case Kind::chartReplaced: {
                entry.kind = HistoryEntry::Kind::chartChanged;
                entry.chartBefore = document_.accounts();
                LedgerDocument sorted;
                sorted.replaceChart(change.accounts);
                entry.chartAfter = sorted.accounts();
                break;
            }
            case Kind::companyChanged:
                entry.kind = HistoryEntry::Kind::companyChanged;
                entry.companyBefore = document_.company;
                entry.companyAfter = change.company;
                break;
            case Kind::journalEmptied:
            case Kind::snapshot:
                break;
        }
    }
    if (entry.positionBefore && entry.positionAfter) {
        entry.kind = HistoryEntry::Kind::corrected;
    } else if (entry.positionAfter) {
        entry.kind = HistoryEntry::Kind::added;
    } else if (entry.positionBefore) {
        entry.kind = HistoryEntry::Kind::deleted;
    }
    entry = stamped(std::move(entry));
    if (entry.positionAfter) {
        const std::string closing = closingDate_.empty() ? lastJournalDate(journal) : closingDate_;
        const QDateTime now = QDateTime::fromSecsSinceEpoch(entry.utcSeconds);
        entry.late = isLateChange(entry.after, closing,
                                  now.toString(QStringLiteral("yyyy/MM/dd")).toStdString());
    }
    return entry;
}

HistoryEntry Workspace::stamped(HistoryEntry entry) const {
    const QDateTime now = (clock_ != nullptr ? *clock_ : kSystemClock).now();
    entry.localTime = now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    entry.utcSeconds = now.toSecsSinceEpoch();
    return entry;
}

void Workspace::keepInHistory(const HistoryEntry& entry) {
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
    if ((!historyFile_ || !historyFile_->append(entry)) && !path.empty() && !historyFailed_) {
        historyFile_.reset();
        historyFailed_ = true;
        emit changeHistoryNotWritten(QString::fromStdString(path));
    }
    history_.entries.push_back(entry);
    noteLateness(entry);
    emit changeHistoryChanged();
}

std::string Workspace::historyPath() const {
    const std::string& path = document_.currentPath();
    if (!path.empty()) return historyPathFor(path);
    if (newLedgerLogPath_.empty()) return {};
    return historyPathFor(newLedgerLogPath_);
}

void Workspace::replaceHistory(ChangeHistory history) {
    historyFile_.reset();
    historyFailed_ = false;
    history_ = std::move(history);
    closingDate_ = history_.closingDate();
    lateRows_.clear();
    for (const HistoryEntry& entry : history_.entries) noteLateness(entry);
    emit changeHistoryChanged();
}

void Workspace::noteLateness(const HistoryEntry& entry) {
    if (entry.positionBefore) {
        const auto found = lateRows_.find(lateRowKey(entry.before));
        if (found != lateRows_.end() && --found->second == 0) lateRows_.erase(found);
    }
    if (entry.positionAfter && entry.late) ++lateRows_[lateRowKey(entry.after)];
}

bool Workspace::isLateRow(const JournalRowView& row) const {
    return !lateRows_.empty() && lateRows_.contains(lateRowKey(row));
}

bool Workspace::setClosingDate(const std::string& date) {
    if (readOnly_ || date == closingDate_) return false;
    HistoryEntry entry;
    entry.kind = HistoryEntry::Kind::closingDateSet;
    entry.closingDate = date;
    closingDate_ = date;
    keepInHistory(stamped(std::move(entry)));
    return true;
}

void Workspace::carryHistoryTo(const std::string& previousPath) {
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
    if (*bytes == historyHeader() && ::lstat(target.c_str(), &status) != 0) {
        // Nothing to carry and nothing to set aside: the file comes with the first change.
        if (!newLedgerSide.empty()) ::unlink(newLedgerSide.c_str());
        return;
    }
    historyFile_ = ChangeHistoryFile::replaceWith(target, *bytes);
    if (historyFile_ && !newLedgerSide.empty()) ::unlink(newLedgerSide.c_str());
}

void Workspace::clear() {
    replaceHistory({});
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
    // A ledger begun from an earlier one has a history of its own.
    replaceHistory({});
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
        replaceHistory(readChangeHistory(historyPathFor(path)).value_or(ChangeHistory{}));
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
        if (document_.currentPath() != before) carryHistoryTo(before);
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
    // The restored changes were put in the history when they were made. A new ledger's history
    // is the one beside the log.
    if (document_.currentPath().empty()) {
        replaceHistory(readChangeHistory(historyPathFor(logPath)).value_or(ChangeHistory{}));
        historyFile_ = ChangeHistoryFile::open(historyPathFor(logPath));
    }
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
