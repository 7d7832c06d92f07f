// A SpreadsheetApplication that keeps the cells it is given and records every other call as a
// line of text, for fast checks of what an output writes. It stands beside the LibreOffice tests,
// never instead of them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf {

class RecordingSpreadsheet final : public SpreadsheetApplication {
public:
    struct Log {
        std::vector<std::string> calls;  // e.g. "open /t/siwake.xls", "borders 1 A6:G8 all ..."
        std::map<std::tuple<int, int, int>, CellValue> cells;  // (sheet, row, column)
        int started = 0;
        bool quitCalled = false;
        bool destroyed = false;
        // Name of the call that throws SpreadsheetError(notResponding), e.g. "print".
        std::string failAt;
        // The workbook's sheets in tab order, as the ledger template has them to begin with.
        std::vector<std::string> sheets{"目次", "元帳"};
        // For each print or PDF export, the first sheet's cells at that moment:
        // (row, column) -> value.
        std::vector<std::map<std::pair<int, int>, CellValue>> printed;
    };

    explicit RecordingSpreadsheet(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    ~RecordingSpreadsheet() override { log_->destroyed = true; }

    // A starter that hands out recorders sharing `log`.
    static SpreadsheetStarter starter(const std::shared_ptr<Log>& log);

    void openTemplate(const std::string& path) override;
    int sheetCount() override { return static_cast<int>(log_->sheets.size()); }
    std::string sheetName(int sheet) override;
    void writeValues(int sheet, int row, int column, const CellBlock& values) override;
    CellValue readValue(int sheet, int row, int column) override;
    void setNumberFormat(int sheet, const CellRange& range, const std::string& format) override;
    void setBorders(int sheet, const CellRange& range, BorderEdges edges, BorderLine line) override;
    void merge(int sheet, const CellRange& range) override;
    void setHorizontalAlignment(int sheet, const CellRange& range,
                                HorizontalAlignment alignment) override;
    void setVerticalAlignment(int sheet, const CellRange& range,
                              VerticalAlignment alignment) override;
    void setShrinkToFit(int sheet, const CellRange& range) override;
    void setIndent(int sheet, const CellRange& range) override;
    void copySheetAfterItself(int sheet) override;
    void renameSheet(int sheet, const std::string& name) override;
    void linkToSheet(int sheet, int row, int column, const std::string& targetSheet) override;
    void deleteRowsFrom(int sheet, int firstRow) override;
    void print(int sheet, const std::string& printerName) override;
    void saveAs(const std::string& path) override;
    void exportPdf(int firstSheet, int lastSheet, const std::string& path) override;
    void quit() override;

private:
    void record(const std::string& name, const std::string& line);
    void keepPage(int sheet);
    std::shared_ptr<Log> log_;
};

// "A6:G8" for a range, "A4" for one cell.
std::string rangeName(const CellRange& range);

// A template for the recording spreadsheet, which never reads it: a file that passes the
// checks made before an application starts, and no more.
void writeTemplateStandIn(const std::filesystem::path& path);

}  // namespace tallyleaf
