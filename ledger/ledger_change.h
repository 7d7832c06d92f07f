// One change to the document: the vocabulary of every edit, which the recovery log stores, the
// undo steps hold and the ledger session makes.
#pragma once

#include <cstddef>
#include <vector>

#include "ledger/ledger_document.h"

namespace tallyleaf {

// One change to the document, as the windows make them.
struct LedgerChange {
    enum class Kind {
        journalRowAdded,       // row: the row given to addJournalRow
        journalRowRemoved,     // position and row: where the row stood in journal order, and it
        journalRowInsertedAt,  // position and row: put exactly there, whatever its key (undo, redo)
        chartReplaced,         // accounts: the whole chart, as given to replaceChart
        companyChanged,        // company: all three fields
        journalEmptied,        // the journal was replaced by no rows
        snapshot,              // company, accounts and rows: the whole document
    };

    Kind kind = Kind::journalRowAdded;
    std::size_t position = 0;
    JournalRow row;
    std::vector<AccountRow> accounts;
    CompanyInfo company;
    std::vector<JournalRow> rows;  // in journal order

    static LedgerChange journalRowAdded(JournalRow row);
    // Takes the row at that position of the document, before it is removed.
    static LedgerChange journalRowRemoved(const LedgerDocument& document, std::size_t position);
    static LedgerChange journalRowInsertedAt(std::size_t position, JournalRow row);
    static LedgerChange chartReplaced(std::vector<AccountRow> accounts);
    static LedgerChange companyChanged(CompanyInfo company);
    static LedgerChange journalEmptied();
    static LedgerChange snapshotOf(const LedgerDocument& document);

    friend bool operator==(const LedgerChange&, const LedgerChange&) = default;
};

}  // namespace tallyleaf
