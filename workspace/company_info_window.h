// "基礎情報入力": the company name, closing period and fiscal year of the open ledger, either as
// the second step of the new-ledger wizard or on its own to change them.
#pragma once

#include <QDialog>

#include "ledger/attributes.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tallyleaf {

class MessageBoxes;
class LedgerModel;

class CompanyInfoWindow final : public QDialog {
    Q_OBJECT

public:
    // wizard: 戻る, 次へ and キャンセル, 次へ the default. change: 変更 and キャンセル, 変更 the
    // default.
    enum class Mode { wizard, change };

    explicit CompanyInfoWindow(LedgerModel& ledgerModel, QWidget* parent = nullptr);

    // Fills the boxes from the document unless the window is loaded already (shown, or hidden by
    // the wizard's 戻る), then shows it in `mode` and brings it forward.
    void showFor(Mode mode);
    bool isLoaded() const { return loaded_; }

    // Copies the three boxes and the 消費税 settings into the company fields as typed, without
    // checks.
    void copyBoxesToCompany();
    // Where a closing date that is no date is refused; without them the 締め日 box is not shown.
    void setMessageBoxes(MessageBoxes* boxes) { messageBoxes_ = boxes; }

signals:
    // The wizard's 次へ and 戻る; what follows is the wizard's to do.
    void nextRequested();
    void backRequested();

public slots:
    // Closing (キャンセル, 変更, Escape, the close box) unloads the window: the next showFor fills
    // the boxes afresh.
    void done(int result) override;

private:
    QGroupBox* buildTaxGroup();
    void fillFromDocument();
    void change();
    // The settings as the 消費税 choosers show them.
    TaxSettings chosenTaxSettings() const;
    // 事業者 follows the company name until the user picks one.
    void showEntityFromName();
    // 税抜経理 needs 仮払消費税 and 仮受消費税 to book taxable entries.
    void tellMissingTaxAccounts();

    LedgerModel& ledgerModel_;
    bool loaded_ = false;

    QLineEdit* companyNameBox_ = nullptr;
    QLineEdit* closingPeriodBox_ = nullptr;
    QLineEdit* fiscalYearBox_ = nullptr;
    QComboBox* bookkeepingChooser_ = nullptr;
    QComboBox* roundingChooser_ = nullptr;
    QComboBox* purchaseTaxChooser_ = nullptr;
    QComboBox* businessTypeChooser_ = nullptr;
    QComboBox* entityChooser_ = nullptr;
    // What the document held, so that settings nobody chose stay unchosen.
    TaxSettings loadedTax_;
    bool entityChosen_ = false;
    // 締め日: kept in the change history, since the ledger file has no field for it.
    QLineEdit* closingDateBox_ = nullptr;
    QWidget* closingDateLabel_ = nullptr;
    QWidget* closingDateHint_ = nullptr;
    MessageBoxes* messageBoxes_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
};

}  // namespace tallyleaf
