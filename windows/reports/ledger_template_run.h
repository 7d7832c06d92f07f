// How the runs over every account (whole-ledger printing, the workbook export) drive the office:
// the ledger template found and the office started here, on the main thread (the office ends
// with the thread that starts it), then the work on a thread of its own while the progress
// window counts the accounts and keeps repainting.
#pragma once

#include <functional>
#include <string>

#include "spreadsheet/spreadsheet_application.h"
#include "ui/sheet_output_services.h"

namespace tallyleaf {

class ProgressWindow;

using LedgerTemplateWork =
    std::function<void(SpreadsheetApplication& application, const std::string& templatePath,
                       const ProgressReport& progress)>;

// `started` runs once the office is up, before the progress window shows `total` steps. The
// progress window is closed whatever happens. Throws SpreadsheetError.
void runOnLedgerTemplate(const SheetOutputServices& services, ProgressWindow& progress, int total,
                         const std::function<void()>& started, const LedgerTemplateWork& work);

}  // namespace tallyleaf
