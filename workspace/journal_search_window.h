// The window "仕訳検索": finds journal rows by date, amount, account, text in 適用 and 取引先 as
// the user types, and prints or saves what it found. Modeless; it searches again whenever the
// journal changes.
#pragma once

#include <QDialog>

#include "generalledger/journal_search.h"
#include "ui/sheet_output_services.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableView;

namespace tallyleaf {

class JournalSearchModel;
class MessageBoxes;
class LedgerModel;

class JournalSearchWindow final : public QDialog {
    Q_OBJECT

public:
    JournalSearchWindow(const LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                        SheetOutputServices services, QWidget* parent = nullptr);
    ~JournalSearchWindow() override;

    // What the menu item 仕訳検索 and Ctrl+F do: shows the window, or brings it forward, with
    // the focus in the first box.
    void present();

    // The conditions as the boxes hold them.
    JournalSearch conditions() const;
    // The last search's results; empty while a condition is refused.
    const SearchResult& result() const { return result_; }

    // 印刷: the printer dialog, then the results on siwake.xls.
    void printResults();
    // Excelで保存 and PDFで保存: the results on siwake.xls, saved as a workbook or its pages.
    void saveWorkbook();
    void savePdf();
    // CSVで保存: the results as the journal command writes its lines.
    void saveCsv();

signals:
    // A result line was double-clicked or Enter pressed on it: open this journal position in
    // 仕訳訂正, as the journal list does.
    void rowChosen(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    // buildLayout's parts: the condition boxes, the result list, the buttons.
    QGridLayout* buildConditions();
    void buildResultList();
    QHBoxLayout* buildButtons();
    void fillAccountChooser();
    // Runs the search on what the boxes hold; a refused condition shows its message in the
    // status line and empties the list.
    void search();
    // A hidden window searches only once it is shown again: a booking costs no search then.
    void searchWhenShown();
    void showStatus();
    // The conditions read, or the refusal told in a box (the focus put on its box) and nothing.
    bool readyToOutput();
    void chooseCurrentLine();

    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    SheetOutputServices services_;
    SearchResult result_;
    std::optional<SearchRefusal> refusal_;
    bool stale_ = true;

    QLineEdit* fromDateBox_ = nullptr;
    QLineEdit* toDateBox_ = nullptr;
    QLineEdit* minAmountBox_ = nullptr;
    QLineEdit* maxAmountBox_ = nullptr;
    QComboBox* accountChooser_ = nullptr;
    QButtonGroup* sides_ = nullptr;
    QLineEdit* textBox_ = nullptr;
    QLineEdit* partyBox_ = nullptr;
    QTableView* resultList_ = nullptr;
    JournalSearchModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* xlsButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QPushButton* csvButton_ = nullptr;
};

}  // namespace tallyleaf
