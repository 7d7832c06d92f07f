// The storage operations as the user meets them: openfile, hozon and uwagakihozon with their
// questions and messages.
#pragma once

#include <functional>
#include <string>

#include "workspace/message_boxes.h"
#include "workspace/workspace.h"

namespace tallyleaf {

class LedgerFileCommands {
public:
    LedgerFileCommands(Workspace& workspace, MessageBoxes& messageBoxes);

    // Asks before discarding a ledger that has a company name. True when the file was opened.
    bool openfile(const std::string& path);
    // True when the ledger was saved.
    bool hozon(const std::string& path);
    // Asks, then saves to currentPath; with no currentPath it opens the save-as dialog instead.
    void uwagakihozon();

    // Opens the ledger file dialog in its save-as mode, when one has been set.
    void namehozon();

    // How to open that dialog; unset until the dialog exists.
    void setSaveAsDialog(std::function<void()> openSaveAsDialog);

    // The boxes through which these commands ask and report; the main window's other parts use
    // the same ones.
    MessageBoxes& messageBoxes() const { return messageBoxes_; }

private:
    Workspace& workspace_;
    MessageBoxes& messageBoxes_;
    std::function<void()> openSaveAsDialog_;
};

}  // namespace tallyleaf
