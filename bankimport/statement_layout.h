// Which column of a statement holds what. The usual shapes of Japanese banks and card companies
// are known by their header; any other is mapped once by the user and kept by its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/csv_reader.h"

namespace tallyleaf::bankimport {

enum class ColumnRole : std::uint8_t {
    none,          // not read
    date,          // 日付, 取引日, 利用日
    description,   // 摘要, お取引内容, 利用店名
    memo,          // メモ, 備考: kept beside the description; several columns are joined
    paidOut,       // お支払金額, 出金金額, 利用金額: a negative figure is money in
    paidIn,        // お預り金額, 入金金額: a negative figure is money out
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

// The built-in layouts' names, in the order they are tried: "銀行明細", "銀行明細（入出金額）",
// "カード明細".
std::vector<std::string> builtInLayoutNames();

// A header cell as layouts compare it: blanks removed, full-width ASCII (parentheses among it)
// as ASCII.
std::string foldHeaderCell(std::string_view cell);

// Whether columns with these roles read a statement: a date, a description and at least one
// money column (paid out, paid in or a signed amount).
bool readsStatement(const std::vector<ColumnRole>& columns);

// The layout whose header this record is: the user's layouts first, field by field after
// folding, then the built-in ones, by their names for each role. The result has the record's
// fields as its header and one role for each of them; where a role other than the description
// or the memo falls to several columns, the first holds it. nullopt when none recognises it.
std::optional<StatementLayout> recognizeLayout(const CsvRecord& header,
                                               const std::vector<StatementLayout>& userLayouts);

// As recognizeLayout, with only the layout of that name (a user's before a built-in one).
std::optional<StatementLayout> recognizeNamedLayout(const CsvRecord& header,
                                                    const std::vector<StatementLayout>& userLayouts,
                                                    std::string_view name);

// Whether a user's or a built-in layout has this name (compared folded, so "銀行明細(入出金額)"
// names "銀行明細（入出金額）").
bool isLayoutName(const std::vector<StatementLayout>& userLayouts, std::string_view name);

}  // namespace tallyleaf::bankimport
