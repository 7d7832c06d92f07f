// The storage operations as the user meets them: opening, saving and overwriting a ledger with
// their questions and messages, and the question that comes before unsaved changes would be
// thrown away. The ledger session does the work: the lock, the recovery logs, the files.
#pragma once

#include <functional>
#include <string>

#include "session/recovery_offers.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/recent_ledgers.h"

namespace tallyleaf {

class LedgerFileCommands {
public:
    LedgerFileCommands(LedgerModel& ledgerModel, MessageBoxes& messageBoxes);

    // Opens the ledger file dialog in its save-as mode (set by the main window).
    void setAskForName(std::function<void()> askForName) { askForName_ = std::move(askForName); }
    // Where each ledger opened or saved is noted, and a ledger found gone is forgotten (set by
    // the main window).
    void setRecentLedgers(RecentLedgers* recentLedgers) { recentLedgers_ = recentLedgers; }

    // Asks before discarding a ledger that has a company name, or, when it holds unsaved
    // changes, whether to save them first. A file that another program holds may be opened
    // read-only. True when the file was opened.
    bool openLedger(const std::string& path);  // openfile
    // Refused when another program holds the file at the path. True when the ledger was saved.
    bool saveLedger(const std::string& path);  // hozon

    enum class OverwriteOutcome {
        handled,    // asked, and saved or not as the user answered
        needsName,  // nothing asked: the ledger has no file of its own yet
    };
    // Asks, then saves to currentPath. A ledger without one must be given a name first, as
    // 名前をつけて保存 gives it: the caller opens that dialog.
    OverwriteOutcome overwriteLedger();  // uwagakihozon

    enum class Before { quitting, opening, startingNew };
    enum class Settled {
        noChanges,  // nothing unsaved: the action asks its own question
        saved,      // the user chose to save, and the save succeeded
        discarded,  // the user chose to throw the changes away
        stay,       // cancelled, or the save did not happen: the action must not go on
    };
    // With unsaved changes, asks whether to save them before the action (はい/いいえ/キャンセル).
    // はい on a ledger without a file opens the save-as dialog, and the action waits for the
    // user to come back to it.
    Settled settleUnsavedChanges(Before action);

    // A new ledger that a program ended without saving left in the folder of new ledgers' logs:
    // offers the most recent back. True when it was restored.
    bool offerNewLedgerRecovery(const std::string& folder);

private:
    // Another program changed the file since this one read it: offers 名前をつけて保存.
    void offerSaveAs();
    // Offers back the changes that a program ended without saving left beside the ledger just
    // opened (only when they were made to the file as it is now).
    void offerRecovery(const std::string& path);
    // Asks, then restores or throws away.
    bool offerLog(const RecoveryOffer& offer, const char* question);
    // Another program's hold on the path, told to the user; false when it is free (this program
    // then holds it).
    bool refusedAsHeld(const std::string& path, const char* refusal);

    LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    std::function<void()> askForName_;
    RecentLedgers* recentLedgers_ = nullptr;
};

}  // namespace tallyleaf
