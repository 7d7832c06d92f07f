// The main window: company information, journal entry area, balance inquiry and journal list,
// with the menus and toolbar that lead to every other window.
#pragma once

#include <QMainWindow>

#include <functional>

#include "ledger/conversions.h"
#include "ui/ledger_model.h"
#include "ui/services.h"
#include "workspace/ledger_file_commands.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;

namespace tallyleaf {

class AboutBox;
class BalanceInquiryController;
class ChangeHistoryWindow;
class ChartOfAccountsWindow;
class CompanyInfoWindow;
class JournalEntryController;
class JournalPrintWindow;
class JournalSearchWindow;
class SpreadsheetFileDialog;
class StatementImportWindow;
class JournalTableModel;
class LedgerFileDialog;
class NewLedgerWizard;
class ReportOutputs;
class ReportSettingsDialog;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Every window that this one opens reaches outside the program through `services`.
    MainWindow(LedgerModel& ledgerModel, LedgerFileCommands& commands, const Services& services,
               QWidget* parent = nullptr);

    BalanceInquiryController& balanceInquiry() { return *inquiry_; }
    LedgerFileDialog& ledgerFileDialog() { return *fileDialog_; }
    JournalPrintWindow& journalPrintWindow() { return *journalPrintWindow_; }
    // 仕訳検索 (編集 menu, Ctrl+F).
    JournalSearchWindow& journalSearchWindow() { return *journalSearchWindow_; }
    // Excel形式で保存: the one dialog in which every saved spreadsheet gets its folder and name.
    SpreadsheetFileDialog& spreadsheetFileDialog() { return *spreadsheetFileDialog_; }
    // Every report's spreadsheet output, the workbook export and whole-ledger printing.
    ReportOutputs& reportOutputs() { return *reportOutputs_; }
    // 明細の取り込み (ファイル menu): bank and card statements read in.
    StatementImportWindow& statementImportWindow() { return *statementImportWindow_; }

    // Both date boxes, the entry's and the inquiry's, show the date as yyyy/mm/dd.
    void fillDateBoxes(const CalendarDate& date);

    // Consulted on every attempt to close the window; false keeps it open.
    void setCloseGuard(std::function<bool()> guard);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // 編集: undo and redo of the ledger model's steps, their texts naming the step.
    void buildEditMenu(QMenuBar* bar);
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
    // The title marks unsaved changes with "*" and a ledger opened read-only.
    void showFileState();
    void overwriteSave();
    void printWholeLedger();

    LedgerModel& ledgerModel_;
    LedgerFileCommands& commands_;
    Services services_;
    std::function<bool()> closeGuard_;
    JournalTableModel* journalModel_ = nullptr;
    LedgerFileDialog* fileDialog_ = nullptr;
    ReportOutputs* reportOutputs_ = nullptr;
    BalanceInquiryController* inquiry_ = nullptr;
    CompanyInfoWindow* companyWindow_ = nullptr;
    ChartOfAccountsWindow* chartWindow_ = nullptr;
    NewLedgerWizard* wizard_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
    ReportSettingsDialog* reportSettings_ = nullptr;
    JournalPrintWindow* journalPrintWindow_ = nullptr;
    JournalEntryController* entryController_ = nullptr;
    JournalSearchWindow* journalSearchWindow_ = nullptr;
    SpreadsheetFileDialog* spreadsheetFileDialog_ = nullptr;
    ChangeHistoryWindow* changeHistoryWindow_ = nullptr;
    StatementImportWindow* statementImportWindow_ = nullptr;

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
    QComboBox* partyChooser_ = nullptr;
    QLineEdit* registrationNumberBox_ = nullptr;
    QComboBox* taxCodeChooser_ = nullptr;
    QPushButton* addEntryButton_ = nullptr;
    QPushButton* editEntryButton_ = nullptr;

    QComboBox* inquiryAccountChooser_ = nullptr;
    QLineEdit* inquiryDateBox_ = nullptr;
    QPushButton* showBalanceButton_ = nullptr;

    QTableView* journalList_ = nullptr;
    QLineEdit* currentPathLine_ = nullptr;
};

}  // namespace tallyleaf
