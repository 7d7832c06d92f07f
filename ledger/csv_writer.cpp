/*
 * Writes CSV rows. csvField quotes a field only when it has to, and writeRow is shared by both
 * overloads of writeCsvRow, so both join fields with commas and end the row with CRLF.
 */
#include "ledger/csv_writer.h"

#include "ledger/tax_code.h"

namespace tallyleaf {
namespace {

template <typename Fields>
void writeRow(std::ostream& out, const Fields& fields) {
    bool first = true;
    for (const auto& field : fields) {
        // A comma goes before every field but the first, so no comma trails the row. An empty list
        // writes only CRLF.
        if (!first) out << ',';
        first = false;
        out << csvField(field);
    }
    out << "\r\n";
}

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        // Each quote is doubled, so a"b becomes "a""b". An empty text comes back empty and
        // unquoted.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void writeCsvRow(std::ostream& out, std::span<const std::string> fields) { writeRow(out, fields); }

void writeCsvRow(std::ostream& out, std::initializer_list<std::string_view> fields) {
    writeRow(out, fields);
}

void writeJournalCsvRow(std::ostream& out, const JournalRowView& row) {
    writeCsvRow(out, {row.date, row.debitAccount, row.debitAmount, row.creditAccount,
                      row.creditAmount, row.description, row.codeDateKey, row.attributes.party,
                      row.attributes.registrationNumber, taxCodeLabel(row.attributes.taxCode)});
}

}  // namespace tallyleaf
