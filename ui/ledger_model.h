// The program's one ledger for the windows: its LedgerSession (the core's door for every change
// and for the file) with each observer call re-emitted as a signal, so that every view refreshes
// from one place. Each change the user makes is one step of the undo stack, so every window's
// changes can be undone without the window knowing of it.
#pragma once

#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/ledger_document.h"
#include "session/ledger_session.h"
#include "session/ledger_steps.h"
#include "session/session_observer.h"

class QUndoStack;

namespace tallyleaf {

class Clock;

class LedgerModel : public QObject {
    Q_OBJECT

public:
    explicit LedgerModel(QObject* parent = nullptr);
    ~LedgerModel() override;

    const LedgerDocument& document() const { return session_.document(); }
    LedgerSession& session() { return session_; }
    const LedgerSession& session() const { return session_; }

    // Puts the row at its place in journal order; returns that place.
    std::size_t addJournalRow(JournalRow row);
    void removeJournalRow(std::size_t position);
    // Removes the row at the position and adds the corrected one at its place in journal order,
    // as one step; returns that place.
    std::size_t correctJournalRow(std::size_t position, JournalRow corrected);
    // The rows of one entry (rowsOfEntry), a row and its tax row, as one step; returns the place
    // of the entry's own row.
    std::size_t addEntry(std::vector<JournalRow> rows);
    // Replaces the entry at the position (both rows of a pair, given either) by these rows, as
    // one step; returns the place of the entry's own row.
    std::size_t correctEntry(std::size_t position, std::vector<JournalRow> rows);
    // Several steps as one undo step under the text (an import: a step a row, each told in the
    // change history); undo takes them back, the last first.
    void applySteps(const std::string& text, std::vector<LedgerStep> steps);
    // A chart or company equal to the document's is no change: it makes no step.
    void replaceChart(std::vector<AccountRow> accounts);
    void setCompany(CompanyInfo company);
    // Starts an empty ledger.
    void clear();
    // Drops every journal row, keeping the company and the chart (a new ledger from an earlier
    // one).
    void emptyJournal();
    // The ledger then has no file of its own: 上書き保存 asks for a name.
    void clearCurrentPath();

    // The steps of the changes above, to undo and redo. A save keeps them; opening a file, clear,
    // restore, emptyJournal and clearCurrentPath begin another ledger and empty the stack.
    // Undoing or redoing a step is a change like any other: recorded, announced, unsaved.
    QUndoStack& undoStack() { return *undoStack_; }

    // The file's life (open, save, lock, recovery) is the session's: session().openFile and the
    // like, which neither ask nor report (see LedgerFileCommands).

    // Whether the document holds anything that its file does not: changes since it was opened
    // or saved, or a new ledger that has something in it.
    bool hasUnsavedChanges() const { return session_.hasUnsavedChanges(); }
    // Opened while another program held the file: saving over it is refused.
    bool isReadOnly() const { return session_.isReadOnly(); }

    // The change history: every step made, undone or redone is appended to it (and to its file,
    // NAME.tlyb.history, flushed) before the step's change is made. A new ledger's is kept beside
    // its recovery log until the first save; 名前をつけて保存 carries it to the new name. A
    // read-only session records nothing.
    const ChangeHistory& changeHistory() const { return session_.changeHistory(); }
    // The closing date (締め日) the user set, or empty: then the last journal date at the time
    // of a change stands for it.
    const std::string& closingDate() const { return session_.closingDate(); }
    // Kept in the history, since the ledger file has no place for it. False when it is no change.
    bool setClosingDate(const std::string& date);
    // Whether the row was entered or corrected late, as the history says.
    bool isLateRow(const JournalRowView& row) const { return session_.isLateRow(row); }
    // Where the time of each change comes from (the system clock unless set); outlives this.
    void setClock(const Clock* clock) { clock_ = clock; }

signals:
    void companyChanged();
    void chartReplaced();
    // Sent in pairs around every change of the journal, so that a model can tell its views
    // before and after (beginInsertRows ... endInsertRows).
    void journalAboutToChange(tallyleaf::JournalChange change);
    void journalChanged(tallyleaf::JournalChange change);
    void currentPathChanged();
    // After openFile or clear replaced the whole document. The signals above have been emitted
    // for each part before it, so views that follow those need not listen to this one.
    void documentReplaced();
    // hasUnsavedChanges or isReadOnly changed.
    void fileStateChanged();
    // saveFile wrote the whole document to its file.
    void saved();
    // An entry was appended to the change history, or another history was read.
    void changeHistoryChanged();
    // The history file at the path could not be opened or written: the entries from here on are
    // kept in memory only. Sent once for a ledger.
    void changeHistoryNotWritten(const QString& path);

private:
    class Relay;
    // Makes the step's changes through the undo stack, which keeps it.
    void pushStep(LedgerStep step);
    void pushSteps(const QString& text, std::vector<std::vector<LedgerChange>> parts);

    QUndoStack* undoStack_ = nullptr;
    const Clock* clock_ = nullptr;
    std::unique_ptr<Relay> relay_;
    LedgerSession session_;
};

}  // namespace tallyleaf
