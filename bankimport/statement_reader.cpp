/*
 * Turns a statement file's bytes into one of three results: a Statement, the leading records for
 * the user to map, or a single refusal. readStatement first screens the layout name and the bytes.
 * It then splits the text into CSV records and looks for a header among the first
 * kHeaderSearchRecords of them, stopping at the first record a layout recognises. A RowReader
 * built on that layout reads each later record into a StatementLine. It skips blank rows and
 * summary rows, and any other row that does not read whole becomes a Notice that ends the whole
 * reading.
 */
#include "bankimport/statement_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "bankimport/import_messages.h"
#include "bankimport/statement_values.h"

namespace tallyleaf::bankimport {
namespace {

Notice statementRefusal(std::string text) { return Notice{std::move(text), NoticeIcon::error}; }

std::string_view withoutBlanksAround(std::string_view cell) {
    static constexpr std::string_view kBlanks[] = {" ", "\t", "\u3000", "\u00A0"};
    for (bool cut = true; cut && !cell.empty();) {
        cut = false;
        for (const std::string_view blank : kBlanks) {
            if (cell.starts_with(blank)) {
                cell.remove_prefix(blank.size());
                cut = true;
            }
            if (cell.ends_with(blank)) {
                cell.remove_suffix(blank.size());
                cut = true;
            }
        }
    }
    return cell;
}

bool isBlankCell(std::string_view cell) { return withoutBlanksAround(cell).empty(); }

// Some banks write "-" in the column a line leaves empty.
bool holdsNoFigure(std::string_view cell) {
    // Folding first lets a full-width "－" or the minus sign U+2212 count as "-" as well.
    const std::string folded = halfWidthCell(withoutBlanksAround(cell));
    return folded.empty() || folded == "-";
}

bool isMoneyRole(ColumnRole role) {
    return role == ColumnRole::paidOut || role == ColumnRole::paidIn ||
           role == ColumnRole::signedAmount;
}

// Reads the rows after the header by a layout's columns.
class RowReader {
public:
    // Records the first column that holds each role, and sets cellsNeeded_ to one past the last
    // column with any role; a layout whose roles end at column 5 needs 6 cells.
    explicit RowReader(const StatementLayout& layout) : layout_(layout) {
        for (std::size_t column = 0; column < layout.columns.size(); ++column) {
            if (layout.columns[column] == ColumnRole::none) continue;
            cellsNeeded_ = column + 1;
            if (!firstOf_[static_cast<std::size_t>(layout.columns[column])]) {
                firstOf_[static_cast<std::size_t>(layout.columns[column])] = column;
            }
        }
    }

    bool hasBalance() const { return columnOf(ColumnRole::balance).has_value(); }

    // The line, nothing for a row that is no line of the statement, or the refusal.
    std::variant<std::optional<StatementLine>, Notice> read(const CsvRecord& record) const {
        const std::size_t line = record.line;
        // A row of nothing but blanks is no line, and so is a record with no fields.
        if (std::ranges::all_of(record.fields, isBlankCell)) return std::nullopt;

        // Dereferenced unchecked, so the layout must give some column the date role.
        const std::size_t dateColumn = *columnOf(ColumnRole::date);
        const std::string_view dateCell = withoutBlanksAround(cellOf(record, dateColumn));
        // The date is looked at before the cell count, and through cellOf, so a short summary row
        // without a date is skipped rather than refused.
        if (dateCell.empty()) {
            // A dateless row counts as a summary when it mentions 計 (which 合計 contains) or 繰越, or
            // when no money column holds money; otherwise it is a line missing its date.
            if (mentions(record, "計") || mentions(record, "繰越") || !holdsMoney(record)) {
                return std::nullopt;
            }
            return statementRefusal(
                messages::cellMissing(line, columnName(dateColumn, messages::kColumnDate)));
        }
        // From here on, every column that has a role indexes record.fields within bounds.
        if (record.fields.size() < cellsNeeded_) {
            return statementRefusal(
                messages::tooFewCells(line, cellsNeeded_, record.fields.size()));
        }

        StatementLine result;
        result.line = line;
        const auto date = readStatementDate(dateCell);
        if (!date) {
            return statementRefusal(messages::cellUnreadable(
                line, columnName(dateColumn, messages::kColumnDate), dateCell));
        }
        result.date = *date;

        std::size_t columnsWithMoney = 0;
        for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
            const ColumnRole role = layout_.columns[column];
            if (!isMoneyRole(role)) continue;
            const std::string_view cell = withoutBlanksAround(record.fields[column]);
            const auto amount = readStatementAmount(cell);
            if (!amount) {
                return statementRefusal(messages::cellUnreadable(
                    line, columnName(column, messages::kColumnAmount), cell));
            }
            // Empty cells and "-" read as 0, so they leave the line's direction to the other money
            // columns.
            if (*amount == 0) continue;
            ++columnsWithMoney;
            // In a paid-out column a positive figure is money out; in a paid-in or signed column
            // it is money in; a negative figure goes the other way. So "-500" in a paid-out column
            // sets paidIn to 500, and "-500" in a signed column sets paidOut to 500.
            const bool positiveIsOut = role == ColumnRole::paidOut;
            if ((*amount > 0) == positiveIsOut) {
                result.paidOut = std::abs(*amount);
            } else {
                result.paidIn = std::abs(*amount);
            }
        }
        // Two money columns with figures are refused even when both point the same way.
        if (columnsWithMoney > 1) return statementRefusal(messages::bothDirections(line));
        if (columnsWithMoney == 0) {
            // A carried-forward line with a date but no money is skipped; any other line without
            // money is refused.
            if (mentions(record, "繰越")) return std::nullopt;
            return statementRefusal(messages::noMoney(line));
        }

