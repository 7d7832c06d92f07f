// Conversion between UTF-8 and the Japanese Windows code page 932 (through glibc iconv "CP932":
// the Windows table, so 0x8160 is U+FF5E and NEC/IBM extension characters round-trip).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallyleaf::cp932 {

struct EncodeResult {
    std::optional<std::string> bytes;  // nullopt when some character has no CP932 form
    std::string firstUnencodable;      // that character, in UTF-8, when bytes is nullopt
};

EncodeResult encode(std::string_view utf8);

// Bytes that do not decode (only a damaged file holds them) become U+FFFD, so that whatever a
// file holds can still be shown.
std::string decode(std::string_view bytes);

// The longest prefix of CP932 bytes no longer than width that does not end inside a
// double-byte character.
std::string_view cutToWidth(std::string_view bytes, std::size_t width);

// Bytes the text takes in CP932; nullopt when it has a character that CP932 cannot hold.
std::optional<std::size_t> byteLength(std::string_view utf8);

}  // namespace tallyleaf::cp932
