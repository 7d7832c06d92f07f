// The main window: company information, journal entry area, balance inquiry and journal list,
// with the menus and toolbar that lead to every other window.
#pragma once

#include <QMainWindow>

#include <functional>

#include "ledger/conversions.h"
#include "spreadsheet/sheet_output_services.h"
#include "workspace/ledger_file_commands.h"
#include "workspace/workspace.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tallyleaf {

class AboutBox;
class BalanceInquiryController;
class ChartOfAccountsWindow;
class CompanyInfoWindow;
class JournalPrintWindow;
class SpreadsheetFileDialog;
class JournalTableModel;
class LedgerFileDialog;
class NewLedgerWizard;
class ReportSettingsDialog;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // The spreadsheet outputs print and save through `sheetOutputs`.
    MainWindow(Workspace& workspace, LedgerFileCommands& commands,
               SheetOutputServices sheetOutputs = SheetOutputServices::system(),
               QWidget* parent = nullptr);
    ~MainWindow() override;

    BalanceInquiryController& balanceInquiry() { return *inquiry_; }
    LedgerFileDialog& ledgerFileDialog() { return *fileDialog_; }
    JournalPrintWindow& journalPrintWindow() { return *journalPrintWindow_; }
    // Excel形式で保存: the one dialog in which every saved spreadsheet gets its folder and name.
    SpreadsheetFileDialog& spreadsheetFileDialog() { return *spreadsheetFileDialog_; }

    // Both date boxes, the entry's and the inquiry's, show the date as yyyy/mm/dd.
    void fillDateBoxes(const CalendarDate& date);

    // Consulted on every attempt to close the window; false keeps it open.
    void setCloseGuard(std::function<bool()> guard);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // The windows that the menus open; each exists once and is brought forward when reopened.
    void buildOtherWindows();
    void buildToolBar();
    QWidget* buildCompanyFrame();
    QWidget* buildEntryFrame();
    QWidget* buildInquiryFrame();
    QWidget* buildJournalFrame();
    void orderTabs();
    void placeOnScreen();

    void showCompany();
    void rebuildPickLists();
    void showCurrentPath();

    Workspace& workspace_;
    LedgerFileCommands& commands_;
    SheetOutputServices sheetOutputs_;
    std::function<bool()> closeGuard_;
    JournalTableModel* journalModel_ = nullptr;
    LedgerFileDialog* fileDialog_ = nullptr;
    BalanceInquiryController* inquiry_ = nullptr;
    CompanyInfoWindow* companyWindow_ = nullptr;
    ChartOfAccountsWindow* chartWindow_ = nullptr;
    NewLedgerWizard* wizard_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
    ReportSettingsDialog* reportSettings_ = nullptr;
    JournalPrintWindow* journalPrintWindow_ = nullptr;
    SpreadsheetFileDialog* spreadsheetFileDialog_ = nullptr;

    QAction* openAction_ = nullptr;
    QAction* overwriteSaveAction_ = nullptr;

    QLabel* fiscalYearValue_ = nullptr;
    QLabel* companyNameValue_ = nullptr;
    QLabel* closingPeriodValue_ = nullptr;

    QLineEdit* entryDateBox_ = nullptr;
    QComboBox* debitAccountChooser_ = nullptr;
    QLineEdit* debitAmountBox_ = nullptr;
    QComboBox* creditAccountChooser_ = nullptr;
    QLineEdit* creditAmountBox_ = nullptr;
    QLineEdit* descriptionBox_ = nullptr;
    QWidget* addEntryButton_ = nullptr;
    QWidget* editEntryButton_ = nullptr;

    QComboBox* inquiryAccountChooser_ = nullptr;
    QLineEdit* inquiryDateBox_ = nullptr;
    QWidget* showBalanceButton_ = nullptr;

    QTableView* journalList_ = nullptr;
    QLineEdit* currentPathLine_ = nullptr;
};

}  // namespace tallyleaf
