/*
 * Runs the balance inquiry for the main window. The typed account name and date are checked before
 * the core is asked, and the result labels then show the account, the date and either the
 * formatted balance or nothing, while a message explains a damaged value.
 */
#include "workspace/balance_inquiry_controller.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <variant>

#include "generalledger/account_balance.h"
#include "generalledger/general_ledger_messages.h"
#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"
#include "ui/ledger_model.h"
#include "ui/message_boxes.h"
#include "ui/utf8_text.h"

namespace tallyleaf {

BalanceInquiryController::BalanceInquiryController(Widgets widgets, const LedgerModel& ledgerModel,
                                                   MessageBoxes& messageBoxes, QObject* parent)
    : QObject(parent), widgets_(widgets), ledgerModel_(ledgerModel), messageBoxes_(messageBoxes) {
    connect(widgets_.showButton, &QAbstractButton::clicked, this,
            &BalanceInquiryController::showBalance);
}

void BalanceInquiryController::showBalance() {
    const QString account = widgets_.accountChooser->currentText();
    // The chooser's list mirrors the chart; the name must be one of its entries exactly.
    if (widgets_.accountChooser->findText(account, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        // The rejected name is wiped so the next try starts from an empty box.
        widgets_.accountChooser->setEditText(QString());
        messageBoxes_.tell(account + text(messages::kNotInChart), MessageIcon::error);
        return;
    }
    const QString dateText = widgets_.dateBox->text();
    const auto date = parseDateText(dateText.toStdString());
    if (!date) {
        messageBoxes_.tell(text(messages::kNotADate), MessageIcon::none);
        // Focus goes back to the date box so the date can be retyped at once.
        widgets_.dateBox->setFocus();
        return;
    }

    // The account and date are shown before computing, so they stay even when a damaged file
    // leaves the balance empty.
    widgets_.accountResult->setText(account);
    widgets_.dateResult->setText(dateText);
    const auto result =
        computeAccountBalance(ledgerModel_.document(), account.toStdString(), *date);
    if (const auto* failure = std::get_if<Notice>(&result)) {
        // Only a damaged file gets here: say which value is wrong rather than show a figure.
        widgets_.balanceResult->clear();
        messageBoxes_.tell(*failure);
        return;
    }
    widgets_.balanceResult->setText(
        QString::fromStdString(formatAmount(std::get<CurrencyValue>(result))));
}

// The date label is left as it was.
void BalanceInquiryController::clearResults() {
    widgets_.accountResult->clear();
    widgets_.balanceResult->clear();
}

}  // namespace tallyleaf
