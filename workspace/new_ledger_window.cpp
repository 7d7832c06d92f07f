/*
 * Shows the first step of creating a ledger: start from nothing or take information from an
 * earlier file. For an earlier file, it also asks whether to keep the stored opening balances or
 * to carry the closing balances, moving net income into a chosen capital account. The dialog
 * decides nothing itself: it emits nextRequested, cancelRequested and earlierFileClicked, and its
 * owner reads the answers through fromEarlierFile, carriesClosingBalances and retainedAccount. The
 * opening-balance frame stays disabled until the owner calls offerClosingBalances, and present or
 * withdrawClosingBalances take that offer back.
 */
#include "workspace/new_ledger_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// A choice that reports a mouse click after the click has chosen it. QAbstractButton::clicked
// cannot tell the mouse from the keyboard or a mnemonic.
class MouseClickedChoice final : public QRadioButton {
public:
    MouseClickedChoice(const QString& caption, std::function<void()> onMouseClick)
        : QRadioButton(caption), onMouseClick_(std::move(onMouseClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base handler runs first, so when onMouseClick_ runs, the click has already checked
        // the button and fromEarlierFile() reports true.
        QRadioButton::mouseReleaseEvent(event);
        // Only where a click chooses: the indicator and the caption, not the space beside them.
        if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
            onMouseClick_();
        }
    }

private:
    std::function<void()> onMouseClick_;
};

}  // namespace

NewLedgerWindow::NewLedgerWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("newLedgerWindow"));
    setWindowTitle(text("新規作成"));
    useFixedFrame(this);

    fromNothing_ = new QRadioButton(text("新規作成(&N)"));
    fromNothing_->setObjectName(QStringLiteral("fromNothingChoice"));
    fromEarlierFile_ = new MouseClickedChoice(text("以前のファイルから情報を取得(&O)"),
                                              [this] { emit earlierFileClicked(); });
    fromEarlierFile_->setObjectName(QStringLiteral("fromEarlierFileChoice"));
    fromNothing_->setChecked(true);

    auto* frame = named<QGroupBox>("creationMethodFrame");
    frame->setTitle(text("作成方法選択"));
    auto* choices = new QVBoxLayout(frame);
    choices->addWidget(fromNothing_);
    choices->addWidget(fromEarlierFile_);

    keepStoredBalances_ = named<QRadioButton>("keepOpeningBalancesChoice");
    keepStoredBalances_->setText(text("前年度ファイルの期首残高をそのまま使う(&S)"));
    carryClosingBalances_ = named<QRadioButton>("carryClosingBalancesChoice");
    carryClosingBalances_->setText(
        text("前年度の期末残高を期首残高にする（当期純利益は下の資本科目へ）(&Z)"));
    // Radio buttons that share a parent widget exclude each other, so the two creation choices
    // form one pair and the two balance choices another.
    keepStoredBalances_->setChecked(true);
    retainedAccountBox_ = named<QComboBox>("retainedAccountBox");
    retainedAccountBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    retainedAccountBox_->setMinimumContentsLength(15);  // an account name's length

    openingBalanceFrame_ = named<QGroupBox>("openingBalanceFrame");
    openingBalanceFrame_->setTitle(text("期首残高"));
    auto* balanceChoices = new QGridLayout(openingBalanceFrame_);
    balanceChoices->addWidget(keepStoredBalances_, 0, 0, 1, 2);
    balanceChoices->addWidget(carryClosingBalances_, 1, 0, 1, 2);
    retainedAccountLabel_ = caption("当期純利益の振替先(&R)", retainedAccountBox_);
    balanceChoices->addWidget(retainedAccountLabel_, 2, 0, Qt::AlignRight);
    balanceChoices->addWidget(retainedAccountBox_, 2, 1, Qt::AlignLeft);

    auto* next = button("次へ(&N)", "nextButton");
    cancelButton_ = button("キャンセル(&C)", "cancelButton");
    next->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(cancelButton_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(frame);
    column->addWidget(openingBalanceFrame_);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(next, &QPushButton::clicked, this, &NewLedgerWindow::nextRequested);
    connect(cancelButton_, &QPushButton::clicked, this, &NewLedgerWindow::cancelRequested);
    // keepStoredBalances_ needs no connection: checking it unchecks carryClosingBalances_, whose
    // toggled signal runs the update.
    for (QRadioButton* choice : {fromNothing_, fromEarlierFile_, carryClosingBalances_}) {
        connect(choice, &QRadioButton::toggled, this, &NewLedgerWindow::updateOpeningBalanceChoice);
    }
    updateOpeningBalanceChoice();
}

void NewLedgerWindow::present() {
    // A window already on screen keeps the user's choices; only a hidden one is reset.
    if (!isVisible()) {
        fromNothing_->setChecked(true);
        fromNothing_->setFocus();
        // Shown anew, the step has no earlier file loaded: the ledger was cleared, or step 2
        // went back after the journal was dropped.
        withdrawClosingBalances();
    }
    window_parts::present(this);
}

bool NewLedgerWindow::fromEarlierFile() const { return fromEarlierFile_->isChecked(); }

void NewLedgerWindow::offerClosingBalances(const QStringList& capitalAccounts,
                                           const QString& suggested) {
    closingBalancesOffered_ = true;
    // Each offer starts from keeping the stored balances. A suggested name not in capitalAccounts
    // makes indexOf give -1, which leaves nothing chosen.
    keepStoredBalances_->setChecked(true);
    retainedAccountBox_->clear();
    retainedAccountBox_->addItems(capitalAccounts);
    retainedAccountBox_->setCurrentIndex(static_cast<int>(capitalAccounts.indexOf(suggested)));
    updateOpeningBalanceChoice();
}

void NewLedgerWindow::withdrawClosingBalances() {
    closingBalancesOffered_ = false;
    keepStoredBalances_->setChecked(true);
    retainedAccountBox_->clear();
    updateOpeningBalanceChoice();
}

bool NewLedgerWindow::carriesClosingBalances() const {
    // All three must hold. For example, carry left checked while 新規作成 is chosen still gives false.
    return closingBalancesOffered_ && fromEarlierFile_->isChecked() &&
           carryClosingBalances_->isChecked();
}

// Returns the box's text whether or not carrying is chosen, so it is read together with
// carriesClosingBalances.
QString NewLedgerWindow::retainedAccount() const { return retainedAccountBox_->currentText(); }

void NewLedgerWindow::updateOpeningBalanceChoice() {
    // A disabled frame also disables its children. The box and its label additionally need carry
    // checked and at least one account, so after withdrawClosingBalances empties the box, both
    // stay disabled.
    openingBalanceFrame_->setEnabled(closingBalancesOffered_ && fromEarlierFile_->isChecked());
    const bool carrying = carryClosingBalances_->isChecked() && retainedAccountBox_->count() > 0;
    retainedAccountBox_->setEnabled(carrying);
    retainedAccountLabel_->setEnabled(carrying);
}

void NewLedgerWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is キャンセル, which clears the ledger; QDialog would only reject, as the close box
    // does.
    if (event->matches(QKeySequence::Cancel)) {
        cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tallyleaf
