// What an input method gives for numbers and dates, made into the half-width text that the
// checks and the ledger file expect. Japanese input in its full-width mode gives ０-９, "，",
// "／" and the ideographic space; the amount and date boxes turn them into 0-9, ",", "/" and
// the blank before anything checks them.
#pragma once

#include <string>
#include <string_view>

namespace tallyleaf {

// Each full-width digit, comma, full stop, plus, minus (also U+2212 and the long vowel mark "ー"
// that the minus key gives in kana mode), slash, hyphen and the ideographic space becomes its
// half-width character; every other character, and every byte that starts no UTF-8 sequence,
// stays as it is. One character becomes one character, so positions in the text keep counting.
std::string toHalfWidthNumberText(std::string_view utf8);

}  // namespace tallyleaf
