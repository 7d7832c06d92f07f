// A text's characters one code point each: what a rule's regular expression and the learner's
// grams count, so that a kana is one character, not three bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyleaf::bankimport {

// UTF-8 as UTF-32. A byte that starts no well-formed character stands for itself as
// U+DC00 + byte (a code point no text holds), so different bytes stay different.
std::u32string codePointsOf(std::string_view utf8);

// The byte such a code point stands for; nullopt for a character.
std::optional<char> byteStoodFor(char32_t c);

// The character as UTF-8, appended.
void appendUtf8(std::string& out, char32_t c);

}  // namespace tallyleaf::bankimport
