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
    const std::size_t position = document_.addJournalRow(std::move(row));
    assert(static_cast<int>(position) == change.row);
    emit journalChanged(change);
    setUnsaved(true);
    return position;
}

void Workspace::removeJournalRow(std::size_t position) {
    const JournalChange change{JournalChange::Kind::rowRemoved, static_cast<int>(position)};
    emit journalAboutToChange(change);
    document_.removeJournalRow(position);
    emit journalChanged(change);
    setUnsaved(true);
}

void Workspace::replaceChart(std::vector<AccountRow> accounts) {
    // Closing the chart window hands the chart back even when nothing in it changed.
    const bool changed = accounts != document_.accounts();
    document_.replaceChart(std::move(accounts));
    emit chartReplaced();
    if (changed) setUnsaved(true);
}

void Workspace::setCompany(CompanyInfo company) {
    const bool changed = !(company == document_.company);
    document_.company = std::move(company);
    emit companyChanged();
    if (changed) setUnsaved(true);
}

void Workspace::clear() {
    letGoOfFile();
    replaceWhole(LedgerDocument());
    setUnsaved(false);
}

void Workspace::emptyJournal() {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    emit journalAboutToChange(reset);
    const bool changed = !document_.journal().empty();
    document_.replaceJournal(Journal());
    emit journalChanged(reset);
    if (changed) setUnsaved(true);
}

void Workspace::clearCurrentPath() {
    letGoOfFile();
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
        replaceWhole(std::move(loaded));
        setUnsaved(false);
    }
    return status;
}

SaveResult Workspace::saveFile(const std::string& path, const SaveFaults& faults) {
    const std::string before = document_.currentPath();
    SaveResult result = saveLedgerFile(document_, path, faults);
    if (document_.currentPath() != before) emit currentPathChanged();
    if (result.status == SaveStatus::saved) setUnsaved(false);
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
