#include "workspace/entry_boxes.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/cp932_inputs.h"

namespace tallyleaf {
namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

JournalEntryTexts EntryBoxes::texts() const {
    return {date->text().toStdString(),         debitAccount->currentText().toStdString(),
            debitAmount->text().toStdString(),  creditAccount->currentText().toStdString(),
            creditAmount->text().toStdString(), description->text().toStdString()};
}

void EntryBoxes::show(const JournalEntryTexts& texts) const {
    date->setText(toQt(texts.date));
    debitAccount->setEditText(toQt(texts.debitAccount));
    debitAmount->setText(toQt(texts.debitAmount));
    creditAccount->setEditText(toQt(texts.creditAccount));
    creditAmount->setText(toQt(texts.creditAmount));
    description->setText(toQt(texts.description));
}

void equipEntryBoxes(const EntryBoxes& boxes) {
    limitToHalfWidthNumbers(boxes.date, kDateBytes);
    limitToBytes(boxes.debitAccount, kAccountNameBytes);
    equipAmountBox(boxes.debitAmount);
    limitToBytes(boxes.creditAccount, kAccountNameBytes);
    equipAmountBox(boxes.creditAmount);
    limitToBytes(boxes.description, kDescriptionBytes);
}

}  // namespace tallyleaf
