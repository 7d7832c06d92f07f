/*
 * Walks a statement's lines oldest first and carries a running balance from the last stated 残高
 * through each line's money in and out. Wherever the next stated 残高 differs from that balance, it
 * records a break. The message then turns a break's difference into yen text.
 */
#include "bankimport/balance_proof.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bankimport/import_messages.h"
#include "ledger/conversions.h"
#include "ledger/currency_value.h"

namespace tallyleaf::bankimport {

std::vector<BalanceBreak> balanceBreaks(const Statement& statement) {
    std::vector<BalanceBreak> breaks;
    const auto& lines = statement.lines;
    // A statement without balances, or with fewer than two lines, has nothing to compare.
    if (!statement.hasBalance || lines.size() < 2) return breaks;
    // Dates are "YYYY/MM/DD", so they compare as text.
    const bool newestFirst = lines.front().date > lines.back().date;
    const std::size_t count = lines.size();
    const auto lineAt = [&](std::size_t step) -> const StatementLine& {
        return lines[newestFirst ? count - 1 - step : step];
    };
    // The 残高 the next line starts from, once known; a line without one carries its money on.
    bool known = false;
    std::int64_t running = 0;
    for (std::size_t step = 0; step < count; ++step) {
        const StatementLine& line = lineAt(step);
        // Figures too large to add prove nothing either way.
        if (known && (__builtin_add_overflow(running, line.paidIn, &running) ||
                      __builtin_sub_overflow(running, line.paidOut, &running))) {
            known = false;
        }
        if (!line.balance) continue;
        std::int64_t difference = 0;
        if (known && running != *line.balance &&
            !__builtin_sub_overflow(*line.balance, running, &difference)) {
            // step is at least 1 here, because known is still false at step 0. The line before may
            // have no 残高 of its own.
            const StatementLine& before = lineAt(step - 1);
            // Example: a 残高 of 10,000, then a line paying out 2,000 that states a 残高 of 5,000.
            // running becomes 8,000, so the difference is -3,000.
            breaks.push_back(
                {std::min(before.line, line.line), std::max(before.line, line.line), difference});
        }
        known = true;
        running = *line.balance;
    }
    if (newestFirst) std::reverse(breaks.begin(), breaks.end());
    return breaks;
}

std::string breakMessage(const BalanceBreak& gap) {
    // Only the size of the miss is shown; when fromUnits gives nothing, the plain digits are used
    // instead.
    const std::int64_t yen = gap.difference < 0 ? -gap.difference : gap.difference;
    const auto value = CurrencyValue::fromUnits(yen);
    return messages::balanceBreak(gap.lineBefore, gap.lineAfter,
                                  value ? formatAmount(*value) : std::to_string(yen));
}

}  // namespace tallyleaf::bankimport
