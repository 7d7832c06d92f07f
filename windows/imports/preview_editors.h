// The editors of the preview's corrections: the chart's accounts for 相手科目, the labels for
// 税区分, and 取引先 and 適用 limited to their fields' bytes. A cut cell shows its whole text as a
// tip, as every list does.
#pragma once

#include <QStyledItemDelegate>

#include "ui/whole_text_tips.h"

namespace tallyleaf {

class LedgerDocument;

class PreviewEditors final : public QStyledItemDelegate {
    Q_OBJECT

public:
    PreviewEditors(const LedgerDocument& document, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const LedgerDocument& document_;
    WholeTextTipDelegate tips_;
};

}  // namespace tallyleaf
