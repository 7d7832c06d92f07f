/*
 * Edits one account row of a working chart model that the dialog holds by reference, through the
 * shared account fields. load records the row's id and fills the fields from that row. Focus hooks
 * then refill class2 and class3 from the choice above them as the user moves through the choosers.
 * change finds the row again by that id, checks the edited inputs, and replaces the row before
 * accepting, so load must have run before change.
 */
#include "windows/accounts/account_change_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_checks.h"
#include "accounts/account_messages.h"
#include "ui/focus_hooks.h"
#include "ui/message_boxes.h"
#include "ui/window_parts.h"
#include "windows/accounts/working_chart_model.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

}  // namespace

AccountChangeDialog::AccountChangeDialog(WorkingChartModel& workingCopy, MessageBoxes& messages,
                                         QWidget* parent)
    : QDialog(parent), workingCopy_(workingCopy), messages_(messages) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(text("勘定科目変更"));
    useFixedFrame(this);

    auto* change = button("変更(&H)", "Command1");
    auto* cancel = button("キャンセル(&C)", "Command2");
    change->setDefault(true);
    // The two buttons are placed inside the fields' frame, under the inputs.
    fields_ = makeAccountFields(ClassChoiceSet::changeDialog, {change, cancel});

    auto* column = new QVBoxLayout(this);
    column->addWidget(fields_.frame);
    // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* const order[] = {fields_.code,    fields_.name,         fields_.class1,
                              fields_.class2,  fields_.class3,       fields_.openingBalance,
                              fields_.taxCode, fields_.businessType, change,
                              cancel};
    // Each widget is chained to the one before it, which gives the whole sequence from code to
    // cancel; starting at 1 keeps order[i - 1] in range.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The class1 is picked afresh each time the user enters its chooser.
    onFocusEnter(fields_.class1, [this] { fields_.offerClass1(); });
    // After offerClass1 clears the selection, leaving without a pick leaves class2 empty.
    onFocusLeave(fields_.class1, [this] { fields_.refillClass2(); });
    // The opening balance rule follows a new class1 only here, not on leaving its chooser.
    onFocusEnter(fields_.class2, [this] {
        // refillClass2 returns false when no class1 is selected, so the rule is never judged on an
        // empty class1 text.
        if (fields_.refillClass2()) fields_.applyOpeningBalanceRule();
    });
    // class3 is refilled both on leaving class2 and on entering class3, so it always matches the
    // class2 shown.
    onFocusLeave(fields_.class2, [this] { fields_.refillClass3(); });
    onFocusEnter(fields_.class3, [this] { fields_.refillClass3(); });

    connect(change, &QPushButton::clicked, this, &AccountChangeDialog::change);
    // Escape and the close box reject the dialog too: all three leave the working copy alone.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AccountChangeDialog::load(WorkingRowId row) {
    rowId_ = row;
    const WorkingChart& chart = workingCopy_.chart();
    // value() on a missing position is not guarded here, so the caller must pass a row that is
    // still in the working copy.
    const AccountRow& account = chart[chart.positionOf(row).value()];
    fields_.code->setText(QString::fromStdString(account.code));
    fields_.name->setText(QString::fromStdString(account.name));
    fields_.openingBalance->setText(QString::fromStdString(account.openingBalance));
    // Each chooser shows the row's own text as its only entry, even an empty class3.
    fillChooser(fields_.class1, {account.class1});
    fillChooser(fields_.class2, {account.class2});
    fillChooser(fields_.class3, {account.class3});
    // This runs after class1 is filled because the rule reads the class1 chooser's text; a 収益 or
    // 費用 row shows "0", disabled.
    fields_.applyOpeningBalanceRule();
    fields_.showAttributes(account.attributes);
    fields_.code->setFocus();
}

void AccountChangeDialog::change() {
    // The position is looked up again at click time, because rows may have been added or deleted
    // since load.
    const auto position = workingCopy_.chart().positionOf(rowId_);
    if (!position) {
        messages_.tell(text(messages::kAccountLeftWorkingCopy), MessageIcon::error);
        return;
    }
    const AccountRow edited = fields_.inputs();
    // A refusal shows its message and leaves both the dialog and the working copy as they were.
    if (const auto refused = checkChangedAccount(edited)) {
        messages_.tell(*refused);
        return;
    }
    // The old row is removed at its current position, then the edited row is added.
    workingCopy_.remove(*position);
    workingCopy_.add(edited);
    accept();
}

}  // namespace tallyleaf
