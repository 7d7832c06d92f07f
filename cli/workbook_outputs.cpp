#include "cli/workbook_outputs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "generalledger/ledger_sheet.h"
#include "spreadsheet/journal_sheet.h"
#include "spreadsheet/ledger_workbook.h"
#include "spreadsheet/sheet_output_run.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/template_files.h"
#include "statements/statement_sheets.h"
#include "statements/trial_balance_sheet.h"

namespace tallyleaf::cli {
namespace {

// A report's workbook once its content is known, saved as .xls or as a PDF of its pages. Throws
// SpreadsheetError.
using WorkbookWrite =
    std::function<void(const SpreadsheetStarter& start, const std::string& templateDirectory,
                       const std::string& target, bool pdf)>;

// For the outputs that fill one sheet of their template.
WorkbookWrite sheetOutput(std::function<SheetFill(const std::string& templateDirectory)> fill) {
    return [fill = std::move(fill)](const SpreadsheetStarter& start, const std::string& directory,
                                    const std::string& target, bool pdf) {
        const SheetDestination destination =
            pdf ? SheetDestination{ExportPdfTo{target}} : SheetDestination{SaveTo{target}};
        runSheetOutput(start, fill(directory), destination);
    };
}

WorkbookWrite ledgerWorkbookOutput(std::vector<LedgerSheetContent> accounts,
                                   std::string companyName) {
    return [accounts = std::move(accounts), companyName = std::move(companyName)](
               const SpreadsheetStarter& start, const std::string& directory,
               const std::string& target, bool pdf) {
        // Looked for first, so that a missing template starts no office.
        const std::string templatePath = findTemplate(directory, kLedgerTemplate);
        const std::unique_ptr<SpreadsheetApplication> application = start();
        writeLedgerWorkbook(*application, templatePath, accounts, companyName, target, {},
                            pdf ? LedgerWorkbookFile::pdf : LedgerWorkbookFile::xls);
    };
}

std::variant<WorkbookWrite, Notice> workbookFor(const LedgerDocument& document,
                                                const Command& command) {
    const std::string& company = document.company.companyName;
    switch (command.kind) {
        case CommandKind::journal:
            return sheetOutput([&document](const std::string& directory) {
                return journalSheetFill(document, directory);
            });
        case CommandKind::pl: {
            auto result = incomeStatementFor(document, command);
            if (auto* failure = std::get_if<Notice>(&result)) return std::move(*failure);
            return sheetOutput([statement = std::get<IncomeStatement>(std::move(result)),
                                company](const std::string& directory) {
                return incomeStatementSheetFill(statement, company, directory);
            });
        }
        case CommandKind::bs: {
            auto result = balanceSheetFor(document, command);
            if (auto* failure = std::get_if<Notice>(&result)) return std::move(*failure);
            return sheetOutput([sheet = std::get<BalanceSheet>(std::move(result)),
                                company](const std::string& directory) {
                return balanceSheetSheetFill(sheet, company, directory);
            });
        }
        case CommandKind::tb: {
            auto result = trialBalanceFor(document, command);
            if (auto* failure = std::get_if<Notice>(&result)) return std::move(*failure);
            return sheetOutput([balance = std::get<TrialBalance>(std::move(result)),
                                company](const std::string& directory) {
                return trialBalanceSheetFill(balance, company, directory);
            });
        }
        case CommandKind::ledger: {
            auto result = accountLedgerLines(document, command);
            if (auto* failure = std::get_if<Notice>(&result)) return std::move(*failure);
            LedgerSheetContent content = ledgerSheetContent(
                document, command.account, std::get<std::vector<LedgerLine>>(std::move(result)));
            return sheetOutput([content = std::move(content)](const std::string& directory) {
                return ledgerSheetFill(content, directory);
            });
        }
        case CommandKind::workbook: {
            auto plan = planLedgerWorkbook(document, command.period, command.carryForward);
            if (auto* failure = std::get_if<Notice>(&plan)) return std::move(*failure);
            return ledgerWorkbookOutput(std::get<std::vector<LedgerSheetContent>>(std::move(plan)),
                                        company);
        }
        case CommandKind::help:
        case CommandKind::balance:
        case CommandKind::accounts:
        case CommandKind::exportJournal:
        case CommandKind::nextYear:
        case CommandKind::search:
        case CommandKind::history:
            break;  // the command line gives them no workbook
    }
    return Notice{"no workbook for this command", NoticeIcon::error};
}

// Without an office to start, a run fails as it does where LibreOffice is not installed.
SpreadsheetStarter orNoApplication(const SpreadsheetStarter& start) {
    if (start) return start;
    return []() -> std::unique_ptr<SpreadsheetApplication> {
        throw SpreadsheetError(SpreadsheetFailure::noApplication, "");
    };
}

}  // namespace

ReportFailure saveWorkbook(const LedgerDocument& document, const Command& command,
                           const SpreadsheetStarter& startSpreadsheet) {
    auto workbook = workbookFor(document, command);
    if (auto* failure = std::get_if<Notice>(&workbook)) return std::move(*failure);
    const std::string directory =
        command.templateDirectory.empty() ? currentWorkingDirectory() : command.templateDirectory;
    // The office resolves names in a working directory of its own.
    const bool pdf = !command.pdfPath.empty();
    std::error_code ignored;
    const std::string target =
        std::filesystem::absolute(pdf ? command.pdfPath : command.xlsPath, ignored).string();
    try {
        std::get<WorkbookWrite>(workbook)(orNoApplication(startSpreadsheet), directory, target,
                                          pdf);
    } catch (const SpreadsheetError& error) {
        return noticeFor(error);
    }
    return std::nullopt;
}

}  // namespace tallyleaf::cli
