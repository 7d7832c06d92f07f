// What a ledger session tells whoever shows the ledger: each part of the document that changed,
// and the state of its file. Every call comes after the change, except journalAboutToChange.
#pragma once

#include <string>

namespace tallyleaf {

// What happened to the journal: one row added or removed at `row`, or anything at all (reset).
struct JournalChange {
    enum class Kind { rowAdded, rowRemoved, reset };
    Kind kind = Kind::reset;
    int row = -1;
};

class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    virtual void companyChanged() {}
    virtual void chartReplaced() {}
    // Called in pairs around every change of the journal, so that a model can tell its views
    // before and after (beginInsertRows ... endInsertRows).
    virtual void journalAboutToChange(JournalChange) {}
    virtual void journalChanged(JournalChange) {}
    virtual void currentPathChanged() {}
    // The whole document was replaced; the calls above came first for each part.
    virtual void documentReplaced() {}
    // hasUnsavedChanges or isReadOnly changed.
    virtual void fileStateChanged() {}
    // The whole document was written to its file.
    virtual void saved() {}
    // An entry was appended to the change history, or another history was read.
    virtual void changeHistoryChanged() {}
    // The history file at the path could not be opened or written: the entries from here on are
    // kept in memory only. Called once for a ledger.
    virtual void changeHistoryNotWritten(const std::string& /*path*/) {}
    // The steps made so far belong to another ledger now: nothing may undo them.
    virtual void stepsForgotten() {}
};

}  // namespace tallyleaf
