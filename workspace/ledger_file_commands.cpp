/*
 * Turns each storage action into questions and messages through MessageBoxes, while the ledger
 * session reached through ledgerModel_ does the work. settleUnsavedChanges is the gate before
 * quitting, opening or starting new. openLedger goes through that gate, then claims the file,
 * opens it and reports damage, change-history problems and recovery logs. saveLedger,
 * overwriteLedger and settleUnsavedChanges share refusedAsHeld and offerSaveAs for a file that is
 * held or has been changed elsewhere. askForName_ and recentLedgers_ are optional hooks, and each
 * use checks that they are set.
 */
#include "workspace/ledger_file_commands.h"

#include <QDateTime>

#include <optional>
#include <utility>

#include "ledger/change_history_text.h"
#include "ledger/ledger_messages.h"
#include "ledger/raw_bytes.h"
#include "ledger/recovery_log.h"
#include "session/ledger_session.h"
#include "ui/utf8_text.h"

namespace tallyleaf {
namespace {

// heldElsewhereText joins the refusal to the holder's name; the result becomes a QString.
QString withHolder(const char* refusal, const std::string& holder) {
    return text(heldElsewhereText(refusal, holder));
}

// startingNew, and any value outside the enum, falls through to the starting-new question.
const char* saveQuestionBefore(LedgerFileCommands::Before action) {
    switch (action) {
        case LedgerFileCommands::Before::quitting:
            return messages::kSaveBeforeQuitting;
        case LedgerFileCommands::Before::opening:
            return messages::kSaveBeforeOpening;
        case LedgerFileCommands::Before::startingNew:
            break;
    }
    return messages::kSaveBeforeStartingNew;
}

}  // namespace

LedgerFileCommands::LedgerFileCommands(LedgerModel& ledgerModel, MessageBoxes& messageBoxes)
    : ledgerModel_(ledgerModel), messageBoxes_(messageBoxes) {}

// No question is asked without unsaved changes. いいえ gives discarded and はい goes on to save; any
// other answer, such as キャンセル, gives stay.
LedgerFileCommands::Settled LedgerFileCommands::settleUnsavedChanges(Before action) {
    if (!ledgerModel_.hasUnsavedChanges()) return Settled::noChanges;
    switch (messageBoxes_.choose(text(saveQuestionBefore(action)), MessageAnswer::yes)) {
        case MessageAnswer::no:
            return Settled::discarded;
        case MessageAnswer::yes:
            break;
        default:
            return Settled::stay;
    }
    const std::string path = ledgerModel_.document().currentPath();
    // With no file of its own, stay is returned even when the save-as dialog opens, so the action
    // does not go on.
    if (path.empty()) {
        if (askForName_) askForName_();
        return Settled::stay;
    }
    // A read-only ledger must first take the file over; if it is held or was changed elsewhere,
    // the user has been told and nothing is saved.
    if (ledgerModel_.isReadOnly() && refusedAsHeld(path, messages::kOverwriteRefusedAsHeld)) {
        return Settled::stay;
    }
    // saveLedger has already told the user why a save failed.
    return saveLedger(path) ? Settled::saved : Settled::stay;
}

bool LedgerFileCommands::openLedger(const std::string& path) {
    switch (settleUnsavedChanges(Before::opening)) {
        case Settled::stay:
            return false;
        case Settled::noChanges:
            // An empty company name marks an empty ledger, which has nothing to lose.
            if (!ledgerModel_.document().company.companyName.empty() &&
                !messageBoxes_.ask(text(messages::kDiscardEditedLedger), MessageAnswer::no)) {
                return false;
            }
            break;
        case Settled::saved:
        case Settled::discarded:
            break;
    }

    // Opening the ledger that this program already holds keeps its lock.
    FileClaim claim = ledgerModel_.session().claim(path);
    const bool readOnly = claim.holder.has_value();
    if (readOnly && !messageBoxes_.ask(withHolder(messages::kOpenReadOnlyQuestion, *claim.holder),
                                       MessageAnswer::no)) {
        return false;
    }

    // The claim moves into the session, which keeps it for the opened ledger.
    const OpenStatus status = ledgerModel_.session().open(path, std::move(claim));
    if (status != OpenStatus::opened) {
        messageBoxes_.tell(noticeFor(status));
        // A file found missing is also dropped from the recent ledgers.
        if (status == OpenStatus::fileMissing && recentLedgers_) recentLedgers_->forgetLedger(path);
        return false;
    }
    if (recentLedgers_) recentLedgers_->noteLedger(path);
    if (const auto damaged = rawBytesNotice(ledgerModel_.document())) messageBoxes_.tell(*damaged);
    // What is wrong with the change history is told once, here; 修正履歴 goes on showing it.
    const std::string historyProblem =
        historyProblemText(historyPathFor(path), ledgerModel_.changeHistory());
    if (!historyProblem.empty()) messageBoxes_.tell(text(historyProblem), MessageIcon::warning);
    // Only a ledger that this program holds is offered its recovery log.
    if (!readOnly) offerRecovery(path);
    return true;
}

void LedgerFileCommands::offerRecovery(const std::string& path) {
    const std::optional<RecoveryOffer> offer = pendingRecovery(path);
    // A log made for another ledger is only reported, with its path and that ledger's name;
    // nothing is restored from it.
    if (offer && offer->otherLedger) {
        messageBoxes_.tell(text(messages::kRecoveryLogOfAnotherLedger + offer->logPath + "\n" +
                                messages::kMadeForLedger + offer->recovered.ledgerName),
                           MessageIcon::warning);
    } else if (offer) {
        offerLog(*offer, messages::kRestoreChangesQuestion);
    }
}

bool LedgerFileCommands::offerNewLedgerRecovery(const std::string& folder) {
    const std::optional<RecoveryOffer> offer = abandonedNewLedger(folder);
    return offer && offerLog(*offer, messages::kRestoreNewLedgerQuestion);
}

bool LedgerFileCommands::offerLog(const RecoveryOffer& offer, const char* question) {
    const RecoveredChanges& recovered = offer.recovered;
    // An empty log is deleted without a question, and false is returned.
    if (recovered.changes.empty()) {
        discardRecoveryLogAt(offer.logPath);
        return false;
    }
    // lastChangeTime is in seconds since the epoch, shown in local time as in 2024-style
    // yyyy/MM/dd HH:mm.
    const QString when = QDateTime::fromSecsSinceEpoch(recovered.lastChangeTime)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    QString asked = text(question) + QStringLiteral("\n\n") + text(messages::kChangeCountPrefix) +
                    QString::number(recovered.changes.size()) + text(messages::kChangeCountSuffix) +
                    when;
    // Changes logged after the damage are counted separately in the question.
    if (!recovered.changesAfterDamage.empty()) {
        asked += text(messages::kRecoveryDamagedPrefix) +
                 QString::number(recovered.changesAfterDamage.size()) +
                 text(messages::kRecoveryDamagedSuffix);
    }
    // Declining throws away both the recovered changes and the log.
    if (!messageBoxes_.ask(asked, MessageAnswer::yes)) {
        ledgerModel_.session().throwAwayRecovered(recovered, offer.logPath);
        return false;
    }
    if (!ledgerModel_.session().restore(recovered, offer.logPath)) {
        messageBoxes_.tell(text(messages::kRestoreFailed) + text(offer.logPath),
                           MessageIcon::error);
        return false;
    }
    return true;
}

bool LedgerFileCommands::refusedAsHeld(const std::string& path, const char* refusal) {
    // The holder and a change made elsewhere are told separately, so both may be shown; refused()
    // alone gives the result.
    const TakeOverRefusal refused = ledgerModel_.session().takeOver(path);
    if (refused.heldBy)
        messageBoxes_.tell(withHolder(refusal, *refused.heldBy), MessageIcon::error);
    if (refused.changedElsewhere) offerSaveAs();
    return refused.refused();
}

void LedgerFileCommands::offerSaveAs() {
    const MessageAnswer answer =
        messageBoxes_.show(text(messages::kChangedElsewhere), MessageIcon::warning,
                           MessageButtons::yesNo, MessageAnswer::yes);
    if (answer == MessageAnswer::yes && askForName_) askForName_();
}

bool LedgerFileCommands::saveLedger(const std::string& path) {
    // A hold is checked first, then a change made elsewhere. Otherwise the notice for the result
    // is told, whether the save worked or not.
    const SaveOutcome outcome = ledgerModel_.session().save(path);
    if (outcome.heldBy) {
        messageBoxes_.tell(withHolder(messages::kSaveRefusedAsHeld, *outcome.heldBy),
                           MessageIcon::error);
        return false;
    }
    if (outcome.changedElsewhere) {
        offerSaveAs();
        return false;
    }
    const bool saved = outcome.saved();
    // The recent ledgers note a path only after a save that worked.
    if (saved && recentLedgers_) recentLedgers_->noteLedger(path);
    messageBoxes_.tell(noticeFor(outcome.result));
    return saved;
}

LedgerFileCommands::OverwriteOutcome LedgerFileCommands::overwriteLedger() {
    const std::string path = ledgerModel_.document().currentPath();
    // Returns at once without a question, and the caller opens 名前をつけて保存.
    if (path.empty()) return OverwriteOutcome::needsName;
    // Refused before the question: there is nothing to confirm.
    if (ledgerModel_.isReadOnly() && refusedAsHeld(path, messages::kOverwriteRefusedAsHeld)) {
        return OverwriteOutcome::handled;
    }
    // The default answer is yes. handled is returned whatever saveLedger does.
    if (messageBoxes_.ask(text(messages::kConfirmOverwriteSave), MessageAnswer::yes)) {
        saveLedger(path);
    }
    return OverwriteOutcome::handled;
}

}  // namespace tallyleaf
