// The services that window tests hand down: the test's own message boxes, a fixed clock, and a
// printer dialog, a save dialog, an open dialog, spreadsheet application and program launcher
// that fail the test when a window reaches for them unscripted, and a history of ledgers kept in
// a scratch folder, never the user's own.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scripted_open_file_chooser.h"
#include "tests/support/scripted_printer_chooser.h"
#include "tests/support/scripted_save_file_chooser.h"
#include "ui/services.h"

namespace tallyleaf::testing {

class TestServices {
public:
    explicit TestServices(MessageBoxes& messageBoxes, CalendarDate today = {2004, 4, 1})
        : clock_(today),
          services_{
              messageBoxes,
              clock_,
              {&printers_, unscriptedSpreadsheet, [] { return std::string("."); }, &saveFiles_},
              {[](const QString&) { return QString(); },
               [](const QString&) {
                   ADD_FAILURE() << "a program was started";
                   return false;
               }},
              recentLedgers_,
              &openFiles_} {}

    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    operator const Services&() const { return services_; }
    ScriptedPrinterChooser& printers() { return printers_; }
    ScriptedSaveFileChooser& saveFiles() { return saveFiles_; }
    ScriptedOpenFileChooser& openFiles() { return openFiles_; }
    RecentLedgers& recentLedgers() { return recentLedgers_; }
    FixedClock& clock() { return clock_; }

private:
    static std::unique_ptr<SpreadsheetApplication> unscriptedSpreadsheet() {
        ADD_FAILURE() << "the spreadsheet application was started";
        throw SpreadsheetError(SpreadsheetFailure::noApplication, "");
    }

    FixedClock clock_;
    ScriptedPrinterChooser printers_;
    ScriptedSaveFileChooser saveFiles_;
    ScriptedOpenFileChooser openFiles_;
    QTemporaryDir settingsFolder_;
    RecentLedgers recentLedgers_{settingsFolder_.filePath(QStringLiteral("tallyleaf.conf"))};
    Services services_;
};

}  // namespace tallyleaf::testing
