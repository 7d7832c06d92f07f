#include "workspace/ledger_file_commands.h"

#include "ledger/ledger_messages.h"

namespace tallyleaf {

LedgerFileCommands::LedgerFileCommands(Workspace& workspace, MessageBoxes& messageBoxes)
    : workspace_(workspace), messageBoxes_(messageBoxes) {}

bool LedgerFileCommands::openfile(const std::string& path) {
    // An empty company name marks an empty workspace, which has nothing to lose.
    if (!workspace_.document().company.companyName.empty() &&
        !messageBoxes_.ask(QString::fromUtf8(messages::kDiscardEditedLedger), MessageAnswer::no)) {
        return false;
    }
    const OpenStatus status = workspace_.openFile(path);
    if (status != OpenStatus::opened) {
        messageBoxes_.tell(noticeFor(status));
        return false;
    }
    return true;
}

bool LedgerFileCommands::hozon(const std::string& path) {
    const SaveResult result = workspace_.saveFile(path);
    messageBoxes_.tell(noticeFor(result));
    return result.status == SaveStatus::saved;
}

LedgerFileCommands::OverwriteOutcome LedgerFileCommands::uwagakihozon() {
    const std::string path = workspace_.document().currentPath();
    if (path.empty()) return OverwriteOutcome::needsName;
    if (messageBoxes_.ask(QString::fromUtf8(messages::kConfirmOverwriteSave), MessageAnswer::yes)) {
        hozon(path);
    }
    return OverwriteOutcome::handled;
}

}  // namespace tallyleaf
