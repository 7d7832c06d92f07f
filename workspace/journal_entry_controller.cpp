#include "workspace/journal_entry_controller.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>

#include <stdexcept>
#include <string>

#include "workspace/journal_correction_window.h"

namespace tallyleaf {
namespace {

template <typename Widget>
Widget* part(QMainWindow& window, const char* objectName) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
    if (found == nullptr) throw std::logic_error(std::string("main window lacks ") + objectName);
    return found;
}

bool isEnterKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

JournalEntryController::JournalEntryController(QMainWindow& window, Workspace& workspace,
                                               MessageBoxes& messageBoxes)
    : QObject(&window), window_(window), workspace_(workspace), messageBoxes_(messageBoxes) {
    boxes_ = {
        part<QLineEdit>(window, "entryDateBox"),    part<QComboBox>(window, "debitAccountChooser"),
        part<QLineEdit>(window, "debitAmountBox"),  part<QComboBox>(window, "creditAccountChooser"),
        part<QLineEdit>(window, "creditAmountBox"), part<QLineEdit>(window, "descriptionBox")};
    equipEntryBoxes(boxes_);
    addButton_ = part<QAbstractButton>(window, "addEntryButton");
    journalList_ = part<QTableView>(window, "journalList");

    connect(addButton_, &QAbstractButton::clicked, this, &JournalEntryController::addEntry);
    connect(part<QAbstractButton>(window, "editEntryButton"), &QAbstractButton::clicked, this,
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
        if (refused->failedCheck == EntryCheck::debitAccountListed) {
            emptyChooser(boxes_.debitAccount);
        } else if (refused->failedCheck == EntryCheck::creditAccountListed) {
            emptyChooser(boxes_.creditAccount);
        }
        tellRefusal(messageBoxes_, *refused);
        return;
    }

    const std::size_t position =
        workspace_.addJournalRow(buildJournalRow(texts, workspace_.document()));
    // The date and the accounts stay for the next entry of the same day or the same accounts.
    boxes_.debitAmount->clear();
    boxes_.creditAmount->clear();
    boxes_.description->clear();
    showRow(static_cast<int>(position));
    boxes_.date->setFocus(Qt::OtherFocusReason);
}

void JournalEntryController::editSelectedEntry() {
    const QModelIndexList selected = journalList_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        messageBoxes_.tell(QString::fromUtf8(messages::kSelectLineToEdit), MessageIcon::none);
        return;
    }
    openCorrection(selected.front().row());
}

void JournalEntryController::openCorrection(int position) {
    const Journal& journal = workspace_.document().journal();
    if (position < 0 || static_cast<std::size_t>(position) >= journal.size()) return;
    const JournalRowId row = journal.idAt(static_cast<std::size_t>(position));

    if (correction_ == nullptr) {
        correction_ = new JournalCorrectionWindow(workspace_, messageBoxes_, row, &window_);
        correction_->setAttribute(Qt::WA_DeleteOnClose);
        connect(correction_, &JournalCorrectionWindow::rowCorrected, this,
                &JournalEntryController::showRow);
    } else if (correction_->rowId() != row) {
        correction_->load(row);
    }
    correction_->show();
    correction_->raise();
    correction_->activateWindow();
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
