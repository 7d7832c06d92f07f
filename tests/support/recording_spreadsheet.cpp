/*
 * Implements the recording spreadsheet against one shared Log: writes go into a cell map keyed by
 * sheet, row and column, and every other call adds a text line built from 1-based sheet numbers
 * and A1-style ranges. Each recorded call passes through record, which can throw on the call named
 * in failAt, so tests can make any step fail. print and exportPdf copy one sheet's cells into a
 * page, so a test can check what was on the sheet at that moment even after later writes or
 * deletions. The starter counts how many recorders were created.
 */
#include "tests/support/recording_spreadsheet.h"

#include "spreadsheet/spreadsheet_error.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

// Column letters count in base 26 with no zero digit: 1 is A, 26 is Z, and 28 gives (27 % 26) = B,
// then (27 / 26) = 1 gives A, so AB. Column 0 or below gives an empty name.
std::string columnName(int column) {
    std::string name;
    for (; column > 0; column = (column - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    }
    return name;
}

std::string cellName(int row, int column) { return columnName(column) + std::to_string(row); }

// Any style other than continuous is written as double, and any weight other than hairline as
// thin.
std::string lineName(BorderLine line) {
    std::string style = line.style == BorderStyle::continuous ? "continuous" : "double";
    std::string weight = line.weight == BorderWeight::hairline ? "hairline" : "thin";
    return style + " " + weight;
}

std::string edgesName(BorderEdges edges) {
    switch (edges) {
        case BorderEdges::all:
            return "all";
        case BorderEdges::top:
            return "top";
        case BorderEdges::bottom:
            return "bottom";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

}  // namespace

// A range of one cell is written without the colon, as a single cell name.
std::string rangeName(const CellRange& range) {
    std::string first = cellName(range.firstRow, range.firstColumn);
    if (range.rowCount() == 1 && range.columnCount() == 1) {
        return first;
    }
    return first + ":" + cellName(range.lastRow, range.lastColumn);
}

SpreadsheetStarter RecordingSpreadsheet::starter(const std::shared_ptr<Log>& log) {
    // Each recorder keeps its own copy of the shared pointer, so the log outlives every recorder,
    // and a test can read destroyed after the code under test has dropped it.
    return [log]() -> std::unique_ptr<SpreadsheetApplication> {
        ++log->started;
        return std::make_unique<RecordingSpreadsheet>(log);
    };
}

// The line is logged before the throw, so the failing call still appears in calls. An empty failAt
// disables failures, and the match is on the short name, so "align" fails both horizontal and
// vertical alignment.
void RecordingSpreadsheet::record(const std::string& name, const std::string& line) {
    log_->calls.push_back(line);
    if (!log_->failAt.empty() && name == log_->failAt) {
        throw SpreadsheetError(SpreadsheetFailure::notResponding, name);
    }
}

void RecordingSpreadsheet::openTemplate(const std::string& path) { record("open", "open " + path); }

void RecordingSpreadsheet::writeValues(int sheet, int row, int column, const CellBlock& values) {
    // The block covers rows row to row + rows - 1; for example, three rows of two values at row 6,
    // column 1 are recorded as A6:B8. Later writes overwrite the same cells.
    record("write", "write " + std::to_string(sheet) + " " +
                        rangeName(CellRange::rows(row, row + values.rows - 1, column,
                                                  column + values.columns - 1)));
    for (int r = 0; r < values.rows; ++r) {
        for (int c = 0; c < values.columns; ++c) {
            log_->cells[{sheet, row + r, column + c}] = values.at(r, c);
        }
    }
}

CellValue RecordingSpreadsheet::readValue(int sheet, int row, int column) {
    record("read", "read " + std::to_string(sheet) + " " + cellName(row, column));
    auto found = log_->cells.find({sheet, row, column});
    // A cell never written reads as an empty string; reads are recorded like any other call.
    return found == log_->cells.end() ? CellValue{std::string{}} : found->second;
}

void RecordingSpreadsheet::setNumberFormat(int sheet, const CellRange& range,
                                           const std::string& format) {
    record("format", "format " + std::to_string(sheet) + " " + rangeName(range) + " " + format);
}

void RecordingSpreadsheet::setBorders(int sheet, const CellRange& range, BorderEdges edges,
                                      BorderLine line) {
    record("borders", "borders " + std::to_string(sheet) + " " + rangeName(range) + " " +
                          edgesName(edges) + " " + lineName(line));
}

void RecordingSpreadsheet::merge(int sheet, const CellRange& range) {
    record("merge", "merge " + std::to_string(sheet) + " " + rangeName(range));
}

void RecordingSpreadsheet::setHorizontalAlignment(int sheet, const CellRange& range,
                                                  HorizontalAlignment alignment) {
    record("align", "halign " + std::to_string(sheet) + " " + rangeName(range) + " " +
                        (alignment == HorizontalAlignment::center ? "center" : "distributed"));
}

void RecordingSpreadsheet::setVerticalAlignment(int sheet, const CellRange& range,
                                                VerticalAlignment) {
    // The alignment argument is ignored, and the line always says center.
    record("align", "valign " + std::to_string(sheet) + " " + rangeName(range) + " center");
}

void RecordingSpreadsheet::setShrinkToFit(int sheet, const CellRange& range) {
    record("shrink", "shrink " + std::to_string(sheet) + " " + rangeName(range));
}

void RecordingSpreadsheet::setIndent(int sheet, const CellRange& range) {
    record("indent", "indent " + std::to_string(sheet) + " " + rangeName(range));
}

std::string RecordingSpreadsheet::sheetName(int sheet) {
    // Sheets are numbered from 1; an out-of-range number makes at() throw std::out_of_range. This
    // call is not recorded.
    return log_->sheets.at(static_cast<std::size_t>(sheet - 1));
}

void RecordingSpreadsheet::copySheetAfterItself(int sheet) {
    record("copy", "copy " + std::to_string(sheet));
    auto& sheets = log_->sheets;
    // Inserting at index sheet puts the copy straight after the 1-based original. Only the name
    // list changes: cells are neither copied nor renumbered for the sheets that move along.
    sheets.insert(sheets.begin() + sheet, sheets.at(static_cast<std::size_t>(sheet - 1)) + " (2)");
}

void RecordingSpreadsheet::renameSheet(int sheet, const std::string& name) {
    record("rename", "rename " + std::to_string(sheet) + " " + name);
    log_->sheets.at(static_cast<std::size_t>(sheet - 1)) = name;
}

void RecordingSpreadsheet::linkToSheet(int sheet, int row, int column,
                                       const std::string& targetSheet) {
    record("link",
           "link " + std::to_string(sheet) + " " + cellName(row, column) + " " + targetSheet);
}

void RecordingSpreadsheet::deleteRowsFrom(int sheet, int firstRow) {
    record("delete", "delete " + std::to_string(sheet) + " " + std::to_string(firstRow));
    // Every cell on that sheet from firstRow down is removed, as if the rows were gone; other
    // sheets are untouched.
    std::erase_if(log_->cells, [&](const auto& cell) {
        return std::get<0>(cell.first) == sheet && std::get<1>(cell.first) >= firstRow;
    });
}

void RecordingSpreadsheet::print(int sheet, const std::string& printerName) {
    record("print", "print " + std::to_string(sheet) + " " + printerName);
    keepPage(sheet);
}

void RecordingSpreadsheet::saveAs(const std::string& path) { record("save", "save " + path); }

void RecordingSpreadsheet::exportPdf(int firstSheet, int lastSheet, const std::string& path) {
    record("pdf",
           "pdf " + std::to_string(firstSheet) + "-" + std::to_string(lastSheet) + " " + path);
    // Only the first sheet of the exported span is captured as a page.
    keepPage(firstSheet);
}

void RecordingSpreadsheet::keepPage(int sheet) {
    // A new page is appended even when the sheet has no cells, so the page count equals the number
    // of prints and exports.
    auto& page = log_->printed.emplace_back();
    for (const auto& [at, value] : log_->cells) {
        if (std::get<0>(at) == sheet) page[{std::get<1>(at), std::get<2>(at)}] = value;
    }
}

void RecordingSpreadsheet::quit() {
    // The flag is set before record, so it stays true even when failAt is "quit" and the call
    // throws.
    log_->quitCalled = true;
    record("quit", "quit");
}

void writeTemplateStandIn(const std::filesystem::path& path) {
    // The file is eight fixed bytes followed by a short word, and its content is never read back
    // by the recorder.
    testing::writeWholeFile(path, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "template");
}

}  // namespace tallyleaf
