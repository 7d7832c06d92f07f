// A statement proves itself: each line's 残高 is the one before less what went out plus what
// came in. A break means a line missing from the download, or one doubled in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bankimport/statement.h"

namespace tallyleaf::bankimport {

struct BalanceBreak {
    std::size_t lineBefore = 0;  // the file's lines on either side of the break
    std::size_t lineAfter = 0;
    std::int64_t difference = 0;  // yen by which the later 残高 misses

    friend bool operator==(const BalanceBreak&, const BalanceBreak&) = default;
};

// Every break, in the file's order. A statement listed newest first is checked from its end.
std::vector<BalanceBreak> balanceBreaks(const Statement& statement);

// "行 41 と 行 42 の間で残高が 3,300 円合いません"
std::string breakMessage(const BalanceBreak& gap);

}  // namespace tallyleaf::bankimport
