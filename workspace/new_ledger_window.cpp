#include "workspace/new_ledger_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

    auto* next = button("次へ(&N)", "nextButton");
    cancelButton_ = button("キャンセル(&C)", "cancelButton");
    next->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(cancelButton_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(frame);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(next, &QPushButton::clicked, this, &NewLedgerWindow::nextRequested);
    connect(cancelButton_, &QPushButton::clicked, this, &NewLedgerWindow::cancelRequested);
}

void NewLedgerWindow::present() {
    if (!isVisible()) {
        fromNothing_->setChecked(true);
        fromNothing_->setFocus();
    }
    window_parts::present(this);
}

bool NewLedgerWindow::fromEarlierFile() const { return fromEarlierFile_->isChecked(); }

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
