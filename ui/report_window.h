// What the report windows (the ledger and the statements) share: a list of lines under a
// captioned frame, the computed report they show, the spreadsheet and PDF buttons and 閉じる. Fixed
// size, modeless. Closing unloads the window: lines and caption go back to how they were before the
// first run.
#pragma once

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

#include "reports/report_catalogue.h"

class QAbstractItemModel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tallyleaf {

class ReportWindow : public QDialog {
    Q_OBJECT

public:
    // Shows the window, or brings it forward, with an empty list and its caption unchanged.
    void showEmptied();

    // Shows the window for a run about `subject` (an account's name, where the report has one).
    virtual void showForRun(const QString& subject);
    // The computed report the window shows; the outputs fill their templates from it.
    virtual void setReport(const ComputedReport& report) = 0;
    const ComputedReport& report() const { return report_; }

    QString frameCaption() const;
    QTableView* list() const { return list_; }

public slots:
    void done(int result) override;

signals:
    // Excelで印刷, Excelで保存 and PDFで保存: the owner runs the window's spreadsheet output.
    void excelPrintRequested();
    void excelSaveRequested();
    void pdfSaveRequested();

protected:
    ReportWindow(const char* formName, const char* title, const char* initialFrameCaption,
                 QAbstractItemModel* model, QWidget* parent);

    // Widths in pixels; the list is made exactly as wide as its columns, and the window as wide
    // as the list.
    void setColumnWidths(const std::vector<int>& widths);
    void setFrameCaption(const QString& caption);
    // Empties the list; the window then holds the empty report of its kind (holdReport).
    virtual void clearLines() = 0;
    void holdReport(ComputedReport report) { report_ = std::move(report); }

private:
    QString initialFrameCaption_;
    QGroupBox* frame_;
    QLabel* frameTitle_;
    QTableView* list_;
    std::vector<int> columnWidths_;
    ComputedReport report_;
};

}  // namespace tallyleaf
