// The storage operations as the user meets them: openfile, hozon and uwagakihozon with their
// questions and messages.
#pragma once

#include <string>

#include "ui/message_boxes.h"
#include "ui/workspace.h"

namespace tallyleaf {

class LedgerFileCommands {
public:
    LedgerFileCommands(Workspace& workspace, MessageBoxes& messageBoxes);

    // Asks before discarding a ledger that has a company name. True when the file was opened.
    bool openfile(const std::string& path);
    // True when the ledger was saved.
    bool hozon(const std::string& path);

    enum class OverwriteOutcome {
        handled,    // asked, and saved or not as the user answered
        needsName,  // nothing asked: the ledger has no file of its own yet
    };
    // Asks, then saves to currentPath. A ledger without one must be given a name first, as
    // 名前をつけて保存 gives it: the caller opens that dialog.
    OverwriteOutcome uwagakihozon();

private:
    Workspace& workspace_;
    MessageBoxes& messageBoxes_;
};

}  // namespace tallyleaf
