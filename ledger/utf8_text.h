// Character-level helpers on UTF-8 texts: the core counts characters, not bytes, where a
// length in characters is meant.
#pragma once

#include <cstddef>
#include <string_view>

namespace tallyleaf::utf8 {

// The first `count` characters (all of the text if it is shorter). A malformed byte counts as
// one character, so the result never splits a well-formed sequence.
std::string_view firstCharacters(std::string_view text, std::size_t count);

std::size_t characterCount(std::string_view text);

}  // namespace tallyleaf::utf8
