#include "ledger/half_width_input.h"

#include <optional>

namespace tallyleaf {
namespace {

// The half-width form of a character that an input method gives for numbers and dates.
std::optional<char> halfWidthOf(char32_t c) {
    if (c >= U'０' && c <= U'９') return static_cast<char>('0' + (c - U'０'));
    switch (c) {
        case U'，':
            return ',';
        case U'．':
            return '.';
        case U'＋':
            return '+';
        case U'－':  // full-width hyphen-minus
        case U'−':   // minus sign
        case U'ー':  // the minus key in kana mode
            return '-';
        case U'／':
            return '/';
        case U'\u3000':  // ideographic space
            return ' ';
        default:
            return std::nullopt;
    }
}

// Every character above is three bytes long in UTF-8.
constexpr std::size_t kConvertedLength = 3;

std::optional<char32_t> threeByteCharacterAt(std::string_view text, std::size_t at) {
    if (at + kConvertedLength > text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) {
        return std::nullopt;
    }
    return static_cast<char32_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
}

}  // namespace

std::string toHalfWidthNumberText(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (const auto c = threeByteCharacterAt(utf8, at)) {
            if (const auto half = halfWidthOf(*c)) {
                result += *half;
                at += kConvertedLength;
                continue;
            }
        }
        result += utf8[at];
        ++at;
    }
    return result;
}

}  // namespace tallyleaf
