// The menu item 新規作成 and the three steps that set up a new ledger: how to start (new window
// 新規作成), the company information (CompanyInfoWindow) and the chart (ChartOfAccountsWindow).
// The steps work on the document directly; the wizard only leads from one to the next.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tallyleaf {

class ChartOfAccountsWindow;
class CompanyInfoWindow;
class MessageBoxes;
class NewLedgerWindow;
class LedgerModel;

class NewLedgerWizard final : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Empties the document and the balance inquiry's account name and balance.
        std::function<void()> clearLedger;
        // Opens the ledger file dialog in open mode.
        std::function<void()> openLedgerFileDialog;
        // Asks whether to save unsaved changes first; false when 新規作成 must not go on. True
        // without a word, and the wizard asks its own question, when nothing is unsaved. Unset:
        // nothing is ever unsaved.
        std::function<bool(bool& asked)> settleUnsavedChanges;
    };

    // The company and chart windows are the ones the menu items 基礎情報設定 and 勘定科目設定
    // open, so that each exists once. `parent` also parents the step 1 window.
    NewLedgerWizard(LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                    CompanyInfoWindow& companyWindow, ChartOfAccountsWindow& chartWindow,
                    Actions actions, QWidget* parent = nullptr);
    ~NewLedgerWizard() override;

    // What the menu item 新規作成 does: asks, clears the ledger and opens step 1.
    void start();

    NewLedgerWindow& firstStep() const;

private:
    // While step 1 is shown, an earlier file just loaded opens the choice of opening balances.
    void offerOpeningBalanceChoice();
    void firstStepNext();
    void firstStepCancel();
    void companyNext();
    void companyBack();
    void chartBack();

    LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
    CompanyInfoWindow& companyWindow_;
    ChartOfAccountsWindow& chartWindow_;
    Actions actions_;
    // Null once `parent` has deleted the window.
    QPointer<NewLedgerWindow> firstStep_;
};

}  // namespace tallyleaf
