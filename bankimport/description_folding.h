// A statement's description as rules and learning compare it: ﾃﾞﾝﾜﾘﾖｳ and デンワリヨウ alike.
#pragma once

#include <string>
#include <string_view>

namespace tallyleaf::bankimport {

// NFKC's width folding (full-width ASCII and half-width katakana, its voiced marks joined),
// small kana as large, letters in lower case, blanks removed. Hiragana stay hiragana; bytes that
// are not UTF-8 pass through.
std::string foldDescription(std::string_view text);

// As foldDescription, then digits and dates removed: what stays the same month after month.
std::string learningKey(std::string_view text);

}  // namespace tallyleaf::bankimport