        if (const auto column = columnOf(ColumnRole::balance)) {
            const std::string_view cell = withoutBlanksAround(record.fields[*column]);
            // Checked before reading because readStatementAmount reads an empty cell or "-" as 0,
            // which would pass for a zero balance.
            if (holdsNoFigure(cell)) {
                return statementRefusal(
                    messages::cellMissing(line, columnName(*column, messages::kColumnBalance)));
            }
            result.balance = readStatementAmount(cell);
            if (!result.balance) {
                return statementRefusal(messages::cellUnreadable(
                    line, columnName(*column, messages::kColumnBalance), cell));
            }
        }
        // Every description column and every memo column is joined, while the other roles use only
        // their first column.
        result.description = joinedCells(record, ColumnRole::description);
        result.memo = joinedCells(record, ColumnRole::memo);
        if (const auto column = columnOf(ColumnRole::rowId)) {
            result.bankRowId = std::string(withoutBlanksAround(record.fields[*column]));
        }
        return result;
    }

private:
    // rowId is the last enumerator, so the array has a slot for every role.
    static constexpr std::size_t kRoles = static_cast<std::size_t>(ColumnRole::rowId) + 1;

    std::optional<std::size_t> columnOf(ColumnRole role) const {
        return firstOf_[static_cast<std::size_t>(role)];
    }

    static std::string_view cellOf(const CsvRecord& record, std::size_t column) {
        return column < record.fields.size() ? std::string_view(record.fields[column])
                                             : std::string_view();
    }

    // Names a column in messages by its header text, or by the given label when the header is too
    // short or that cell is blank.
    std::string columnName(std::size_t column, const char* otherwise) const {
        const std::string_view name =
            column < layout_.header.size() ? withoutBlanksAround(layout_.header[column]) : "";
        return name.empty() ? std::string(otherwise) : std::string(name);
    }

    // Searches the raw fields without folding, so only the words as written match.
    static bool mentions(const CsvRecord& record, std::string_view word) {
        return std::ranges::any_of(record.fields, [&](const std::string& field) {
            return field.find(word) != std::string::npos;
        });
    }

    // Whether a money column holds anything but blanks or a zero; what does not read counts.
    bool holdsMoney(const CsvRecord& record) const {
        for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
            if (!isMoneyRole(layout_.columns[column])) continue;
            // cellOf lets this run before the cell count is checked; a missing cell reads as 0.
            const auto amount = readStatementAmount(cellOf(record, column));
            if (!amount || *amount != 0) return true;
        }
        return false;
    }

    std::string joinedCells(const CsvRecord& record, ColumnRole role) const {
        std::string joined;
        for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
            if (layout_.columns[column] != role) continue;
            // Blank cells are dropped, so cells "A", "", "B" give "A B" with no doubled space.
            const std::string_view cell = withoutBlanksAround(record.fields[column]);
            if (cell.empty()) continue;
            if (!joined.empty()) joined += ' ';
            joined += cell;
        }
        return joined;
    }

    const StatementLayout& layout_;
    std::size_t cellsNeeded_ = 0;
    // Empty for any role the layout gives to no column.
    std::optional<std::size_t> firstOf_[kRoles];
};

// Only the two UTF-16 byte order marks are looked at; text without a mark is left to the NUL check
// below.
bool startsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

StatementReading readStatement(std::string_view bytes,
                               const std::vector<StatementLayout>& userLayouts,
                               std::string_view layoutName) {
    const bool named = !layoutName.empty();
    // The name is checked before the bytes, so a wrong name is reported even for a file that would
    // not read.
    if (named && !isLayoutName(userLayouts, layoutName)) {
        return statementRefusal(messages::unknownLayoutName(layoutName));
    }
    if (startsWithUtf16Mark(bytes)) return statementRefusal(messages::kStatementUtf16);
    if (bytes.find('\0') != std::string_view::npos) {
        return statementRefusal(messages::kStatementNotText);
    }

    CsvReading reading = readCsvRecords(csvTextOf(bytes));
    if (reading.unclosedQuoteLine) {
        return statementRefusal(messages::unclosedQuote(*reading.unclosedQuoteLine));
    }
    std::vector<CsvRecord>& records = reading.records;
    if (records.empty()) return statementRefusal(messages::kStatementEmpty);

    const std::size_t searched = std::min(records.size(), kHeaderSearchRecords);
    std::optional<StatementLayout> layout;
    std::size_t firstRow = 0;
    // firstRow ends one past the header: with the header at record 3, rows are read from record 4.
    while (firstRow < searched && !layout) {
        const CsvRecord& record = records[firstRow++];
        layout = named ? recognizeNamedLayout(record, userLayouts, layoutName)
                       : recognizeLayout(record, userLayouts);
    }
    if (!layout) {
        if (named) {
            return statementRefusal(
                messages::namedLayoutHeaderMissing(layoutName, kHeaderSearchRecords));
        }
        // Only the searched records go back for mapping; the rest are dropped.
        records.resize(searched);
        return UnknownLayout{std::move(records)};
    }

    // rows keeps a reference into layout, which lives until the function returns.
    const RowReader rows(*layout);
    Statement statement{layout->name, {}, rows.hasBalance()};
    for (std::size_t at = firstRow; at < records.size(); ++at) {
        auto read = rows.read(records[at]);
        // The first refusal discards every line read so far.
        if (auto* refusal = std::get_if<Notice>(&read)) return std::move(*refusal);
        if (auto& line = std::get<std::optional<StatementLine>>(read)) {
            statement.lines.push_back(std::move(*line));
        }
    }
    return statement;
}

}  // namespace tallyleaf::bankimport
