#include "bankimport/description_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tallyleaf::bankimport {
namespace description_folding_test {

using namespace std::string_view_literals;

struct FoldingCase {
    std::string_view text;
    std::string_view folded;
};

TEST(DescriptionFoldingTest, FoldsWidthKanaSizeCaseAndBlanks) {
    const FoldingCase cases[] = {
        {"ﾃﾞﾝﾜﾘﾖｳ", "デンワリヨウ"},
        {"デンワリヨウ", "デンワリヨウ"},
        {"でんわりよう", "でんわりよう"},  // hiragana stay hiragana
        {"ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", "カ)ヤマダシヨウジ"},
        {"振込　ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", "振込カ)ヤマダシヨウジ"},
        {"ＡＭＡＺＯＮ．ＣＯ．ＪＰ", "amazon.co.jp"},
        {"Amazon Co Jp", "amazoncojp"},
        {"ﾊﾟｰｸ", "パーク"},
        {"ｳﾞｪﾙﾃﾞ", "ヴエルデ"},
        {"ﾎﾞﾎﾟﾌﾞﾌﾟ", "ボポブプ"},
        {"ﾜﾞ", "ヷ"},
        {"ショウジ", "シヨウジ"},
        {"しょうじ", "しようじ"},
        {"ァィゥェォッャュョヮヵヶ", "アイウエオツヤユヨワカケ"},
        {"ぁぃぅぇぉっゃゅょゎ", "あいうえおつやゆよわ"},
        {"ｧｨｩｪｫｬｭｮｯ", "アイウエオヤユヨツ"},
        {"｢ｶｰﾄﾞ｣､･｡", "「カード」、・。"},
        {"１２３　ＡＢＣ＿ｘｙｚ", "123abc_xyz"},
        {"￥１，０００", "¥1,000"},
        {" \t a\u00A0b\u3000c ", "abc"},
        // A voiced mark joins the kana it follows, in whichever form it comes.
        {"カ\u3099", "ガ"},
        {"か゛", "が"},
        {"ハ\u309A", "パ"},
        // A mark with nothing to join stays a mark; a blank between is no joining.
        {"ﾞｱ", "゛ア"},
        {"ﾝﾞ", "ン゛"},
        {"ｶ ﾞ", "カ゛"},
        {"1ﾞ", "1゛"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldDescription(c.text), c.folded) << c.text;
    }
}

TEST(DescriptionFoldingTest, HalfWidthAndFullWidthFoldAlike) {
    EXPECT_EQ(foldDescription("ﾃﾞﾝﾜﾘﾖｳ"), foldDescription("デンワリヨウ"));
    EXPECT_EQ(foldDescription("ｼﾖｳｼﾞ"), foldDescription("ショウジ"));
    EXPECT_NE(foldDescription("デンワリヨウ"), foldDescription("でんわりよう"));
}

TEST(DescriptionFoldingTest, BytesThatAreNotUtf8PassThrough) {
    const FoldingCase cases[] = {
        {"\xFF", "\xFF"},
        {"ab\x80Ｃ",
         "ab\x80"
         "c"},
        {"\xC0\xAF", "\xC0\xAF"},          // overlong
        {"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
        {"\xE3\x81", "\xE3\x81"},          // cut short
        {"ｶ\x82ﾞ", "カ\x82゛"},            // a stray byte stands between kana and mark
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldDescription(c.text), c.folded) << c.text;
    }
}

TEST(DescriptionFoldingTest, LearningKeyDropsFiguresAndDates) {
    const FoldingCase cases[] = {
        {"12ｶﾞﾂﾌﾞﾝ ﾃﾞﾝﾜﾘﾖｳ", "ガツブンデンワリヨウ"},
        {"ﾃﾞﾝﾜﾘﾖｳ 2025/01", "デンワリヨウ"},
        {"ﾃﾞﾝﾜﾘﾖｳ R07.01", "デンワリヨウ"},
        {"ﾃﾞﾝﾜﾘﾖｳ Ｒ０７．０１", "デンワリヨウ"},
        {"ﾔﾁﾝ 1/15", "ヤチン"},
        {"ﾔﾁﾝ 2025-01-15", "ヤチン"},
        {"ｶｲﾋ 1,000ｴﾝ", "カイヒエン"},
        {"令和7年1月分 家賃", "令和年月分家賃"},
        {"NO.123 ｹﾞﾂｶﾞｸ", "no.ゲツガク"},  // the dot after a word stays
        {"AMAZON.CO.JP", "amazon.co.jp"},
        {"ABC123", "abc"},  // the c of a word is no era
        {"ｶｲﾋ 12.", "カイヒ."},
        {"2025/01/15", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(learningKey(c.text), c.folded) << c.text;
    }
}

TEST(DescriptionFoldingTest, LearningKeyIsTheSameMonthAfterMonth) {
    EXPECT_EQ(learningKey("ﾃﾞﾝﾜﾘﾖｳ 2025/01"), learningKey("ﾃﾞﾝﾜﾘﾖｳ　２０２５／０２"));
    EXPECT_EQ(learningKey("1ｶﾞﾂﾌﾞﾝ ﾔﾁﾝ"), learningKey("12ｶﾞﾂﾌﾞﾝ ﾔﾁﾝ"));
}

}  // namespace description_folding_test
}  // namespace tallyleaf::bankimport
