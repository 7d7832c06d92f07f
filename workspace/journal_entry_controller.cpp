#include "workspace/journal_entry_controller.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <utility>

#include "ui/cp932_inputs.h"
#include "ui/window_parts.h"
#include "workspace/journal_correction_window.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {
namespace {

bool isEnterKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

JournalEntryController::JournalEntryController(QWidget& window, Widgets widgets,
                                               LedgerModel& ledgerModel, MessageBoxes& messageBoxes)
    : QObject(&window),
      window_(window),
      ledgerModel_(ledgerModel),
      messageBoxes_(messageBoxes),
      boxes_(widgets.boxes),
      addButton_(widgets.addButton),
      journalList_(widgets.journalList) {
    equipEntryBoxes(boxes_);
    assistant_ = new EntryAssistant(boxes_, ledgerModel_, this);

    connect(addButton_, &QAbstractButton::clicked, this, &JournalEntryController::addEntry);
    connect(widgets.editButton, &QAbstractButton::clicked, this,
            &JournalEntryController::editSelectedEntry);
    connect(journalList_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openCorrection(index.row()); });
    // Key presses that no box used travel up to the window: there Enter acts as the default
    // button that a QMainWindow lacks.
    window.installEventFilter(this);
}

void JournalEntryController::addEntry() {
    const JournalEntryTexts texts = boxes_.texts();
    const auto refused =
        checkNewEntry(texts, choiceNames(boxes_.debitAccount), choiceNames(boxes_.creditAccount));
    if (refused) {
        tellRefusal(*refused);
        return;
    }
    auto rows = confirmEntryRows(boxes_, texts, ledgerModel_.document(), messageBoxes_);
    if (!rows) return;

    // The date and the accounts stay for the next entry of the same day or the same accounts;
    // the date as the journal list shows it, so that the next entry starts from a clean one.
    boxes_.date->setText(QString::fromStdString(rows->front().date));
    const std::size_t position = ledgerModel_.addEntry(std::move(*rows));
    boxes_.debitAmount->clear();
    boxes_.creditAmount->clear();
    boxes_.description->clear();
    assistant_->restart();
    showRow(static_cast<int>(position));
    boxes_.date->setFocus(Qt::OtherFocusReason);
}

void JournalEntryController::tellRefusal(const EntryRefusal& refused) {
    if (refused.failedCheck == EntryCheck::debitAccountListed) {
        emptyChooser(boxes_.debitAccount);
    } else if (refused.failedCheck == EntryCheck::creditAccountListed) {
        emptyChooser(boxes_.creditAccount);
    }
    messageBoxes_.tell(refused.notice);
    if (refused.failedCheck == EntryCheck::registrationNumberShape) {
        boxes_.registrationNumber->setFocus(Qt::OtherFocusReason);
        boxes_.registrationNumber->selectAll();
    }
}

void JournalEntryController::editSelectedEntry() {
    const QModelIndexList selected = journalList_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        messageBoxes_.tell(text(messages::kSelectLineToEdit), MessageIcon::none);
        return;
    }
    openCorrection(selected.front().row());
}

void JournalEntryController::openCorrection(int position) {
    const Journal& journal = ledgerModel_.document().journal();
    if (position < 0 || static_cast<std::size_t>(position) >= journal.size()) return;
    const JournalRowId row = journal.idAt(static_cast<std::size_t>(position));

    if (correction_ == nullptr) {
        correction_ = new JournalCorrectionWindow(ledgerModel_, messageBoxes_, row, &window_);
        correction_->setAttribute(Qt::WA_DeleteOnClose);
        connect(correction_, &JournalCorrectionWindow::rowCorrected, this,
                &JournalEntryController::showRow);
    } else if (correction_->rowId() != row) {
        correction_->load(row);
    }
    window_parts::present(correction_);
}

void JournalEntryController::showRow(int position) {
    journalList_->selectRow(position);
    journalList_->scrollTo(journalList_->model()->index(position, 0));
}

bool JournalEntryController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::KeyPress ||
        !isEnterKey(*static_cast<QKeyEvent*>(event))) {
        return false;
    }
    // The window's own focus widget is where the key went, even while the system has not yet
    // made the window active.
    QWidget* focus = window_.focusWidget();
    if (focus == nullptr) return false;

    if (focus == journalList_ || journalList_->isAncestorOf(focus)) {
        // In the list Enter opens the selected line, as a double click does.
        editSelectedEntry();
    } else if (auto* focusedButton = qobject_cast<QAbstractButton*>(focus)) {
        // As in a dialog, a button that has the focus is the one Enter presses.
        focusedButton->click();
    } else {
        addButton_->click();
    }
    return true;
}

}  // namespace tallyleaf
