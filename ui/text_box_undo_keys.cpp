#include "ui/text_box_undo_keys.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace tallyleaf {
namespace {

// The box that typing goes into when this control has the focus, or nullptr.
QLineEdit* editableBox(QWidget* focus) {
    QLineEdit* box = qobject_cast<QLineEdit*>(focus);
    if (auto* chooser = qobject_cast<QComboBox*>(focus)) box = chooser->lineEdit();
    return box != nullptr && !box->isReadOnly() ? box : nullptr;
}

bool isShortcutOf(const QKeyEvent& key, const QAction& action) {
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    return action.shortcuts().contains(pressed);
}

}  // namespace

TextBoxUndoKeys::TextBoxUndoKeys(QWidget& window, const QAction& undo, const QAction& redo)
    : QObject(&window), window_(window), undo_(undo), redo_(redo) {
    // A key that the box did not take travels up to its window.
    window.installEventFilter(this);
}

bool TextBoxUndoKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool shortcutOverride = event->type() == QEvent::ShortcutOverride;
    if (watched != &window_ || (!shortcutOverride && event->type() != QEvent::KeyPress)) {
        return false;
    }
    QLineEdit* box = editableBox(window_.focusWidget());
    if (box == nullptr) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const bool undo = isShortcutOf(key, undo_);
    if (!undo && !isShortcutOf(key, redo_)) return false;

    if (shortcutOverride) {
        // Accepted, the key goes to the box as a key press instead of to the menu item.
        event->accept();
    } else if (undo) {
        box->undo();
    } else {
        box->redo();
    }
    return true;
}

}  // namespace tallyleaf
