// Reads a statement file as banks and card companies give it: code page 932 or UTF-8 (with or
// without a byte order mark), a few lines about the account before the header, dates and amounts
// in their many Japanese shapes.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "bankimport/statement.h"
#include "bankimport/statement_layout.h"
#include "ledger/csv_reader.h"
#include "ledger/notice.h"

namespace tallyleaf::bankimport {

// How many records from the file's start the header is looked for among.
inline constexpr std::size_t kHeaderSearchRecords = 30;

// No header that a known layout recognises: the file's first records, for the user to say which
// line is the header and which column holds what.
struct UnknownLayout {
    std::vector<CsvRecord> leadingRecords;
};

// The statement, a layout to be mapped, or a refusal that names the line and the reason (nothing
// of the file is then taken).
using StatementReading = std::variant<Statement, UnknownLayout, Notice>;

// The user's layouts are tried before the built-in ones. A layout named (a user's or a built-in
// one) is the only one tried; a name that is none of them is refused, and so is a file where
// that layout finds no header.
//
// After the header: blank records are skipped, and so are summary lines (no date, and 合計, 計,
// 繰越 or no money) and a 繰越 line without money even where it has a date. Every other row must
// read whole: a date, money in one direction only (a paid-out column's negative figure is money
// in, a paid-in column's money out), a balance where the layout has that column.
StatementReading readStatement(std::string_view bytes,
                               const std::vector<StatementLayout>& userLayouts,
                               std::string_view layoutName = {});

}  // namespace tallyleaf::bankimport
