// What a list shows when the mouse rests on a cell: the tip that the view would raise.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace tallyleaf::testing {

// The tip for the cell, or the empty text when none is raised. The view must be shown.
inline QString tipOfCell(QAbstractItemView& view, const QModelIndex& index) {
    // A tip hides only after a delay: put away any earlier one first.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel")) top->hide();
    }
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace tallyleaf::testing
