#include "workspace/ledger_file_commands.h"

#include <QDateTime>
#include <QDir>

#include <unistd.h>
#include <optional>
#include <utility>
#include <variant>

#include "ledger/change_history_text.h"
#include "ledger/ledger_lock.h"
#include "ledger/ledger_messages.h"
#include "ledger/raw_bytes.h"
#include "ledger/recovery_log.h"

namespace tallyleaf {
namespace {

QString withHolder(const char* text, const LedgerLock::HeldElsewhere& held) {
    return QString::fromUtf8(text) + QStringLiteral("\n\n") +
           QString::fromUtf8(messages::kHolderPrefix) + QString::fromStdString(held.holder);
}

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

LedgerFileCommands::LedgerFileCommands(Workspace& workspace, MessageBoxes& messageBoxes)
    : workspace_(workspace), messageBoxes_(messageBoxes) {}

LedgerFileCommands::Settled LedgerFileCommands::settleUnsavedChanges(Before action) {
    if (!workspace_.hasUnsavedChanges()) return Settled::noChanges;
    switch (
        messageBoxes_.choose(QString::fromUtf8(saveQuestionBefore(action)), MessageAnswer::yes)) {
        case MessageAnswer::no:
            return Settled::discarded;
        case MessageAnswer::yes:
            break;
        default:
            return Settled::stay;
    }
    const std::string path = workspace_.document().currentPath();
    if (path.empty()) {
        if (askForName_) askForName_();
        return Settled::stay;
    }
    if (workspace_.isReadOnly() && refusedAsHeld(path, messages::kOverwriteRefusedAsHeld)) {
        return Settled::stay;
    }
    return hozon(path) ? Settled::saved : Settled::stay;
}

bool LedgerFileCommands::openfile(const std::string& path) {
    switch (settleUnsavedChanges(Before::opening)) {
        case Settled::stay:
            return false;
        case Settled::noChanges:
            // An empty company name marks an empty workspace, which has nothing to lose.
            if (!workspace_.document().company.companyName.empty() &&
                !messageBoxes_.ask(QString::fromUtf8(messages::kDiscardEditedLedger),
                                   MessageAnswer::no)) {
                return false;
            }
            break;
        case Settled::saved:
        case Settled::discarded:
            break;
    }

    // Opening the ledger that this program already holds keeps its lock.
    const bool keepLock = workspace_.holdsLockOn(path);
    std::optional<LedgerLock> lock;
    bool readOnly = false;
    if (!keepLock) {
        LedgerLock::Attempt attempt = LedgerLock::acquire(path);
        if (auto* held = std::get_if<LedgerLock::HeldElsewhere>(&attempt)) {
            if (!messageBoxes_.ask(withHolder(messages::kOpenReadOnlyQuestion, *held),
                                   MessageAnswer::no)) {
                return false;
            }
            readOnly = true;
        } else if (auto* taken = std::get_if<LedgerLock>(&attempt)) {
            lock = std::move(*taken);
        }
    }

    const OpenStatus status = workspace_.openFile(path);
    if (status != OpenStatus::opened) {
        messageBoxes_.tell(noticeFor(status));
        if (status == OpenStatus::fileMissing && history_) history_->forgetLedger(path);
        return false;
    }
    if (!keepLock) workspace_.holdFile(std::move(lock), readOnly);
    if (history_) history_->noteLedger(path);
    if (const auto damaged = rawBytesNotice(workspace_.document())) messageBoxes_.tell(*damaged);
    // Damage in the change history is told once, here; 修正履歴 goes on showing it.
    std::string historyDamage;
    for (const HistoryDamage& damage : workspace_.changeHistory().damage) {
        if (!historyDamage.empty()) historyDamage += "\n";
        historyDamage += historyDamageText(historyPathFor(path), damage);
    }
    if (!historyDamage.empty()) {
        messageBoxes_.tell(QString::fromStdString(historyDamage), MessageIcon::warning);
    }
    if (!readOnly) offerRecovery(path);
    return true;
}

void LedgerFileCommands::offerRecovery(const std::string& path) {
    const std::string logPath = recoveryPathFor(path);
    if (recoveryLogInUse(logPath)) return;
    const std::optional<RecoveredChanges> recovered = readRecoveryLog(logPath);
    if (!recovered) return;
    // A log of the file as it was before a later save holds nothing that the file lacks; the
    // next change replaces it.
    if (!(recovered->base == RecoveryBase::ofFile(path))) return;
    offerLog(*recovered, logPath, messages::kRestoreChangesQuestion);
}

bool LedgerFileCommands::offerNewLedgerRecovery(const std::string& folder) {
    QDir logs(QString::fromStdString(folder), QStringLiteral("*.recovery"), QDir::Time,
              QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : logs.entryInfoList()) {
        const std::string logPath = entry.absoluteFilePath().toStdString();
        if (recoveryLogInUse(logPath)) continue;  // another running program's new ledger
        const std::optional<RecoveredChanges> recovered = readRecoveryLog(logPath);
        if (!recovered || recovered->base.hasFile) continue;
        return offerLog(*recovered, logPath, messages::kRestoreNewLedgerQuestion);
    }
    return false;
}

bool LedgerFileCommands::offerLog(const RecoveredChanges& recovered, const std::string& logPath,
                                  const char* question) {
    if (recovered.changes.empty()) {
        ::unlink(logPath.c_str());
        return false;
    }
    const QString when = QDateTime::fromSecsSinceEpoch(recovered.lastChangeTime)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    const QString text = QString::fromUtf8(question) + QStringLiteral("\n\n") +
                         QString::fromUtf8(messages::kChangeCountPrefix) +
                         QString::number(recovered.changes.size()) +
                         QString::fromUtf8(messages::kChangeCountSuffix) + when;
    if (!messageBoxes_.ask(text, MessageAnswer::yes)) {
        ::unlink(logPath.c_str());
        return false;
    }
    if (!workspace_.restore(recovered, logPath)) {
        messageBoxes_.tell(
            QString::fromUtf8(messages::kRestoreFailed) + QString::fromStdString(logPath),
            MessageIcon::error);
        return false;
    }
    return true;
}

bool LedgerFileCommands::takeForSaving(const std::string& path, const char* refusal,
                                       std::optional<LedgerLock>& lock) {
    LedgerLock::Attempt attempt = LedgerLock::acquire(path);
    if (auto* held = std::get_if<LedgerLock::HeldElsewhere>(&attempt)) {
        messageBoxes_.tell(withHolder(refusal, *held), MessageIcon::error);
        return false;
    }
    if (auto* taken = std::get_if<LedgerLock>(&attempt)) lock = std::move(*taken);
    return true;
}

bool LedgerFileCommands::refusedAsHeld(const std::string& path, const char* refusal) {
    std::optional<LedgerLock> lock;
    if (!takeForSaving(path, refusal, lock)) return true;
    // The other program has let go meanwhile: this one may take the file over.
    workspace_.holdFile(std::move(lock), false);
    return false;
}

bool LedgerFileCommands::hozon(const std::string& path) {
    const bool keepLock = workspace_.holdsLockOn(path);
    std::optional<LedgerLock> lock;
    if (!keepLock && !takeForSaving(path, messages::kSaveRefusedAsHeld, lock)) return false;
    const SaveResult result = workspace_.saveFile(path);
    const bool saved = result.status == SaveStatus::saved;
    if (saved && !keepLock) workspace_.holdFile(std::move(lock), false);
    if (saved && history_) history_->noteLedger(path);
    messageBoxes_.tell(noticeFor(result));
    return saved;
}

LedgerFileCommands::OverwriteOutcome LedgerFileCommands::uwagakihozon() {
    const std::string path = workspace_.document().currentPath();
    if (path.empty()) return OverwriteOutcome::needsName;
    // Refused before the question: there is nothing to confirm.
    if (workspace_.isReadOnly() && refusedAsHeld(path, messages::kOverwriteRefusedAsHeld)) {
        return OverwriteOutcome::handled;
    }
    if (messageBoxes_.ask(QString::fromUtf8(messages::kConfirmOverwriteSave), MessageAnswer::yes)) {
        hozon(path);
    }
    return OverwriteOutcome::handled;
}

}  // namespace tallyleaf
