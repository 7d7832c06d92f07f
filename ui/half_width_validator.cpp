/*
 * Turns full-width number text into half-width before the inherited byte-length check runs, and
 * keeps the cursor after the same characters.
 */
#include "ui/half_width_validator.h"

#include "ledger/half_width_input.h"

namespace tallyleaf {
namespace {

QString halfWidth(const QString& text) {
    return QString::fromStdString(toHalfWidthNumberText(text.toStdString()));
}

}  // namespace

HalfWidthNumberValidator::HalfWidthNumberValidator(std::size_t maxBytes, QObject* parent)
    : Cp932LengthValidator(maxBytes, parent) {}

QValidator::State HalfWidthNumberValidator::validate(QString& input, int& position) const {
    const QString converted = halfWidth(input);
    if (converted != input) {
        // Converting only the text before the cursor gives the cursor's place in the converted
        // text, even if the length changes.
        position = static_cast<int>(halfWidth(input.left(position)).size());
        input = converted;
    }
    return Cp932LengthValidator::validate(input, position);
}

}  // namespace tallyleaf
