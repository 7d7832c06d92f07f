/*
 * Finds the ledger template and starts the office under a busy cursor on the calling thread, then
 * calls `started`, opens the progress window and hands `work` to runInBackground, with each count
 * it reports forwarded to the progress window.
 */
#include "windows/reports/ledger_template_run.h"

#include <memory>

#include "spreadsheet/template_files.h"
#include "ui/background_run.h"
#include "ui/busy_cursor.h"
#include "windows/reports/progress_window.h"

namespace tallyleaf {

void runOnLedgerTemplate(const SheetOutputServices& services, ProgressWindow& progress, int total,
                         const std::function<void()>& started, const LedgerTemplateWork& work) {
    std::unique_ptr<SpreadsheetApplication> application;
    std::string templatePath;
    {
        // The cursor is busy only for the template lookup and the office start; the scope ends
        // before `started` and the progress window.
        BusyCursor busy;
        templatePath = findTemplate(services.templateDirectory(), kLedgerTemplate);
        application = services.startSpreadsheet();
    }
    if (started) started();
    progress.start(total);
    try {
        runInBackground([&] {
            work(*application, templatePath, [&progress](int done) { progress.reportDone(done); });
        });
    } catch (...) {
        progress.finish();
        throw;
    }
    progress.finish();
}

}  // namespace tallyleaf
