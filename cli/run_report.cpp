#include "cli/run_report.h"

#include <sstream>
#include <variant>

#include "cli/append_rows.h"
#include "cli/import_statement.h"
#include "cli/cli_messages.h"
#include "cli/command_line.h"
#include "cli/journal_export.h"
#include "cli/next_year_ledger.h"
#include "cli/reports.h"
#include "cli/search_report.h"
#include "cli/usage_text.h"
#include "cli/workbook_outputs.h"
#include "ledger/change_history.h"
#include "ledger/change_history_text.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_messages.h"
#include "ledger/raw_bytes.h"

namespace tallyleaf::cli {
namespace {

ReportFailure writeReport(const LedgerDocument& document, const Command& command,
                          const CalendarDate& today, std::ostream& out, std::ostream& err) {
    if (const auto report = catalogueReportOf(command.kind)) {
        return writeCatalogueReport(document, command, *report, out, err);
    }
    switch (command.kind) {
        case CommandKind::balance:
            return writeBalanceReport(document, command, out);
        case CommandKind::accounts:
            writeAccountsReport(document, out);
            return std::nullopt;
        case CommandKind::exportJournal:
            return writeJournalExport(document, today, out);
        default:
            break;  // help, next-year, history and append are answered before a report is written
    }
    return std::nullopt;
}

// Success only once every byte has gone out: a full disk is reported, never passed over.
int finishOutput(std::ostream& out, std::ostream& err) {
    if (out.flush()) return kExitSuccess;
    err << messages::kOutputNotWritten << '\n';
    return kExitFailure;
}

}  // namespace

int runReport(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const CalendarDate& today, const SpreadsheetStarter& startSpreadsheet) {
    const auto parsed = parseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "tallyleaf-report: " << usage->notice.text << '\n' << usageText();
        return kExitUsage;
    }
    const auto& command = std::get<Command>(parsed);
    if (command.kind == CommandKind::help) {
        out << helpText();
        return finishOutput(out, err);
    }

    // The dialogs check their date boxes before they run anything; so does the tool, before it
    // reads the file.
    for (const std::string& date : dateArguments(command)) {
        if (!isDateText(date)) {
            err << messages::kNotADate << '\n';
            return kExitFailure;
        }
    }

    if (command.kind == CommandKind::search) {
        if (const auto refusal = searchRefusal(command)) {
            err << refusal->text << '\n';
            return kExitFailure;
        }
    }

    // The change history is read even when the ledger beside it no longer opens: that is when it
    // is wanted most. Damage is a warning; the intact records still go out. A history that is
    // there but cannot be read is no empty one.
    if (command.kind == CommandKind::history) {
        const std::string historyPath = historyPathFor(command.file);
        if (const auto history = readChangeHistory(historyPath)) {
            if (const std::string problem = historyProblemText(historyPath, *history);
                !problem.empty()) {
                err << problem << '\n';
            }
            if (history->unreadable != 0 || !history->otherLedger.empty()) return kExitFailure;
            out << historyCsv(history->entries);
            return finishOutput(out, err);
        }
    }

    // The ledger is opened under its lock by the session that books the rows.
    if (command.kind == CommandKind::append) {
        if (const ReportFailure failure = appendRows(command, err)) {
            err << failure->text << '\n';
            return kExitFailure;
        }
        return finishOutput(out, err);
    }

    if (command.kind == CommandKind::importStatement) {
        std::ostringstream report;
        const ImportOutcome outcome = importStatement(command, report, err);
        if (outcome.failure) {
            err << outcome.failure->text << '\n';
            return kExitFailure;
        }
        out << report.view();
        const int written = finishOutput(out, err);
        return written == kExitSuccess && outcome.stoppedByBreaks ? kExitBalanceBreaks : written;
    }

    LedgerDocument document;
    if (const OpenStatus status = openLedgerFile(document, command.file);
        status != OpenStatus::opened) {
        err << noticeFor(status).text << '\n';
        return kExitFailure;
    }
    // A warning, as the window gives after opening: the report still runs on what was read.
    if (const auto rawBytes = rawBytesNotice(document)) err << rawBytes->text << '\n';

    // Buffered, so that a report that fails halfway prints nothing on stdout.
    std::ostringstream report;
    const ReportFailure failure = command.kind == CommandKind::nextYear
                                      ? writeNextYearLedger(document, command)
                                  : command.xlsPath.empty() && command.pdfPath.empty()
                                      ? writeReport(document, command, today, report, err)
                                      : saveWorkbook(document, command, startSpreadsheet);
    if (failure) {
        err << failure->text << '\n';
        return kExitFailure;
    }
    out << report.view();
    return finishOutput(out, err);
}

}  // namespace tallyleaf::cli
