// "基礎情報入力": the company name, closing period and fiscal year of the open ledger, either as
// the second step of the new-ledger wizard or on its own to change them.
#pragma once

#include <QDialog>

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

    // Copies the three boxes into the company fields as typed, without checks.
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
    void fillFromDocument();
    void change();

    LedgerModel& ledgerModel_;
    bool loaded_ = false;

    QLineEdit* companyNameBox_ = nullptr;
    QLineEdit* closingPeriodBox_ = nullptr;
    QLineEdit* fiscalYearBox_ = nullptr;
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
