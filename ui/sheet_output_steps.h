// The steps every one-sheet output shares: the printer dialog or the PDF's save dialog, then one
// office run that prints the sheet, saves the workbook or saves the PDF, with the wait cursor and
// one message when it fails.
#pragma once

#include <QString>
#include <functional>

#include <optional>
#include <string>

#include "spreadsheet/sheet_output_run.h"
#include "ui/sheet_output_services.h"

class QWidget;

namespace tallyleaf {

class MessageBoxes;

// The printer queue the user picks, or nothing when the dialog is cancelled.
std::optional<std::string> askForPrinter(const SheetOutputServices& services, QWidget* parent);

// Where the PDF goes: the save dialog, starting in the ledger file's folder (`ledgerPath`, the
// working directory without one) at `suggestedName`, ".pdf" added to a name without it, then the
// replace question when a file of that name is there. Nothing when the user cancels either.
std::optional<std::string> askForPdfPath(const SheetOutputServices& services,
                                         MessageBoxes& messageBoxes, QWidget* parent,
                                         const std::string& ledgerPath,
                                         const QString& suggestedName);

// Makes the fill from the template folder (finding the template may fail too) and runs it.
// Tells the user why when anything fails; returns whether the sheet was printed or saved.
bool runOneSheet(const SheetOutputServices& services, MessageBoxes& messageBoxes,
                 const std::function<SheetFill(const std::string& templateDirectory)>& makeFill,
                 const SheetDestination& destination);

}  // namespace tallyleaf
