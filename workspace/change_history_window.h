// "修正履歴": every change made to the books, newest first, narrowed by the change's date and by
// row, with what a selected change found and what it left side by side.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "ledger/change_history.h"
#include "spreadsheet/sheet_output_run.h"
#include "ui/save_file_chooser.h"
#include "ui/sheet_output_services.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tallyleaf {

class ChangeHistoryModel;
class MessageBoxes;
class LedgerModel;

class ChangeHistoryWindow final : public QDialog {
    Q_OBJECT

public:
    ChangeHistoryWindow(LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                        SheetOutputServices services, QWidget* parent = nullptr);

    void present();
    // 印刷, Excelで保存 and PDFで保存: the changes the list shows, in its order, on the journal's
    // template.
    void printShown();
    void saveSheet(const SaveFileKind& kind, const char* suggestedName,
                   SheetDestination (*destinationOf)(std::string path));
    // CSVで保存: the shown changes, oldest first, as tallyleaf-report history writes them.
    void saveCsv();

private:
    // The constructor's three parts: the controls, where they stand, what they do.
    void makeControls();
    void layOut();
    void connectControls();
    void applyFilter();
    // A date box left holding no date is refused when the user leaves it.
    void checkDateBox(QLineEdit* box);
    void showSelected();
    void showDamage();
    std::vector<HistoryEntry> shownEntries() const;

    LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    SheetOutputServices services_;
    ChangeHistoryModel* model_ = nullptr;

    QLineEdit* fromBox_ = nullptr;
    QLineEdit* toBox_ = nullptr;
    QLineEdit* rowBox_ = nullptr;
    QLabel* damageNotice_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QTableView* list_ = nullptr;
    QTableWidget* comparison_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* xlsButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QPushButton* csvButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace tallyleaf
