// Where every report window's spreadsheet output is run: the statements and one account's
// ledger printed, saved or saved as a PDF, the ledger workbook export (as .xls or one PDF) and
// whole-ledger printing. The windows
// and dialogs ask by signal; this routes each request, the file dialog's 保存 by its target.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "reports/report_catalogue.h"
#include "spreadsheet/sheet_output_run.h"
#include "spreadsheet/spreadsheet_target.h"
#include "ui/sheet_output_services.h"
#include "windows/reports/report_settings_dialog.h"

class QWidget;

namespace tallyleaf {

class Clock;
class LedgerWorkbookDialog;
class MessageBoxes;
class ProgressWindow;
class ReportWindow;
class SpreadsheetFileDialog;
class WholeLedgerPrintRun;
class LedgerModel;
struct ReportPeriod;

class ReportOutputs final : public QObject {
    Q_OBJECT

public:
    struct Windows {
        ReportWindows reports;
        ReportSettingsDialog& settings;
        SpreadsheetFileDialog& fileDialog;
    };

    ReportOutputs(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes, const Clock& clock,
                  SheetOutputServices services, Windows windows, QWidget* owner);
    ~ReportOutputs() override;

    // The spreadsheet output of the report its window holds (outputIncomeStatement,
    // outputBalanceSheet, outputTrialBalance, outputLedgerSheet).
    void output(ReportKind kind, SheetOutputMode mode);

    // 総勘定元帳をExcel形式で保存 (sokanjouexcel): the file dialog, then Form13, then the export.
    void exportLedgerWorkbook();
    // 総勘定元帳をPDF形式で保存 (sokanjoupdf): the PDF's save dialog, then Form13, then the export.
    void exportLedgerWorkbookPdf();
    // 全科目を全ページ印刷 (allinsatsu), after the user has confirmed it.
    void printWholeLedger();

    LedgerWorkbookDialog& workbookDialog() { return *workbookDialog_; }
    ProgressWindow& progressWindow() { return *progress_; }

private:
    using FillMaker = std::function<SheetFill(const std::string& templateDirectory)>;
    void savePdf(ReportWindow& window, const QString& pdfName, const FillMaker& makeFill);
    void fileChosen(SpreadsheetTarget target);
    void runWorkbookExport(const ReportPeriod& period, bool carryForward);

    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    SheetOutputServices services_;
    Windows windows_;
    QWidget* owner_;
    // Owned here, whether or not `owner` (their parent, for stacking) outlives this.
    std::unique_ptr<LedgerWorkbookDialog> workbookDialog_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<WholeLedgerPrintRun> wholeLedger_;
    // Where the workbook's PDF goes while Form13 is up for it; empty for an .xls export.
    std::optional<std::string> workbookPdf_;
};

}  // namespace tallyleaf
