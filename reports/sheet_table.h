// What every table-shaped report sheet does once its rows are written.
#pragma once

#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf {

// Formats columns `firstAmountColumn` to `lastColumn` of the `rows` rows from `firstRow` as
// "#,##0" and boxes each of their cells from column A with hairlines. Nothing when `rows` is 0.
void finishTableRows(SpreadsheetApplication& application, int sheet, int firstRow, int rows,
                     int firstAmountColumn, int lastColumn);

}  // namespace tallyleaf
