#include "ledger/half_width_input.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

TEST(HalfWidthInputTest, TurnsWhatAnInputMethodGivesIntoHalfWidthAndLeavesTheRest) {
    struct Case {
        std::string_view typed;
        std::string_view expected;
    };
    const Case cases[] = {
        {"０１２３４５６７８９", "0123456789"},
        {"１２，０００", "12,000"},
        {"－５００", "-500"},
        {"−５００", "-500"},   // U+2212, the minus sign
        {"ー５００", "-500"},  // the minus key in kana mode
        {"＋７", "+7"},
        {"１２．５", "12.5"},
        {"２００４／１／５", "2004/1/5"},
        {"２００４－０１－０５", "2004-01-05"},
        {"\u3000１，０００\u3000", " 1,000 "},
        {"1２,３00", "12,300"},  // half- and full-width mixed in one text
        {"", ""},
        {"12,000", "12,000"},
        // Letters, kanji and kana stay: the checks refuse them as before.
        {"千円", "千円"},
        {"１万", "1万"},
        {"ａｂｃ", "ａｂｃ"},
        {"ｰ", "ｰ"},  // the half-width long vowel mark is a letter, not a minus
        {"〜", "〜"},
        // A byte that starts no character stays, and does not swallow the digit after it.
        {"\xE3１",
         "\xE3"
         "1"},
        {"１\xFF", "1\xFF"},
        {"\xEF\xBC", "\xEF\xBC"},  // a full-width digit cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toHalfWidthNumberText(c.typed), c.expected) << c.typed;
    }
}

TEST(HalfWidthInputTest, ConvertedTextsPassTheChecksThatTheTypedOnesFailed) {
    EXPECT_FALSE(isNumericText("１２，０００"));
    EXPECT_EQ(formatAmountText(toHalfWidthNumberText("１２０００")), "12,000");
    EXPECT_EQ(formatAmountText(toHalfWidthNumberText("－１２３４")), "-1,234");
    EXPECT_EQ(formatDate(toHalfWidthNumberText("２００４／１／５"), DatePattern::slashed),
              "2004/01/05");
    EXPECT_FALSE(isDateText(toHalfWidthNumberText("２００４年１月５日")));
}

}  // namespace
}  // namespace tallyleaf
