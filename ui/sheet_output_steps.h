// The steps every one-sheet output shares: the printer dialog (or the save dialog, through
// askForSavePath in ui/save_file_chooser.h), then one office run that prints the sheet, saves the
// workbook or saves the PDF, with the wait cursor and one message when it fails.
#pragma once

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

// Makes the fill from the template folder (finding the template may fail too) and runs it.
// Tells the user why when anything fails; returns whether the sheet was printed or saved.
bool runOneSheet(const SheetOutputServices& services, MessageBoxes& messageBoxes,
                 const std::function<SheetFill(const std::string& templateDirectory)>& makeFill,
                 const SheetDestination& destination);

}  // namespace tallyleaf
