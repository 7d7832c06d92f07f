/*
 * Builds a fixed-size dialog of entry boxes for one journal row, fills it from that row, and then
 * either writes a corrected entry back or removes the row through the ledger model. The boxes are
 * made once in the constructor and handed to equipEntryBoxes and an EntryAssistant; load can later
 * show another row in the same boxes. change and remove both look the row up again by its id
 * through currentPosition, because positions may have moved since load, and they stop with a
 * message once the row is gone. A successful change reports the row's new position through
 * rowCorrected and then accepts the dialog.
 */
#include "workspace/journal_correction_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/tax_pairs.h"
#include "ui/cp932_inputs.h"
#include "ui/window_parts.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

// Shared by the debit and credit choosers, so both are built alike.
constexpr int kChooserCharacters = 12;

}  // namespace

JournalCorrectionWindow::JournalCorrectionWindow(LedgerModel& ledgerModel,
                                                 MessageBoxes& messageBoxes, JournalRowId row,
                                                 QWidget* parent)
    : QDialog(parent), ledgerModel_(ledgerModel), messageBoxes_(messageBoxes) {
    setObjectName(QStringLiteral("journalCorrectionWindow"));
    setWindowTitle(text("仕訳訂正"));
    useFixedFrame(this);

    // A braced list fills EntryBoxes in its member declaration order. It must be complete before
    // equipEntryBoxes and the assistant, which both take boxes_.
    boxes_ = {dateBox("dateBox"),
              accountChooser("debitAccountChooser", kChooserCharacters),
              named<QLineEdit>("debitAmountBox"),
              accountChooser("creditAccountChooser", kChooserCharacters),
              named<QLineEdit>("creditAmountBox"),
              named<QLineEdit>("descriptionBox"),
              partyChooser("partyChooser"),
              registrationNumberBox("registrationNumberBox"),
              taxCodeChooser("taxCodeChooser")};
    equipEntryBoxes(boxes_);
    // Parented to the dialog, so it is deleted with it. load calls it, so it must exist before
    // load runs at the end of the constructor.
    assistant_ = new EntryAssistant(boxes_, ledgerModel_, this);
    // Sized from a grouped sample rather than from the row's amount, so the box width does not
    // change with the row shown.
    fitTo(boxes_.debitAmount, QStringLiteral("9,999,999,999,999"));
    fitTo(boxes_.creditAmount, QStringLiteral("9,999,999,999,999"));
    // Sized to half of kDescriptionBytes copies of one wide character; for example, with
    // kDescriptionBytes at 80 the box fits 40 of them.
    fitTo(boxes_.description, QString(kDescriptionBytes / 2, QChar(0x3042)));

    auto* dateHint = new QLabel(text("例：2004/01/10"));
    dateHint->setObjectName(QStringLiteral("dateHint"));
    dateHint->setEnabled(false);  // drawn greyed: it is a hint, not data

    auto* change = button("変更(&H)", "changeButton");
    auto* remove = button("削除(&D)", "deleteButton");
    auto* cancel = button("キャンセル(&C)", "cancelButton");
    // Enter in a box presses the change button, not delete or cancel.
    change->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(caption("日付", "dateLabel", boxes_.date), 0, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(boxes_.date);
    dateRow->addWidget(dateHint);
    dateRow->addStretch(1);
    // The date row spans the three columns to the right, so the hint sits beside the box instead
    // of widening column 1.
    grid->addLayout(dateRow, 0, 1, 1, 3);
    grid->addWidget(caption("借方", "debitAccountLabel", boxes_.debitAccount), 1, 0);
    grid->addWidget(boxes_.debitAccount, 1, 1);
    grid->addWidget(caption("借方金額", "debitAmountLabel", boxes_.debitAmount), 1, 2);
    grid->addWidget(boxes_.debitAmount, 1, 3);
    grid->addWidget(caption("貸方", "creditAccountLabel", boxes_.creditAccount), 2, 0);
    grid->addWidget(boxes_.creditAccount, 2, 1);
    grid->addWidget(caption("貸方金額", "creditAmountLabel", boxes_.creditAmount), 2, 2);
    grid->addWidget(boxes_.creditAmount, 2, 3);
    grid->addWidget(caption("適用", "descriptionLabel", boxes_.description), 3, 0);
    grid->addWidget(boxes_.description, 3, 1, 1, 3);
    grid->addWidget(caption("取引先(&T)", "partyLabel", boxes_.party), 4, 0);
    grid->addWidget(boxes_.party, 4, 1);
    grid->addWidget(caption("登録番号(&R)", "registrationNumberLabel", boxes_.registrationNumber),
                    4, 2);
    grid->addWidget(boxes_.registrationNumber, 4, 3);
    grid->addWidget(caption("税区分(&Z)", "taxCodeLabel", boxes_.taxCode), 5, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(boxes_.taxCode);
    codeRow->addStretch(1);
    grid->addLayout(codeRow, 5, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* const order[] = {boxes_.date,
                              boxes_.debitAccount,
                              boxes_.debitAmount,
                              boxes_.creditAccount,
                              boxes_.creditAmount,
                              boxes_.description,
                              boxes_.party,
                              boxes_.registrationNumber,
                              boxes_.taxCode,
                              change,
                              remove,
                              cancel};
    // Chains each widget to the next, so Tab runs through the boxes in entry order and then
    // through the three buttons.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(change, &QPushButton::clicked, this, &JournalCorrectionWindow::change);
    connect(remove, &QPushButton::clicked, this, &JournalCorrectionWindow::remove);
    // Escape and the close box reject the dialog as well: all three leave the row alone.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Called last, because it needs the choosers, the assistant and every box to be built already.
    load(row);
}

// rowId_ is set first, so currentPosition follows this row from now on. positionOf(row).value()
// throws std::bad_optional_access when the row is absent, which is why the row must be in the
// journal.
void JournalCorrectionWindow::load(JournalRowId row) {
    rowId_ = row;
    const Journal& journal = ledgerModel_.document().journal();
    const JournalRow shown = typedEntryOf(ledgerModel_.document(), journal.positionOf(row).value());
    // The choosers first: refilling one empties its text.
    fillChooser(boxes_.debitAccount, shown.debitAccount);
    fillChooser(boxes_.creditAccount, shown.creditAccount);
    // showEntry receives every box's text, the choosers included, only after they have been
    // refilled.
    assistant_->showEntry(textsOf(shown));
    // Focus goes back to the date every time, including when the window is reused for another row.
    boxes_.date->setFocus();
}

// Example: for a row whose account is no longer in the chart, the list is that name followed by
// the chart's names, and index 0 shows it. A name that is still in the chart appears twice.
void JournalCorrectionWindow::fillChooser(QComboBox* chooser, std::string_view ownName) {
    // The row's own name first, even when it is also in the chart, so that it is what shows.
    QStringList names{text(ownName)};
    for (const std::string& name : ledgerModel_.document().accountNames()) {
        names << QString::fromStdString(name);
    }
    // The old items are dropped whole, so index 0 is set explicitly afterwards.
    chooser->clear();
    chooser->addItems(names);
    chooser->setCurrentIndex(0);
}

std::optional<std::size_t> JournalCorrectionWindow::currentPosition() {
    const auto position = ledgerModel_.document().journal().positionOf(rowId_);
    // The message is given here, so change and remove only have to return on nullopt.
    if (!position) messageBoxes_.tell(text(messages::kEntryAlreadyDeleted), MessageIcon::error);
    return position;
}

// Checks in this order: that the row still exists, then the typed texts, then confirmEntryRows.
// Any refusal leaves the dialog open with what was typed.
void JournalCorrectionWindow::change() {
    const auto position = currentPosition();
    if (!position) return;
    const JournalEntryTexts texts = boxes_.texts();
    if (const auto refused = checkCorrection(texts)) {
        messageBoxes_.tell(refused->notice);
        // Only a malformed registration number moves the focus; other refusals leave it where it
        // was.
        if (refused->failedCheck == EntryCheck::registrationNumberShape) {
            boxes_.registrationNumber->setFocus(Qt::OtherFocusReason);
            boxes_.registrationNumber->selectAll();
        }
        return;
    }
    auto rows = confirmEntryRows(boxes_, texts, ledgerModel_.document(), messageBoxes_);
    if (!rows) return;
    // Passes the position found at the start of this call; the returned position, where the
    // corrected entry now stands, can differ from it.
    const std::size_t placed = ledgerModel_.correctEntry(*position, std::move(*rows));
    // Sent before accept, while the dialog is still open.
    emit rowCorrected(static_cast<int>(placed));
    accept();
}

void JournalCorrectionWindow::remove() {
    const auto position = currentPosition();
    if (!position) return;
    // Any answer but yes leaves both the row and the dialog as they are.
    if (!messageBoxes_.ask(text(messages::kConfirmDeleteEntry), MessageAnswer::yes)) return;
    ledgerModel_.removeJournalRow(*position);
    accept();
}

}  // namespace tallyleaf
