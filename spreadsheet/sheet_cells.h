// How ledger texts become cells: amounts and calendar days as numbers, so that sums work in
// the spreadsheet, and every other text exactly as the program holds it.
#pragma once

#include <optional>
#include <string_view>

#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf {

// The number format of amount cells; it shows the number as the program writes amounts.
inline constexpr std::string_view kAmountNumberFormat = "#,##0";

// A whole-yen amount text becomes its number; any other text (empty, damaged, or with a
// fraction that "#,##0" would hide) stays the text unchanged.
CellValue amountCell(std::string_view amountText);

struct MonthDayCells {
    CellValue month;
    CellValue day;
};
// The month and day of a date text as numbers; nullopt when the text is not a date.
std::optional<MonthDayCells> monthDayCells(std::string_view dateText);

}  // namespace tallyleaf
