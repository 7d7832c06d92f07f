/*
 * saveWorkbook finds the command's catalogued report, computes it, and passes it to writeWorkbook.
 * That takes one of two paths: an entry's own writeWorkbook drives a started application against
 * the found template, otherwise the entry's fill output goes to runSheetOutput with a save or
 * PDF-export destination. Any SpreadsheetError thrown along either path becomes a Notice through
 * noticeFor.
 */
#include "cli/workbook_outputs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "spreadsheet/sheet_output_run.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf::cli {
namespace {

// Without an office to start, a run fails as it does where LibreOffice is not installed.
SpreadsheetStarter orNoApplication(const SpreadsheetStarter& start) {
    if (start) return start;
    // The returned starter throws only when called, so its failure reaches saveWorkbook's catch
    // like any other start failure.
    return []() -> std::unique_ptr<SpreadsheetApplication> {
        throw SpreadsheetError(SpreadsheetFailure::noApplication, "");
    };
}

// Throws SpreadsheetError.
void writeWorkbook(const ReportEntry& entry, const ComputedReport& report,
                   const LedgerDocument& document, const SpreadsheetStarter& start,
                   const std::string& directory, const std::string& target, bool pdf) {
    // When an entry sets both writeWorkbook and fill, writeWorkbook wins. The application lives
    // only for this call and is released when the unique_ptr leaves scope.
    if (entry.writeWorkbook != nullptr) {
        // Looked for first, so that a missing template starts no office.
        const std::string templatePath = findTemplate(directory, entry.templateName);
        const std::unique_ptr<SpreadsheetApplication> application = start();
        entry.writeWorkbook(*application, templatePath, report, document, target, {}, pdf);
        return;
    }
    // pdf picks the alternative: ExportPdfTo for a PDF path, SaveTo for an xls path.
    const SheetDestination destination =
        pdf ? SheetDestination{ExportPdfTo{target}} : SheetDestination{SaveTo{target}};
    // fill runs before runSheetOutput is entered, and it gets the template directory, not a found
    // template path.
    runSheetOutput(start, entry.fill(report, document, directory), destination);
}

}  // namespace

ReportFailure saveWorkbook(const LedgerDocument& document, const Command& command,
                           const SpreadsheetStarter& startSpreadsheet) {
    const std::optional<ReportKind> kind = catalogueReportOf(command.kind);
    // Refused before the report is computed.
    if (!kind ||
        (reportEntry(*kind).fill == nullptr && reportEntry(*kind).writeWorkbook == nullptr)) {
        return Notice{"no workbook for this command", NoticeIcon::error};
    }
    auto report = computeReport(document, command, *kind);
    // A report failure returns its Notice before any office is started.
    if (auto* failure = std::get_if<Notice>(&report)) return std::move(*failure);
    const std::string directory =
        command.templateDirectory.empty() ? currentWorkingDirectory() : command.templateDirectory;
    // The office resolves names in a working directory of its own.
    const bool pdf = !command.pdfPath.empty();
    std::error_code ignored;
    const std::string target =
        std::filesystem::absolute(pdf ? command.pdfPath : command.xlsPath, ignored).string();
    try {
        writeWorkbook(reportEntry(*kind), std::get<ComputedReport>(report), document,
                      orNoApplication(startSpreadsheet), directory, target, pdf);
    } catch (const SpreadsheetError& error) {
        return noticeFor(error);
    }
    return std::nullopt;
}

}  // namespace tallyleaf::cli
