// A main window over a ledger model of its own, with scripted message boxes and a folder for ledger
// files: where the tests of the main window's parts start.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "workspace/main_window.h"

namespace tallyleaf::testing {

class MainWindowFixture : public ::testing::Test {
protected:
    TemporaryLedgers files;
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    TestServices services{boxes};
    LedgerFileCommands commands{ledgerModel, boxes};
    MainWindow window{ledgerModel, commands, services};
};

}  // namespace tallyleaf::testing
