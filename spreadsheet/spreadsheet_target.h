// Which spreadsheet a window is about to save or print, and how.
#pragma once

#include <cstdint>

namespace tallyleaf {

enum class SpreadsheetTarget : std::uint8_t {
    incomeStatement = 0,
    balanceSheet = 1,
    accountLedger = 2,
    ledgerWorkbook = 3,
    trialBalance = 4,
    consumptionTax = 5,
};

// savePdf: the printed pages as a PDF, to a file named in the PDF's save dialog.
enum class SheetOutputMode { printSheet = 0, chooseFile = 1, saveFile = 2, savePdf = 3 };

}  // namespace tallyleaf
