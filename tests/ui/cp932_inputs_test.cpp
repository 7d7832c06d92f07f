/*
 * Checks Cp932LengthValidator with a 4-byte limit counted in code page 932. Four ASCII digits, two
 * hiragana at two bytes each, and four half-width katakana at one byte each are Acceptable. A
 * fifth byte is Invalid, and so is a single euro sign, emoji or Hangul syllable, none of which the
 * validator can hold.
 */
#include "ui/cp932_inputs.h"

#include <gtest/gtest.h>

namespace tallyleaf::testing {
namespace {

TEST(Cp932LengthValidator, CountsBytesOfCodePage932AndRefusesWhatItCannotHold) {
    struct Case {
        const char* text;
        QValidator::State state;
    };
    const Case cases[] = {
        {"", QValidator::Acceptable},
        {"1234", QValidator::Acceptable},
        {"12345", QValidator::Invalid},
        {"あい", QValidator::Acceptable},  // two bytes each
        {"あい1", QValidator::Invalid},
        {"ｱｲｳｴ", QValidator::Acceptable},  // half-width katakana: one byte each
        {"€", QValidator::Invalid},
        {"😀", QValidator::Invalid},
        {"한", QValidator::Invalid},
    };
    const Cp932LengthValidator validator(4);
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int position = 0;
        EXPECT_EQ(validator.validate(text, position), c.state) << c.text;
    }
}

}  // namespace
}  // namespace tallyleaf::testing
