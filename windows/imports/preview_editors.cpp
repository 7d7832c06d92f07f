/*
 * Supplies the preview table's cell editors and hands their text to the model. createEditor
 * chooses a widget by column. setEditorData puts the cell's Edit text into it, and setModelData
 * sends the widget's text back as EditRole, where ImportPreviewModel::setData accepts or refuses
 * it. Tips are passed on to a WholeTextTipDelegate.
 */
#include "windows/imports/preview_editors.h"

#include <QComboBox>
#include <QLineEdit>

#include "ledger/attributes.h"
#include "ledger/ledger_document.h"
#include "ledger/tax_code.h"
#include "ui/cp932_inputs.h"
#include "ui/utf8_text.h"
#include "windows/imports/import_preview_model.h"

namespace tallyleaf {

PreviewEditors::PreviewEditors(const LedgerDocument& document, QObject* parent)
    : QStyledItemDelegate(parent), document_(document), tips_(this) {}

QWidget* PreviewEditors::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    switch (index.column()) {
        case ImportPreviewModel::counterAccountColumn: {
            QComboBox* chooser = accountChooser("counterAccountEditor", 8);
            chooser->setParent(parent);
            // Lists every account name in the chart, the same names findAccountByName looks up
            // when the choice is applied.
            for (const AccountRow& account : document_.accounts()) {
                chooser->addItem(text(account.name));
            }
            return chooser;
        }
        case ImportPreviewModel::taxCodeColumn: {
            auto* chooser = new QComboBox(parent);
            chooser->setObjectName(QStringLiteral("taxCodeEditor"));
            // Lists the label of every code in kAllTaxCodes.
            for (const TaxCode code : kAllTaxCodes) chooser->addItem(text(taxCodeLabel(code)));
            return chooser;
        }
        case ImportPreviewModel::partyColumn:
        case ImportPreviewModel::descriptionColumn: {
            auto* box = new QLineEdit(parent);
            const bool party = index.column() == ImportPreviewModel::partyColumn;
            box->setObjectName(party ? QStringLiteral("partyEditor")
                                     : QStringLiteral("descriptionEditor"));
            // Keeps typed text within the byte limits of the party and description fields.
            limitToBytes(box, party ? kPartyWidth : kDescriptionBytes);
            return box;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void PreviewEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString shown = index.data(Qt::EditRole).toString();
    if (auto* chooser = qobject_cast<QComboBox*>(editor)) {
        // Text missing from the list, such as an account the chart lacks, gives index -1; an
        // editable chooser still shows that text.
        const int at = chooser->findText(shown);
        chooser->setCurrentIndex(at);
        if (chooser->isEditable()) chooser->setEditText(shown);
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        box->setText(shown);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void PreviewEditors::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    if (auto* chooser = qobject_cast<QComboBox*>(editor)) {
        // The chooser's current text goes back as EditRole, the role ImportPreviewModel::setData
        // accepts for these columns.
        model->setData(index, chooser->currentText(), Qt::EditRole);
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, box->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool PreviewEditors::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Lets a cell whose text is cut off show that text in full as a tip.
    return tips_.helpEvent(event, view, option, index);
}

}  // namespace tallyleaf
