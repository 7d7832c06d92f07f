/*
 * Gives a block of report rows the amount format and a hairline box on every cell from column A,
 * once the values are written.
 */
#include "reports/sheet_table.h"

#include <string>

#include "spreadsheet/sheet_cells.h"

namespace tallyleaf {

void finishTableRows(SpreadsheetApplication& application, int sheet, int firstRow, int rows,
                     int firstAmountColumn, int lastColumn) {
    // With rows 0, lastRow would be firstRow - 1 (for example 6 and 0 give 5), an inverted range.
    if (rows <= 0) return;
    const int lastRow = firstRow + rows - 1;
    application.setNumberFormat(sheet,
                                CellRange::rows(firstRow, lastRow, firstAmountColumn, lastColumn),
                                std::string(kAmountNumberFormat));
    application.setBorders(sheet, CellRange::rows(firstRow, lastRow, 1, lastColumn),
                           BorderEdges::all, {BorderStyle::continuous, BorderWeight::hairline});
}

}  // namespace tallyleaf
