/*
 * Decodes UTF-8 into code points and encodes them back. A malformed byte is carried through as
 * U+DC00 plus the byte, and byteStoodFor recovers it. The decoder reads the lead byte first, which
 * gives the sequence length and the smallest value that length may hold.
 */
#include "bankimport/code_points.h"

#include <cstddef>

namespace tallyleaf::bankimport {

std::u32string codePointsOf(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char lead = byteAt(at);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
            smallest = 0x10000;
        }
        // A length of zero means a stray continuation byte or a lead of 0xF8 or above; a sequence
        // cut off by the text's end also fails here.
        bool wellFormed = length != 0 && at + length <= utf8.size();
        for (std::size_t i = 1; wellFormed && i < length; ++i) {
            wellFormed = (byteAt(at + i) & 0xC0) == 0x80;
            value = (value << 6) | (byteAt(at + i) & 0x3F);
        }
        // Overlong forms fail the smallest check; for example, C0 80 decodes to 0, which is below
        // 0x80. Encoded surrogates are refused, so a decoded character can never look like an
        // escaped byte.
        wellFormed = wellFormed && value >= smallest && value <= 0x10FFFF &&
                     !(value >= 0xD800 && value <= 0xDFFF);
        if (wellFormed) {
            out += value;
            at += length;
        } else {
            // Only the lead is escaped, and decoding resumes at the next byte. Since the lead is
            // at least 0x80 here, the result lies in 0xDC80 to 0xDCFF.
            out += static_cast<char32_t>(0xDC00 + lead);
            ++at;
        }
    }
    return out;
}

std::optional<char> byteStoodFor(char32_t c) {
    if (c < 0xDC80 || c > 0xDCFF) return std::nullopt;
    return static_cast<char>(c - 0xDC00);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example, U+3042 becomes E3 81 82.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace tallyleaf::bankimport
