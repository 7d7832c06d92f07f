// A bank or card statement as read from the file its bank gives: each line's date, description
// and money, in the file's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyleaf::bankimport {

// One line of a statement.
struct StatementLine {
    std::size_t line = 0;     // where it stands in the file, from 1
    std::string date;         // "YYYY/MM/DD"
    std::string description;  // 摘要, お取引内容, 利用店名 as the file has it (UTF-8)
    std::string memo;         // a メモ column, if any
    std::int64_t paidOut = 0;  // yen out of the account: お支払金額, 出金, a card's 利用金額
    std::int64_t paidIn = 0;   // yen into it: お預り金額, 入金, a card's refund
    std::optional<std::int64_t> balance;  // 残高 after the line, where the file has one
    std::string bankRowId;  // the bank's own number of the line (取引順番号); empty when none

    bool moneyOut() const { return paidOut > 0; }
    std::int64_t amount() const { return paidOut > 0 ? paidOut : paidIn; }
    friend bool operator==(const StatementLine&, const StatementLine&) = default;
};

struct Statement {
    std::string layoutName;             // the layout that read it
    std::vector<StatementLine> lines;   // in the file's order
    bool hasBalance = false;            // the layout has a 残高 column
};

}  // namespace tallyleaf::bankimport
