#include "workspace/application_lifecycle.h"

#include <QApplication>

#include <string>
#include <utility>

#include "ledger/ledger_messages.h"
#include "ledger/remembered_path.h"
#include "session/recovery_offers.h"
#include "ui/utf8_text.h"

namespace tallyleaf {

ApplicationLifecycle::ApplicationLifecycle(MainWindow& window, LedgerModel& ledgerModel,
                                           LedgerFileCommands& commands, MessageBoxes& messageBoxes,
                                           const Clock& clock, Environment environment)
    : window_(window),
      ledgerModel_(ledgerModel),
      commands_(commands),
      messageBoxes_(messageBoxes),
      clock_(clock),
      environment_(std::move(environment)) {
    window_.setCloseGuard([this] { return confirmQuit(); });
    endOnceAnswered_.setSingleShot(true);
    endOnceAnswered_.setInterval(200);
    QObject::connect(&endOnceAnswered_, &QTimer::timeout, &endOnceAnswered_,
                     [this] { endWithoutQuestions(); });
    if (!environment_.newLedgerLogDirectory.empty()) {
        ledgerModel_.session().setNewLedgerLogPath(
            newLedgerLogPathIn(environment_.newLedgerLogDirectory));
    }
}

ApplicationLifecycle::~ApplicationLifecycle() { window_.setCloseGuard({}); }

void ApplicationLifecycle::start() {
    window_.fillDateBoxes(clock_.today());
    const bool restored = !environment_.newLedgerLogDirectory.empty() &&
                          commands_.offerNewLedgerRecovery(environment_.newLedgerLogDirectory);
    // A ledger named on the command line is the one the user asked for now. After a restored
    // new ledger, openLedger asks first whether to save it.
    std::string ledger = environment_.ledgerFromCommandLine;
    if (ledger.empty() && !restored) {
        ledger = readRememberedPath(environment_.rememberedPathDirectory);
    }
    // Without a restored ledger the document is still empty, so openLedger asks nothing; a
    // failure has shown its message and the program goes on with the empty document.
    if (!ledger.empty()) commands_.openLedger(ledger);
    window_.show();
}

bool ApplicationLifecycle::confirmQuit() {
    // Once the user said Yes, further close requests on the way out are not questions.
    if (ending_) return true;
    switch (commands_.settleUnsavedChanges(LedgerFileCommands::Before::quitting)) {
        case LedgerFileCommands::Settled::stay:
            return false;
        case LedgerFileCommands::Settled::noChanges:
            if (!messageBoxes_.ask(text(messages::kConfirmQuit), MessageAnswer::yes)) {
                return false;
            }
            break;
        case LedgerFileCommands::Settled::discarded:
            ledgerModel_.session().throwAwayUnsavedChanges();
            break;
        case LedgerFileCommands::Settled::saved:
            break;
    }
    end();
    return true;
}

void ApplicationLifecycle::endWithoutQuestions() {
    if (ending_) return;
    // Ending the event loop of an open question would read as its answer, and No to a restore
    // throws the recovery log away: the program ends once the user has answered.
    if (QApplication::activeModalWidget()) {
        endOnceAnswered_.start();
        return;
    }
    end();
    // The close guard lets the window go now that the program is ending.
    window_.close();
}

void ApplicationLifecycle::end() {
    ending_ = true;
    // A file that cannot be written is no reason to stay: the program ends in any case.
    writeRememberedPath(environment_.rememberedPathDirectory,
                        ledgerModel_.document().currentPath());
    if (environment_.endProgram) environment_.endProgram();
}

}  // namespace tallyleaf
