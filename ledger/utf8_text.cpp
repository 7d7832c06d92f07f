/*
 * Steps through UTF-8 one sequence at a time. Both public functions advance by sequenceLength, so
 * they agree on where characters begin.
 */
#include "ledger/utf8_text.h"

namespace tallyleaf::utf8 {
namespace {

// Length of the sequence that starts at text[at], or 1 for a byte that starts none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Leads F0 to F4 start four bytes, E0 to EF three, and C2 to DF two. Other bytes (C0, C1, F5
    // to FF, continuations) count alone.
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A sequence cut short, such as "\xE3\x81", counts its lead byte as one character, then the
    // next byte as another.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) at += sequenceLength(text, at);
    return text.substr(0, at);
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += sequenceLength(text, at)) ++count;
    return count;
}

}  // namespace tallyleaf::utf8
