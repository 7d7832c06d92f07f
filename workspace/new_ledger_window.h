// "新規作成": the first step of the new-ledger wizard, the choice between starting from nothing
// and taking the company information and chart from an earlier ledger file, and, once that file
// is loaded, whether its stored opening balances or its closing balances open the new year.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tallyleaf {

class NewLedgerWindow final : public QDialog {
    Q_OBJECT

public:
    explicit NewLedgerWindow(QWidget* parent = nullptr);

    // Shows the window with 新規作成 chosen, or only brings it forward while it is shown.
    void present();

    bool fromEarlierFile() const;

    // An earlier file is loaded: the choice of opening balances becomes open, the stored ones
    // chosen, with the file's 資本 accounts to take the profit and `suggested` among them.
    void offerClosingBalances(const QStringList& capitalAccounts, const QString& suggested);
    // No earlier file (any more): the choice closes and the stored balances stand.
    void withdrawClosingBalances();
    // The closing balances were chosen for an earlier file.
    bool carriesClosingBalances() const;
    // The account chosen to take the profit; empty when the file has no 資本 account.
    QString retainedAccount() const;

signals:
    // Each mouse click on 以前のファイルから情報を取得 (the button released over it). Choosing it
    // with the keyboard only chooses it.
    void earlierFileClicked();
    // 次へ and キャンセル (also Escape). The close box closes the window and sends neither.
    void nextRequested();
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* fromNothing_ = nullptr;
    QRadioButton* fromEarlierFile_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QGroupBox* openingBalanceFrame_ = nullptr;
    QRadioButton* keepStoredBalances_ = nullptr;
    QRadioButton* carryClosingBalances_ = nullptr;
    QComboBox* retainedAccountBox_ = nullptr;
    QLabel* retainedAccountLabel_ = nullptr;
    bool closingBalancesOffered_ = false;

    void updateOpeningBalanceChoice();
};

}  // namespace tallyleaf
