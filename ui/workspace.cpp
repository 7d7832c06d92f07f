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
    return position;
}

void Workspace::removeJournalRow(std::size_t position) {
    const JournalChange change{JournalChange::Kind::rowRemoved, static_cast<int>(position)};
    emit journalAboutToChange(change);
    document_.removeJournalRow(position);
    emit journalChanged(change);
}

void Workspace::replaceChart(std::vector<AccountRow> accounts) {
    document_.replaceChart(std::move(accounts));
    emit chartReplaced();
}

void Workspace::setCompany(CompanyInfo company) {
    document_.company = std::move(company);
    emit companyChanged();
}

void Workspace::clear() { replaceWhole(LedgerDocument()); }

void Workspace::emptyJournal() {
    const JournalChange reset{JournalChange::Kind::reset, -1};
    emit journalAboutToChange(reset);
    document_.replaceJournal(Journal());
    emit journalChanged(reset);
}

void Workspace::clearCurrentPath() {
    document_.setCurrentPath({});
    emit currentPathChanged();
}

OpenStatus Workspace::openFile(const std::string& path) {
    // Read aside first: views are told only of a document that has really been replaced.
    LedgerDocument loaded;
    const OpenStatus status = openLedgerFile(loaded, path);
    if (status == OpenStatus::opened) replaceWhole(std::move(loaded));
    return status;
}

SaveResult Workspace::saveFile(const std::string& path, const SaveFaults& faults) {
    const std::string before = document_.currentPath();
    SaveResult result = saveLedgerFile(document_, path, faults);
    if (document_.currentPath() != before) emit currentPathChanged();
    return result;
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
