// How much of the tax on a purchase from a supplier without a 登録番号 may still be deducted
// (the 経過措置 of the invoice system), by the date of the purchase.
#pragma once

#include <optional>
#include <string_view>

#include "ledger/conversions.h"

namespace tallyleaf {

// A date as one number, yyyymmdd: 2025-05-01 is 20250501.
constexpr int dateNumber(const CalendarDate& date) {
    return date.year * 10000 + date.month * 100 + date.day;
}
// nullopt for a text that is no date (see parseDateText).
std::optional<int> dateNumber(std::string_view dateText);

// The deductible share in percent: 100 before the invoice system, then 80, 70, 50, 30 and 0.
int transitionalDeductionPercent(int date);
// nullopt for a text that is no date.
std::optional<int> transitionalDeductionPercent(std::string_view dateText);

}  // namespace tallyleaf
