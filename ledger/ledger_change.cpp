/*
 * Builds each kind of change. Every factory starts from a default change and sets the kind plus
 * only the fields that kind uses, so the unused fields stay at their defaults and the defaulted
 * operator== compares like with like. journalRowRemoved and snapshotOf copy from the document, so
 * they must be called before the edit they describe.
 */
#include "ledger/ledger_change.h"

#include <utility>

namespace tallyleaf {

LedgerChange LedgerChange::journalRowAdded(JournalRow row) {
    LedgerChange change;
    change.kind = Kind::journalRowAdded;
    change.row = std::move(row);
    return change;
}

LedgerChange LedgerChange::journalRowRemoved(const LedgerDocument& document, std::size_t position) {
    LedgerChange change;
    change.kind = Kind::journalRowRemoved;
    change.position = position;
    // The position must name an existing row. The row is taken as a JournalRow of its own through
    // toRow, so the change still holds it after the document drops it.
    change.row = document.journal()[position].toRow();
    return change;
}

LedgerChange LedgerChange::journalRowInsertedAt(std::size_t position, JournalRow row) {
    LedgerChange change;
    change.kind = Kind::journalRowInsertedAt;
    change.position = position;
    change.row = std::move(row);
    return change;
}

LedgerChange LedgerChange::chartReplaced(std::vector<AccountRow> accounts) {
    LedgerChange change;
    change.kind = Kind::chartReplaced;
    change.accounts = std::move(accounts);
    return change;
}

LedgerChange LedgerChange::companyChanged(CompanyInfo company) {
    LedgerChange change;
    change.kind = Kind::companyChanged;
    change.company = std::move(company);
    return change;
}

LedgerChange LedgerChange::journalEmptied() {
    LedgerChange change;
    change.kind = Kind::journalEmptied;
    return change;
}

LedgerChange LedgerChange::snapshotOf(const LedgerDocument& document) {
    LedgerChange change;
    change.kind = Kind::snapshot;
    change.company = document.company;
    change.accounts = document.accounts();
    // toRows gives the rows in journal order, which is what the rows field promises.
    change.rows = document.journal().toRows();
    return change;
}

}  // namespace tallyleaf
