#include "workspace/ledger_file_commands.h"

#include <utility>

#include "ledger/ledger_messages.h"

namespace tallyleaf {
namespace {

MessageIcon iconFor(SaveStatus status) {
    switch (status) {
        case SaveStatus::saved:
            return MessageIcon::information;
        case SaveStatus::tooManyAccounts:
            return MessageIcon::none;
        case SaveStatus::unencodable:
        case SaveStatus::failed:
            break;
    }
    return MessageIcon::error;
}

}  // namespace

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
        messageBoxes_.tell(QString::fromStdString(messageFor(status)), MessageIcon::error);
        return false;
    }
    return true;
}

bool LedgerFileCommands::hozon(const std::string& path) {
    const SaveResult result = workspace_.saveFile(path);
    messageBoxes_.tell(QString::fromStdString(messageFor(result)), iconFor(result.status));
    return result.status == SaveStatus::saved;
}

void LedgerFileCommands::uwagakihozon() {
    const std::string path = workspace_.document().currentPath();
    if (path.empty()) {
        namehozon();
        return;
    }
    if (!messageBoxes_.ask(QString::fromUtf8(messages::kConfirmOverwriteSave),
                           MessageAnswer::yes)) {
        return;
    }
    hozon(path);
}

void LedgerFileCommands::namehozon() {
    if (openSaveAsDialog_) openSaveAsDialog_();
}

void LedgerFileCommands::setSaveAsDialog(std::function<void()> openSaveAsDialog) {
    openSaveAsDialog_ = std::move(openSaveAsDialog);
}

}  // namespace tallyleaf
