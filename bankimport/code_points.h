// A text's characters one code point each: what a rule's regular expression and the learner's
// grams count, so that a kana is one character, not three bytes.
#pragma once

#include <string>
#include <string_view>

namespace tallyleaf::bankimport {

// UTF-8 as UTF-32. A byte that starts no well-formed character stands for itself as
// U+DC00 + byte (a code point no text holds), so different bytes stay different.
std::u32string codePointsOf(std::string_view utf8);

}  // namespace tallyleaf::bankimport
