// The keys of a window's undo and redo items, in a text box of that window, undo and redo what was
// typed into the box, and reach the items everywhere else. Qt leaves a key to a text box only when
// the desktop counts it as the box's own, and desktops differ: on X11 redo is Ctrl+Shift+Z, so
// Ctrl+Y typed into a box would otherwise redo a change of the ledger.
#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace tallyleaf {

class TextBoxUndoKeys final : public QObject {
public:
    // Watches the window for as long as it lives; the actions must outlive it too.
    TextBoxUndoKeys(QWidget& window, const QAction& undo, const QAction& redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    const QAction& undo_;
    const QAction& redo_;
};

}  // namespace tallyleaf
