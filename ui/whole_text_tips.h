// A cell that its column is too narrow for shows "…" at its end; resting the mouse on it shows
// the whole text. Cells shown whole show no tip.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace tallyleaf {

class WholeTextTipDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether the cell's text, drawn with this option, does not fit and is cut.
    bool isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// Gives every cell of the view the tip of its whole text when it is cut.
void showCutTextsWhole(QAbstractItemView* view);

}  // namespace tallyleaf
