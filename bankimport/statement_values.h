// The dates and amounts of a statement's cells in the shapes Japanese banks write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyleaf::bankimport {

// "2025/01/15", "2025-01-15", "20250115", "R07.01.15", "令和7年1月15日", "2025年1月15日", full-width
// digits alike, as "YYYY/MM/DD"; nullopt when it is no date.
std::optional<std::string> readStatementDate(std::string_view cell);

// An amount in yen: "1,234", "￥1,234", "1,234円", "－500", "△500", full-width digits; an empty
// cell is 0. nullopt when it is no amount.
std::optional<std::int64_t> readStatementAmount(std::string_view cell);

}  // namespace tallyleaf::bankimport
