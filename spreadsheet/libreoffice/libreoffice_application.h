// SpreadsheetApplication over LibreOffice: one private office process per output run, started
// with its own profile and driven over a UNO pipe connection. No UNO type leaves this class.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "spreadsheet/spreadsheet_application.h"

namespace tallyleaf {

struct OfficeOptions {
    std::string program = "/usr/lib/libreoffice/program/soffice.bin";
    // Where the kept, seeded profiles live; empty means $XDG_CACHE_HOME/tallyleaf (or
    // ~/.cache/tallyleaf).
    std::string profileRoot;
    std::chrono::milliseconds startTimeout{60000};
    // A single call that runs longer ends the office and fails with notResponding.
    std::chrono::milliseconds callTimeout{300000};
};

struct CellFormat;   // what a cell looks like, read back for tests (see below)
struct PrintLayout;  // a sheet's page settings, read back for tests (see below)

class LibreOfficeApplication final : public SpreadsheetApplication {
public:
    // Starts the office and connects to it; throws SpreadsheetError (noApplication,
    // endedWhileStarting, profileFolderUnusable).
    // From then on SIGPIPE is ignored in the whole process unless it already has a handler:
    // an office that dies makes the call fail, it does not end the caller.
    static std::unique_ptr<LibreOfficeApplication> start(const OfficeOptions& options = {});
    ~LibreOfficeApplication() override;

    LibreOfficeApplication(const LibreOfficeApplication&) = delete;
    LibreOfficeApplication& operator=(const LibreOfficeApplication&) = delete;

    void openTemplate(const std::string& path) override;
    int sheetCount() override;
    std::string sheetName(int sheet) override;
    void writeValues(int sheet, int row, int column, const CellBlock& values) override;
    CellValue readValue(int sheet, int row, int column) override;
    void setNumberFormat(int sheet, const CellRange& range, const std::string& format) override;
    void setBorders(int sheet, const CellRange& range, BorderEdges edges, BorderLine line) override;
    void setBordersEach(int sheet, const std::vector<CellRange>& ranges, BorderEdges edges,
                        BorderLine line) override;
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

    // For making templates: a new hidden workbook with one sheet, then its layout.
    void newWorkbook();
    void insertSheet(int position, const std::string& name);  // the new sheet gets `position`
    void setColumnWidth(int sheet, int column, int widthHundredthsOfMm);
    void setRowHeight(int sheet, int firstRow, int lastRow, int heightHundredthsOfMm);
    void setFont(int sheet, const CellRange& range, double heightPoints, bool bold);
    // A4 portrait, rows firstTitleRow..lastTitleRow repeated on every page, one page wide,
    // no page header or footer.
    void setPrintLayout(int sheet, int firstTitleRow, int lastTitleRow);

    // Reading a workbook back (tests and tools): open any workbook with openTemplate, then these.
    CellBlock readValues(int sheet, const CellRange& range);
    CellFormat cellFormat(int sheet, int row, int column);
    int columnWidth(int sheet, int column);  // 1/100 mm
    PrintLayout printLayout(int sheet);

    pid_t processId() const;

private:
    struct Impl;
    explicit LibreOfficeApplication(std::unique_ptr<Impl> impl);
    // Stores the open document at `path` through `filter`, written beside it under another name
    // and renamed over it once complete, so that a failure leaves the target as it was. With
    // `onlySheets` (first, last) every other sheet is hidden meanwhile.
    void storeAs(const std::string& path, const char* filter,
                 std::optional<std::pair<int, int>> onlySheets);
    std::unique_ptr<Impl> impl_;
};

struct CellBorderLine {
    bool present = false;
    BorderLine line;
    friend bool operator==(const CellBorderLine&, const CellBorderLine&) = default;
};

struct CellFormat {
    CellBorderLine top, bottom, left, right;
    bool merged = false;  // part of a merged area
    bool shrinkToFit = false;
    int indent = 0;  // in 1/100 mm, 0 when none
    bool horizontallyCentered = false;
    bool horizontallyDistributed = false;
    bool verticallyCentered = false;
    std::string numberFormat;  // the format code, e.g. "#,##0"; "General" when none
    std::string linkTarget;    // a cell link's target, e.g. "#Sheet2.A1"; empty when none
    double fontHeight = 0;     // points
    bool bold = false;
};

struct PrintLayout {
    int paperWidth = 0;  // 1/100 mm
    int paperHeight = 0;
    bool landscape = false;
    bool header = false;
    bool footer = false;
    int pagesWide = 0;  // 0: not fitted
    int pagesTall = 0;
    int firstTitleRow = 0;  // 0 when no rows repeat
    int lastTitleRow = 0;
};

// Starts a LibreOfficeApplication for each output run.
SpreadsheetStarter libreOfficeStarter(OfficeOptions options = {});

}  // namespace tallyleaf
