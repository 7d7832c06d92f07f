// What the three report windows (the ledger, the income statement, the balance sheet) share: a
// list of lines under a captioned frame, the spreadsheet and PDF buttons and 閉じる. Fixed size,
// modeless. Closing unloads the window: lines and caption go back to how they were before the first
// run.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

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
    virtual void clearLines() = 0;

private:
    QString initialFrameCaption_;
    QGroupBox* frame_;
    QLabel* frameTitle_;
    QTableView* list_;
    std::vector<int> columnWidths_;
};

}  // namespace tallyleaf
