// The workbooks tallyleaf-report saves instead of CSV: journal, pl, bs, tb and ledger with --xls
// fill their report's template, and the workbook command writes every account's ledger. With
// --pdf (or the workbook command's OUT.pdf) the same filled template is saved as a PDF of its
// pages.
#pragma once

#include "cli/command_line.h"
#include "cli/reports.h"
#include "ledger/ledger_document.h"
#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf::cli {

// Saves the workbook of `command` (its xlsPath or pdfPath is set) with the template from its
// template directory, or from the working directory. Returns what to print when the report cannot
// be made or the spreadsheet fails. A report that fails or a missing template starts no office.
ReportFailure saveWorkbook(const LedgerDocument& document, const Command& command,
                           const SpreadsheetStarter& startSpreadsheet);

}  // namespace tallyleaf::cli
