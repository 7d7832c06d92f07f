#include "workspace/new_ledger_wizard.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "statements/closing_balances.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/utf8_text.h"
#include "windows/accounts/chart_of_accounts_window.h"
#include "workspace/company_info_window.h"
#include "workspace/new_ledger_window.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {

NewLedgerWizard::NewLedgerWizard(LedgerModel& ledgerModel, MessageBoxes& messageBoxes,
                                 CompanyInfoWindow& companyWindow,
                                 ChartOfAccountsWindow& chartWindow, Actions actions,
                                 QWidget* parent)
    : QObject(parent),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      companyWindow_(companyWindow),
      chartWindow_(chartWindow),
      actions_(std::move(actions)),
      firstStep_(new NewLedgerWindow(parent)) {
    connect(&ledgerModel_, &LedgerModel::documentReplaced, this,
            &NewLedgerWizard::offerOpeningBalanceChoice);
    connect(firstStep_, &NewLedgerWindow::earlierFileClicked, this,
            [this] { actions_.openLedgerFileDialog(); });
    connect(firstStep_, &NewLedgerWindow::nextRequested, this, &NewLedgerWizard::firstStepNext);
    connect(firstStep_, &NewLedgerWindow::cancelRequested, this, &NewLedgerWizard::firstStepCancel);
    connect(&companyWindow_, &CompanyInfoWindow::nextRequested, this,
            &NewLedgerWizard::companyNext);
    connect(&companyWindow_, &CompanyInfoWindow::backRequested, this,
            &NewLedgerWizard::companyBack);
    // Only the wizard mode shows 戻る; 完了 and キャンセル need nothing more from the wizard.
    connect(&chartWindow_, &ChartOfAccountsWindow::backRequested, this,
            &NewLedgerWizard::chartBack);
}

NewLedgerWizard::~NewLedgerWizard() { delete firstStep_; }

NewLedgerWindow& NewLedgerWizard::firstStep() const { return *firstStep_; }

void NewLedgerWizard::start() {
    bool asked = false;
    if (actions_.settleUnsavedChanges && !actions_.settleUnsavedChanges(asked)) return;
    if (!asked && !messageBoxes_.ask(text(messages::kConfirmNewLedger), MessageAnswer::no)) {
        return;
    }
    actions_.clearLedger();
    firstStep_->present();
}

void NewLedgerWizard::offerOpeningBalanceChoice() {
    if (!firstStep_ || !firstStep_->isVisible()) return;
    const LedgerDocument& document = ledgerModel_.document();
    // Cleared, the document has no file; opened, it is the earlier file.
    if (document.currentPath().empty()) {
        firstStep_->withdrawClosingBalances();
        return;
    }
    QStringList names;
    for (const std::string& name : capitalAccountNames(document)) {
        names.append(QString::fromStdString(name));
    }
    firstStep_->offerClosingBalances(
        names, QString::fromStdString(suggestedRetainedAccount(document).value_or("")));
}

void NewLedgerWizard::firstStepNext() {
    const bool fromEarlierFile = firstStep_->fromEarlierFile();
    // Computed from the earlier file's journal before it goes; a refusal leaves the file loaded.
    std::optional<std::vector<AccountRow>> carried;
    if (fromEarlierFile && firstStep_->carriesClosingBalances()) {
        const std::string retained = firstStep_->retainedAccount().toStdString();
        if (retained.empty()) {
            messageBoxes_.tell(text(messages::kNoCapitalAccountForProfit), MessageIcon::warning);
            return;
        }
        auto result = carryClosingBalances(ledgerModel_.document(), retained);
        if (const auto* refusal = std::get_if<Notice>(&result)) {
            messageBoxes_.tell(*refusal);
            return;
        }
        carried = std::get<std::vector<AccountRow>>(std::move(result));
    }

    // The earlier file gives its company and chart; its journal and its name stay behind. The
    // name goes first, so that the new balances and dropping the journal are the new ledger's
    // changes, not the file's.
    ledgerModel_.clearCurrentPath();
    if (carried) ledgerModel_.replaceChart(std::move(*carried));
    if (fromEarlierFile) ledgerModel_.emptyJournal();
    companyWindow_.showFor(CompanyInfoWindow::Mode::wizard);
    firstStep_->close();
}

void NewLedgerWizard::firstStepCancel() {
    // Drops a file loaded in this step too.
    actions_.clearLedger();
    firstStep_->close();
}

void NewLedgerWizard::companyNext() {
    chartWindow_.showFor(ChartOfAccountsWindow::Mode::wizard);
    companyWindow_.copyBoxesToCompany();
    companyWindow_.close();
}

void NewLedgerWizard::companyBack() {
    firstStep_->present();
    // Hidden, not closed: the texts stay for a later 次へ of step 1.
    companyWindow_.hide();
}

void NewLedgerWizard::chartBack() {
    // Step 2 was closed by its 次へ, so it is loaded afresh from the company fields it set.
    companyWindow_.showFor(CompanyInfoWindow::Mode::wizard);
}

}  // namespace tallyleaf
