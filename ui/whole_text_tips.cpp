#include "ui/whole_text_tips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace tallyleaf {

bool WholeTextTipDelegate::isCut(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    if (shown.text.isEmpty()) return false;
    const QWidget* widget = shown.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // As the style draws it: inside the text rectangle, less a margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, widget);
    return shown.fontMetrics.horizontalAdvance(shown.text) > textRect.width() - 2 * margin;
}

bool WholeTextTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    if (!isCut(option, index)) {
        QToolTip::hideText();
        return true;
    }
    // Shown while the mouse stays on the cell, whose rectangle is in the viewport's coordinates.
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                       option.rect);
    return true;
}

void showCutTextsWhole(QAbstractItemView* view) {
    view->setItemDelegate(new WholeTextTipDelegate(view));
}

}  // namespace tallyleaf
