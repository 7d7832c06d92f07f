// The hyperlinks of an Excel 97 (.xls) file as they stand in the file, read without an office:
// LibreOffice rewrites a link's location when it loads a workbook, so what Excel gets to see can
// only be read from the file itself.
#pragma once

#include <string>
#include <vector>

namespace tallyleaf::testing {

struct XlsHyperlink {
    int sheet = 0;  // from 1, in the file's order
    int row = 0;    // from 1
    int column = 0;
    std::string location;  // the text mark in the workbook, e.g. "'A.B'!A1"; UTF-8
};

// Throws std::runtime_error when the file is not a workbook this reader understands.
std::vector<XlsHyperlink> xlsHyperlinks(const std::string& path);

}  // namespace tallyleaf::testing
