// The dates and amounts of a statement's cells in the shapes Japanese banks write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyleaf::bankimport {

// "2025/01/15", "2025/1/5", "2025-01-15", "2025.01.15", "20250115", "25/01/15" (2025),
// "R07.01.15", "H31.04.30", "令和7年1月15日", "令和元年5月1日", "平成31年4月30日",
// "昭和64年1月7日", "2025年1月15日", full-width digits and blanks around alike, as "YYYY/MM/DD";
// nullopt when it is no date, or no day of the calendar or of its era.
std::optional<std::string> readStatementDate(std::string_view cell);

// An amount in yen: "1,234", "￥1,234", "¥1,234", "\1,234", "1,234円", "１，２３４", "-500",
// "－500", "▲500", "△500", "+500", "(500)" (-500), ".0" or ".00" after it; an empty cell, or "-"
// alone, is 0. nullopt when it is no amount: letters, a fraction of a yen, beyond int64.
std::optional<std::int64_t> readStatementAmount(std::string_view cell);

// The cell as the readers compare it: full-width ASCII as ASCII, the ideographic space, the
// no-break space and the tab as a blank, the minus sign as "-", "￥" as "¥"; the rest unchanged.
std::string halfWidthCell(std::string_view cell);

}  // namespace tallyleaf::bankimport
