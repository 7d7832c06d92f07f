/*
 * Turns ledger texts into cell values: a whole amount becomes a number, and a date becomes
 * separate month and day numbers; an unparseable amount stays text and an unparseable date yields
 * nothing.
 */
#include "spreadsheet/sheet_cells.h"

#include <string>

#include "ledger/conversions.h"

namespace tallyleaf {

CellValue amountCell(std::string_view amountText) {
    ParsedAmount amount = parseAmount(amountText);
    // An amount with a fraction of a unit stays text, since the whole-number format would hide the
    // fraction.
    if (!amount.ok() || amount.value.ticks() % CurrencyValue::kTicksPerUnit != 0) {
        return std::string(amountText);
    }
    // Every whole amount CurrencyValue holds is below 2^53, so the double is exact.
    return static_cast<double>(amount.value.ticks() / CurrencyValue::kTicksPerUnit);
}

std::optional<MonthDayCells> monthDayCells(std::string_view dateText) {
    std::optional<CalendarDate> date = parseDateText(dateText);
    if (!date) {
        return std::nullopt;
    }
    return MonthDayCells{static_cast<double>(date->month), static_cast<double>(date->day)};
}

}  // namespace tallyleaf
