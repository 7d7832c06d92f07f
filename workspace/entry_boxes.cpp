#include "workspace/entry_boxes.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include <string>
#include <vector>

#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "workspace/focus_hooks.h"

namespace tallyleaf {
namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }

void limitBox(QLineEdit* box, std::size_t maxBytes) {
    // No text takes fewer bytes than characters, so the byte limit is also a character limit.
    box->setMaxLength(static_cast<int>(maxBytes));
    box->setValidator(new Cp932LengthValidator(maxBytes, box));
}

void equipChooser(QComboBox* chooser) {
    chooser->setEditable(true);
    // Typing picks from the list but never adds to it.
    chooser->setInsertPolicy(QComboBox::NoInsert);
    // Names are compared exactly, so completion must not change their case.
    chooser->completer()->setCaseSensitivity(Qt::CaseSensitive);
    chooser->setValidator(new Cp932LengthValidator(kAccountNameBytes, chooser));
}

}  // namespace

void equipAmountBox(QLineEdit* box) {
    limitBox(box, kAmountBytes);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    onFocusLeave(box, [box] {
        const QString formatted = toQt(formatAmountText(box->text().toStdString()));
        if (formatted != box->text()) box->setText(formatted);
    });
}

Cp932LengthValidator::Cp932LengthValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp932LengthValidator::validate(QString& input, int& /*position*/) const {
    const auto bytes = cp932::byteLength(input.toStdString());
    return bytes && *bytes <= maxBytes_ ? Acceptable : Invalid;
}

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
    limitBox(boxes.date, kDateBytes);
    equipChooser(boxes.debitAccount);
    equipAmountBox(boxes.debitAmount);
    equipChooser(boxes.creditAccount);
    equipAmountBox(boxes.creditAmount);
    limitBox(boxes.description, kDescriptionBytes);
}

std::vector<std::string> choiceNames(const QComboBox* chooser) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(chooser->count()));
    for (int i = 0; i < chooser->count(); ++i) names.push_back(chooser->itemText(i).toStdString());
    return names;
}

void emptyChooser(QComboBox* chooser) {
    chooser->setCurrentIndex(-1);
    chooser->clearEditText();
}

void tellRefusal(MessageBoxes& messageBoxes, const EntryRefusal& refusal) {
    messageBoxes.tell(toQt(refusal.message),
                      refusal.icon == RefusalIcon::error ? MessageIcon::error : MessageIcon::none);
}

}  // namespace tallyleaf
