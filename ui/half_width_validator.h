// The validator of the amount and date boxes: what an input method gives in its full-width mode
// (１２，０００, ２００４／１／５) becomes half-width as soon as it lands in the box, whether
// typed, committed by the input method, pasted or set, so that every check sees the converted
// text. Text still being composed is not in the box yet and stays as the input method shows it.
#pragma once

#include "ui/cp932_inputs.h"

namespace tallyleaf {

class HalfWidthNumberValidator final : public Cp932LengthValidator {
    Q_OBJECT

public:
    explicit HalfWidthNumberValidator(std::size_t maxBytes, QObject* parent = nullptr);

    // Converts the input, keeps the cursor after the same characters, then limits the bytes.
    State validate(QString& input, int& position) const override;
};

}  // namespace tallyleaf
