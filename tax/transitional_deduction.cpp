#include "tax/transitional_deduction.h"

#include <array>

namespace tallyleaf {
namespace {

struct ShareFrom {
    int firstDay;  // yyyymmdd
    int percent;
};

// 平成28年改正法附則第52条・第53条 (80% to 2026-09-30, then 50% to 2029-09-30), as the
// 令和8年度税制改正 stretched them: 80%, 70%, 50%, 30%, then nothing. The law changes this
// table, so it is the only place that knows it.
constexpr std::array<ShareFrom, 6> kShares{{
    {0, 100},
    {20231001, 80},
    {20261001, 70},
    {20281001, 50},
    {20301001, 30},
    {20311001, 0},
}};

}  // namespace

std::optional<int> dateNumber(std::string_view dateText) {
    const auto date = parseDateText(dateText);
    if (!date) return std::nullopt;
    return dateNumber(*date);
}

int transitionalDeductionPercent(int date) {
    int percent = kShares.front().percent;
    for (const auto& share : kShares) {
        if (date >= share.firstDay) percent = share.percent;
    }
    return percent;
}

std::optional<int> transitionalDeductionPercent(std::string_view dateText) {
    const auto date = dateNumber(dateText);
    if (!date) return std::nullopt;
    return transitionalDeductionPercent(*date);
}

}  // namespace tallyleaf
