/*
 * Tests TextBoxUndoKeys. While an editable text box has focus, including the line edit of an
 * editable combo box, it lets that box's own undo and redo take the window's undo and redo
 * shortcuts. Anywhere else the same keys trigger the window's actions. A shared counter records
 * how often the actions ran, and the box text after each key shows whether the box itself undid
 * and redid.
 */
#include "ui/text_box_undo_keys.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tallyleaf::testing {
namespace {

// Keys that no desktop gives a text box, so that only TextBoxUndoKeys can keep them there: as
// Ctrl+Y is on X11, where a box's own redo is Ctrl+Shift+Z.
const QKeyCombination kUndoKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_U);
const QKeyCombination kRedoKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Y);

TEST(TextBoxUndoKeysTest, AnEditableBoxKeepsTheKeysAndEverywhereElseTheyRunTheItems) {
    QWidget window;
    // The controls are created with new and have no parent until the layout places them on window,
    // which then owns them.
    auto* box = new QLineEdit;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* chooser = new QComboBox;
    chooser->setEditable(true);
    auto* button = new QPushButton(QStringLiteral("button"));
    auto* column = new QVBoxLayout(&window);
    for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(readOnly),
                             static_cast<QWidget*>(chooser), static_cast<QWidget*>(button)}) {
        column->addWidget(control);
    }
    QAction undo;
    QAction redo;
    undo.setShortcut(kUndoKey);
    redo.setShortcut(kRedoKey);
    window.addAction(&undo);
    window.addAction(&redo);
    // Counts the runs of both actions together. Each case expects either none or both.
    int itemsRun = 0;
    QObject::connect(&undo, &QAction::triggered, [&] { ++itemsRun; });
    QObject::connect(&redo, &QAction::triggered, [&] { ++itemsRun; });
    new TextBoxUndoKeys(window, undo, redo);
    window.show();
    window.activateWindow();
    // Window-level shortcuts only fire in the active window, so the keys below would do nothing
    // until then.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        const char* name;
        QWidget* focus;
        // The combo box is given focus, but its inner line edit is the widget whose text is
        // checked.
        QLineEdit* typedInto;  // nullptr: nothing can be typed there
    };
    const Case cases[] = {
        {"text box", box, box},
        {"chooser", chooser, chooser->lineEdit()},
        {"read-only box", readOnly, nullptr},
        {"button", button, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so the count below covers only this case's two keys.
        itemsRun = 0;
        c.focus->setFocus();
        // The typed text gives the box something to undo. The box must take the focus first so the
        // characters land in it.
        if (c.typedInto) QTest::keyClicks(c.focus, QStringLiteral("abc"));

        QTest::keyClick(c.focus, kUndoKey.key(), kUndoKey.keyboardModifiers());
        const QString afterUndo = c.typedInto ? c.typedInto->text() : QString();
        QTest::keyClick(c.focus, kRedoKey.key(), kRedoKey.keyboardModifiers());
        const QString afterRedo = c.typedInto ? c.typedInto->text() : QString();

        if (c.typedInto) {
            // A single undo empties the box, so the three typed characters count as one undo step.
            EXPECT_EQ(afterUndo, QString());
            EXPECT_EQ(afterRedo, QStringLiteral("abc"));
        }
        // Zero where the box kept both keys for itself. Two where both keys reached the window's
        // actions.
        EXPECT_EQ(itemsRun, c.typedInto ? 0 : 2);
    }
}

}  // namespace
}  // namespace tallyleaf::testing
