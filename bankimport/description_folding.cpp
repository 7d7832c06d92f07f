#include "bankimport/description_folding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bankimport/code_points.h"

namespace tallyleaf::bankimport {
namespace {

bool isFoldingBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f' ||
           c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F;
}

// ｱ (U+FF71) to ﾝ (U+FF9D), in order.
constexpr char32_t kHalfWidthKana[] = {
    U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ', U'サ', U'シ',
    U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ', U'ネ',
    U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ',
    U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン',
};
// ｡ (U+FF61) to ｰ (U+FF70).
constexpr char32_t kHalfWidthSigns[] = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ',
    U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ', U'ョ', U'ッ', U'ー',
};

constexpr char32_t kVoicedMark = 0x309B;      // ゛
constexpr char32_t kSemiVoicedMark = 0x309C;  // ゜

// The width folding: one character for one; the voiced marks come out as ゛ and ゜.
char32_t foldWidth(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
    if (c >= 0xFF61 && c <= 0xFF70) return kHalfWidthSigns[c - 0xFF61];
    if (c >= 0xFF71 && c <= 0xFF9D) return kHalfWidthKana[c - 0xFF71];
    switch (c) {
        case 0xFF9E:
        case 0x3099:
            return kVoicedMark;
        case 0xFF9F:
        case 0x309A:
            return kSemiVoicedMark;
        case 0xFFE0:
            return 0x00A2;  // ￠
        case 0xFFE1:
            return 0x00A3;  // ￡
        case 0xFFE2:
            return 0x00AC;  // ￢
        case 0xFFE4:
            return 0x00A6;  // ￤
        case 0xFFE5:
            return 0x00A5;  // ￥
        case 0xFFE6:
            return 0x20A9;  // ￦
        default:
            return c;
    }
}

struct SmallKana {
    char32_t small;
    char32_t large;
};
constexpr SmallKana kSmallHiragana[] = {
    {U'ぁ', U'あ'}, {U'ぃ', U'い'}, {U'ぅ', U'う'}, {U'ぇ', U'え'}, {U'ぉ', U'お'}, {U'っ', U'つ'},
    {U'ゃ', U'や'}, {U'ゅ', U'ゆ'}, {U'ょ', U'よ'}, {U'ゎ', U'わ'}, {U'ゕ', U'か'}, {U'ゖ', U'け'},
};

char32_t largeKana(char32_t c) {
    // Katakana stand 0x60 after the hiragana of the same sound.
    const bool katakana = c >= 0x30A1 && c <= 0x30F6;
    const char32_t hiragana = katakana ? c - 0x60 : c;
    for (const auto& kana : kSmallHiragana) {
        if (kana.small == hiragana) return katakana ? kana.large + 0x60 : kana.large;
    }
    return c;
}

// The letter a voiced or semi-voiced mark makes of the kana before it, if any.
std::optional<char32_t> markedKana(char32_t base, char32_t mark) {
    if (mark == kVoicedMark) {
        if (base == U'ウ') return U'ヴ';
        if (base == U'う') return U'ゔ';
        if (base == U'ワ') return U'ヷ';
        if (base == U'ヲ') return U'ヺ';
    }
    const bool katakana = base >= 0x30A1 && base <= 0x30F6;
    const char32_t h = katakana ? base - 0x60 : base;
    const auto inScript = [&](char32_t c) { return katakana ? c + 0x60 : c; };
    if (mark == kVoicedMark) {
        // か to ぢ take the next code point; つ to と too (っ, the small one, is made large first).
        if (h >= 0x304B && h <= 0x3061 && (h - 0x304B) % 2 == 0) return inScript(h + 1);
        if (h >= 0x3064 && h <= 0x3068 && (h - 0x3064) % 2 == 0) return inScript(h + 1);
    }
    if (h >= 0x306F && h <= 0x307B && (h - 0x306F) % 3 == 0) {  // はひふへほ
        return inScript(mark == kVoicedMark ? h + 1 : h + 2);
    }
    return std::nullopt;
}

bool isKeyDigit(char c) { return c >= '0' && c <= '9'; }
bool isKeyLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string foldDescription(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The character a following voiced mark joins, and where it starts in `out`.
    char32_t previous = 0;
    std::size_t previousAt = 0;
    for (const char32_t read : codePointsOf(text)) {
        if (const auto byte = byteStoodFor(read)) {
            out += *byte;  // no character: passed on as it came
            previous = 0;
            continue;
        }
        if (isFoldingBlank(read)) {
            previous = 0;
            continue;
        }
        char32_t c = largeKana(foldWidth(read));
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
        if ((c == kVoicedMark || c == kSemiVoicedMark) && previous != 0) {
            if (const auto joined = markedKana(previous, c)) {
                out.resize(previousAt);
                appendUtf8(out, *joined);
                previous = 0;
                continue;
            }
        }
        previous = c;
        previousAt = out.size();
        appendUtf8(out, c);
    }
    return out;
}

std::string learningKey(std::string_view text) {
    const std::string folded = foldDescription(text);
    std::string key;
    key.reserve(folded.size());
    const auto isSeparator = [](char c) {
        return c == '/' || c == '.' || c == '-' || c == ':' || c == ',';
    };
    const auto isEraLetter = [](char c) {
        return c == 'r' || c == 'h' || c == 's' || c == 't' || c == 'm';
    };
    for (std::size_t at = 0; at < folded.size();) {
        // An era letter standing alone before digits (R07.01) goes with them.
        const bool eraStart = isEraLetter(folded[at]) && at + 1 < folded.size() &&
                              isKeyDigit(folded[at + 1]) &&
                              (at == 0 || !isKeyLetter(folded[at - 1]));
        if (!isKeyDigit(folded[at]) && !eraStart) {
            key += folded[at];
            ++at;
            continue;
        }
        if (eraStart) ++at;
        // Digits and the separators between them (2025/01, 1/15, 1,000): one date or figure.
        while (at < folded.size()) {
            if (isKeyDigit(folded[at])) {
                ++at;
            } else if (isSeparator(folded[at]) && at + 1 < folded.size() &&
                       isKeyDigit(folded[at + 1])) {
                at += 2;
            } else {
                break;
            }
        }
    }
    return key;
}

}  // namespace tallyleaf::bankimport
