// The services through which windows reach outside the program: the message boxes, today's date,
// printing and spreadsheets, other programs, the ledgers and the folder the user last worked
// with, and the open dialog of statements. The program builds them once at start-up and hands
// them down; tests hand down scripted ones.
#pragma once

#include "ui/clock.h"
#include "ui/message_boxes.h"
#include "ui/open_file_chooser.h"
#include "ui/program_launcher.h"
#include "ui/recent_ledgers.h"
#include "ui/sheet_output_services.h"

namespace tallyleaf {

struct Services {
    MessageBoxes& messageBoxes;
    const Clock& clock;
    SheetOutputServices sheetOutputs;
    ProgramLauncher launcher;
    RecentLedgers& recentLedgers;
    // The open dialog of files that are no ledger: the statements an import reads.
    OpenFileChooser* openFiles = nullptr;
};

}  // namespace tallyleaf
