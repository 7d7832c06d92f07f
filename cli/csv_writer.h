// CSV as RFC 4180 writes it: CRLF after every record (the RFC's line end, which spreadsheet
// programs and CSV libraries read as well as LF), fields quoted only when they hold a comma, a
// double quote, CR or LF, and a double quote inside a field doubled. Texts pass through as they
// are (UTF-8, no byte order mark).
#pragma once

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tallyleaf::cli {

std::string csvField(std::string_view text);

void writeCsvRow(std::ostream& out, std::span<const std::string> fields);
void writeCsvRow(std::ostream& out, std::initializer_list<std::string_view> fields);

}  // namespace tallyleaf::cli
