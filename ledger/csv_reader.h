// CSV as people's programs write it: RFC 4180 records, in UTF-8 or code page 932, with or
// without a byte order mark. The journal's rows and bank statements are both read through it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyleaf {

// The text as UTF-8: a leading byte order mark dropped; bytes that are not well-formed UTF-8 are
// read as code page 932.
std::string csvTextOf(std::string_view bytes);

struct CsvRecord {
    std::size_t line = 0;  // the line of the file where the record starts, from 1
    std::vector<std::string> fields;
};

struct CsvReading {
    std::vector<CsvRecord> records;  // blank lines left out
    // The line where a quoted field starts that the text never closes; nothing after it is read.
    std::optional<std::size_t> unclosedQuoteLine;
};

// RFC 4180: fields quoted where they hold a comma, a quote or a line end, a quote inside doubled;
// CRLF or LF ends a record.
CsvReading readCsvRecords(std::string_view text);

}  // namespace tallyleaf
