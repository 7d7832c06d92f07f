// Which column of a statement holds what. The usual shapes of Japanese banks and card companies
// are known by their header; any other is mapped once by the user and kept by its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tallyleaf::bankimport {

enum class ColumnRole : std::uint8_t {
    none,          // not read
    date,          // 日付, 取引日, 利用日
    description,   // 摘要, お取引内容, 利用店名
    memo,          // メモ: joined to the description where it says more
    paidOut,       // お支払金額, 出金金額, 利用金額: a negative figure is money in
    paidIn,        // お預り金額, 入金金額
    signedAmount,  // one column for both: positive in, negative out
    balance,       // 残高, 差引残高
    rowId,         // the bank's number of the line: 取引順番号
};

struct StatementLayout {
    std::string name;
    // The header line's fields, by which the layout is recognised; a built-in layout has
    // synonyms instead and leaves this empty.
    std::vector<std::string> header;
    std::vector<ColumnRole> columns;  // each column's role, by position in the header

    friend bool operator==(const StatementLayout&, const StatementLayout&) = default;
};

}  // namespace tallyleaf::bankimport
