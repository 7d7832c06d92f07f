/*
 * Tests the CSV helpers: the cases expect csvField to quote a field only when it holds a comma, a
 * double quote, CR or LF, doubling any inner quotes, and writeCsvRow to join fields with commas
 * and end each row with CRLF.
 */
#include "cli/csv_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tallyleaf::cli {
namespace {

TEST(CsvWriterTest, QuotesOnlyFieldsThatNeedIt) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"現金", "現金"},
        {"120,000", "\"120,000\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" blanks kept ", " blanks kept "},
        {"当期純売上高額", "当期純売上高額"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(csvField(text), expected) << text;
}

TEST(CsvWriterTest, EndsEveryRowWithCrLfAndKeepsEmptyFields) {
    std::ostringstream out;
    // Empty first and last fields must still produce their commas, so this row starts and ends
    // with one.
    writeCsvRow(out, {"", "前期繰越", "100,000", ""});
    const std::vector<std::string> fields{"2005/03/17現在"};
    writeCsvRow(out, fields);
    EXPECT_EQ(out.str(), ",前期繰越,\"100,000\",\r\n2005/03/17現在\r\n");
}

}  // namespace
}  // namespace tallyleaf::cli
