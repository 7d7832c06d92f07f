// "新規作成": the first step of the new-ledger wizard, the choice between starting from nothing
// and taking the company information and chart from an earlier ledger file.
#pragma once

#include <QDialog>

class QKeyEvent;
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
};

}  // namespace tallyleaf
