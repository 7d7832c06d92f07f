// Start-up and quit: reopening the remembered ledger, and remembering it again when the user
// confirms leaving the program.
#pragma once

#include <QTimer>

#include <functional>
#include <string>

#include "ui/clock.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/main_window.h"

namespace tallyleaf {

class ApplicationLifecycle {
public:
    struct Environment {
        // Where "jidouload.dat" lies: the working directory, or a temporary one in tests.
        std::string rememberedPathDirectory = ".";
        // Ends the program at once, without closing windows one by one.
        std::function<void()> endProgram;
        // Where new ledgers, which have no folder of their own, keep their recovery logs; empty:
        // they keep none.
        std::string newLedgerLogDirectory;
        // The ledger named on the command line, opened instead of the remembered one; empty:
        // none was named.
        std::string ledgerFromCommandLine;
    };

    // Guards the window's closing from now on.
    ApplicationLifecycle(MainWindow& window, LedgerModel& ledgerModel, LedgerFileCommands& commands,
                         MessageBoxes& messageBoxes, const Clock& clock, Environment environment);
    ~ApplicationLifecycle();

    ApplicationLifecycle(const ApplicationLifecycle&) = delete;
    ApplicationLifecycle& operator=(const ApplicationLifecycle&) = delete;

    // Fills the date boxes, offers back a new ledger that a crash left unsaved, opens the ledger
    // named on the command line, else (when nothing was restored) the remembered one, and shows
    // the main window.
    void start();

    // Asks whether to quit (or, with unsaved changes, whether to save them first); then remembers
    // currentPath and ends the program. True when the window may close.
    bool confirmQuit();

    // Ends as 終了 does but asks nothing (a logout, a shutdown): unsaved changes stay in the
    // recovery log, which offers them back when the ledger is next opened. A question already
    // open is waited for.
    void endWithoutQuestions();

private:
    void end();

    MainWindow& window_;
    LedgerModel& ledgerModel_;
    LedgerFileCommands& commands_;
    MessageBoxes& messageBoxes_;
    const Clock& clock_;
    Environment environment_;
    bool ending_ = false;
    QTimer endOnceAnswered_;
};

}  // namespace tallyleaf
