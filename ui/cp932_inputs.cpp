/*
 * Builds the program's text boxes and account choosers, limited in code page 932 bytes.
 * Cp932LengthValidator refuses text that cp932::byteLength cannot encode or that runs over the
 * limit. The limitTo functions pair it with a character limit, and the date, amount and chooser
 * helpers add sizing, alignment and formatting on top.
 */
#include "ui/cp932_inputs.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "ui/focus_hooks.h"
#include "ui/half_width_validator.h"
#include "ui/window_parts.h"

namespace tallyleaf {

Cp932LengthValidator::Cp932LengthValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp932LengthValidator::validate(QString& input, int& /*position*/) const {
    const auto bytes = cp932::byteLength(input.toStdString());
    // An empty result from byteLength, given for text it cannot encode, is refused just as an
    // overlong text is; Invalid makes the box reject the edit outright rather than hold it as
    // unfinished.
    return bytes && *bytes <= maxBytes_ ? Acceptable : Invalid;
}

void limitToBytes(QLineEdit* box, std::size_t maxBytes) {
    // No text takes fewer bytes than characters, so the byte limit is also a character limit.
    box->setMaxLength(static_cast<int>(maxBytes));
    // The box parents the validator, so Qt deletes the validator with the box.
    box->setValidator(new Cp932LengthValidator(maxBytes, box));
}

void limitToBytes(QComboBox* chooser, std::size_t maxBytes) {
    // A chooser gets no maximum length here; the validator alone keeps its typed text within the
    // limit.
    chooser->setValidator(new Cp932LengthValidator(maxBytes, chooser));
}

void limitToHalfWidthNumbers(QLineEdit* box, std::size_t maxBytes) {
    // Counted in characters, a full-width text fits as well as its half-width form does.
    box->setMaxLength(static_cast<int>(maxBytes));
    box->setValidator(new HalfWidthNumberValidator(maxBytes, box));
}

QLineEdit* dateBox(const char* objectName) {
    auto* box = window_parts::named<QLineEdit>(objectName);
    limitToHalfWidthNumbers(box, kDateBytes);
    // Measured with the box's own font, so the width follows whatever font the box is given.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
    return box;
}

void equipAmountBox(QLineEdit* box) {
    limitToHalfWidthNumbers(box, kAmountBytes);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // formatAmountText works on the UTF-8 form of the text; its result replaces the box's text
    // only when the two differ.
    onFocusLeave(box, [box] {
        const QString formatted =
            QString::fromStdString(formatAmountText(box->text().toStdString()));
        if (formatted != box->text()) box->setText(formatted);
    });
}

QComboBox* accountChooser(const char* objectName, int shownCharacters) {
    auto* chooser = window_parts::named<QComboBox>(objectName);
    chooser->setEditable(true);
    chooser->setInsertPolicy(QComboBox::NoInsert);
    // A QCompleter matches without regard to case unless told otherwise.
    chooser->completer()->setCaseSensitivity(Qt::CaseSensitive);
    chooser->setMaxVisibleItems(20);
    // A long account name must not widen the window.
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With AdjustToMinimumContentsLengthWithIcon, the width comes from this character count rather
    // than from the longest item.
    chooser->setMinimumContentsLength(shownCharacters);
    return chooser;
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

}  // namespace tallyleaf
