// The operations that every printed or saved report uses on the spreadsheet application, in bulk
// where an output writes many cells. The outputs are written against this interface only; the
// one real implementation drives LibreOffice (libreoffice_application.h). Standard C++, no Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tallyleaf {

// A cell's content: a text, kept exactly as given, or a number.
using CellValue = std::variant<std::string, double>;

// A rectangle of cells, rows and columns counted from 1 as on the sheet (A is column 1).
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    static CellRange rows(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        return {firstRow, firstColumn, lastRow, lastColumn};
    }
    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastColumn - firstColumn + 1; }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Values for a rectangle, row after row.
struct CellBlock {
    int rows = 0;
    int columns = 0;
    std::vector<CellValue> cells;  // rows * columns, row-major

    CellBlock() = default;
    CellBlock(int rowCount, int columnCount)
        : rows(rowCount),
          columns(columnCount),
          cells(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount),
                CellValue{std::string{}}) {}
    CellValue& at(int row, int column) {  // from 0 within the block
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
    const CellValue& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
};

enum class BorderEdges {
    all,     // the outline and every inside line of the rectangle
    top,     // the top edge of the rectangle only
    bottom,  // the bottom edge of the rectangle only
};
enum class BorderStyle { continuous, doubleLine };
enum class BorderWeight { hairline, thin };
struct BorderLine {
    BorderStyle style = BorderStyle::continuous;
    BorderWeight weight = BorderWeight::hairline;  // a double line ignores it
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};  // the colour is always automatic

enum class HorizontalAlignment { distributed, center };
enum class VerticalAlignment { center };

// Every operation throws SpreadsheetError (spreadsheet_error.h) when it fails. Sheets are
// counted from 1 in tab order.
class SpreadsheetApplication {
public:
    virtual ~SpreadsheetApplication() = default;

    // Opens a template workbook hidden; the template file itself is never written.
    virtual void openTemplate(const std::string& path) = 0;
    virtual int sheetCount() = 0;
    virtual std::string sheetName(int sheet) = 0;

    // Writes `values` with its top left cell at (row, column).
    virtual void writeValues(int sheet, int row, int column, const CellBlock& values) = 0;
    virtual CellValue readValue(int sheet, int row, int column) = 0;

    virtual void setNumberFormat(int sheet, const CellRange& range, const std::string& format) = 0;
    virtual void setBorders(int sheet, const CellRange& range, BorderEdges edges,
                            BorderLine line) = 0;
    // The same as setBorders on each rectangle; one call for many, where the application can.
    virtual void setBordersEach(int sheet, const std::vector<CellRange>& ranges, BorderEdges edges,
                                BorderLine line) {
        for (const CellRange& range : ranges) setBorders(sheet, range, edges, line);
    }
    virtual void merge(int sheet, const CellRange& range) = 0;
    virtual void setHorizontalAlignment(int sheet, const CellRange& range,
                                        HorizontalAlignment alignment) = 0;
    virtual void setVerticalAlignment(int sheet, const CellRange& range,
                                      VerticalAlignment alignment) = 0;
    virtual void setShrinkToFit(int sheet, const CellRange& range) = 0;
    virtual void setIndent(int sheet, const CellRange& range) = 0;

    // Places a copy of the sheet right after it (the copy becomes sheet + 1).
    virtual void copySheetAfterItself(int sheet) = 0;
    virtual void renameSheet(int sheet, const std::string& name) = 0;
    // Makes the cell a link to A1 of the sheet named `targetSheet`, showing that name.
    virtual void linkToSheet(int sheet, int row, int column, const std::string& targetSheet) = 0;
    // Empties the sheet from `firstRow` down; the rows below move up.
    virtual void deleteRowsFrom(int sheet, int firstRow) = 0;

    // Prints this one sheet once on the named printer queue; an unknown queue is an error,
    // never a print elsewhere.
    virtual void print(int sheet, const std::string& printerName) = 0;
    // Writes the workbook as an Excel 97 (.xls) file, replacing a file already there.
    virtual void saveAs(const std::string& path) = 0;
    // Writes the pages that printing sheets firstSheet..lastSheet gives as one PDF file,
    // replacing a file already there. The other sheets stay out of it.
    virtual void exportPdf(int firstSheet, int lastSheet, const std::string& path) = 0;
    // Ends the application; after it only the destructor may be called. The destructor ends
    // the application too when quit was not reached, so no run leaves it running.
    virtual void quit() = 0;
};

// Told the number of sheets or accounts done so far; called on the thread that runs the output.
using ProgressReport = std::function<void(int done)>;

// Starts one application instance for one output run; throws SpreadsheetError.
using SpreadsheetStarter = std::function<std::unique_ptr<SpreadsheetApplication>()>;

}  // namespace tallyleaf
