// The behaviour of the main window's frame 総勘定元帳残高表示: checks the typed account and date,
// asks the core for the balance and shows it.
#pragma once

#include <QObject>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tallyleaf {

class MessageBoxes;
class LedgerModel;

class BalanceInquiryController final : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        QComboBox* accountChooser = nullptr;
        QLineEdit* dateBox = nullptr;
        QAbstractButton* showButton = nullptr;
        QLabel* accountResult = nullptr;
        QLabel* dateResult = nullptr;
        QLabel* balanceResult = nullptr;
    };

    BalanceInquiryController(Widgets widgets, const LedgerModel& ledgerModel,
                             MessageBoxes& messageBoxes, QObject* parent = nullptr);

    // What "表示(&H)" does.
    void showBalance();
    // Empties the account name and the balance, as starting a new ledger does.
    void clearResults();

private:
    Widgets widgets_;
    const LedgerModel& ledgerModel_;
    MessageBoxes& messageBoxes_;
};

}  // namespace tallyleaf
