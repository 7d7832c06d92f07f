// Conversion between UTF-8 and the Japanese Windows code page 932 (through glibc iconv "CP932":
// the Windows table, so 0x8160 is U+FF5E and the NEC and IBM extension characters exist).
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

// Escaped bytes become the bytes they stand for. A text where one would pair with a character
// beside it, and so read back as another text, is unencodable, the escape named.
EncodeResult encode(std::string_view utf8);

// Losslessly: a byte that is no CP932 character (only a damaged file holds one) becomes the
// private-use code point U+EF00 + byte (U+EF80 to U+EFFF), and so do both bytes of a pair whose
// character CP932 writes with other bytes (the NEC and IBM duplicates; their second byte may be
// 0x40 to 0x7E, so U+EF40 to U+EF7E), so that encode() gives back the bytes of any field.
std::string decode(std::string_view bytes);
// The same, written to `out`, which has room for three bytes for each byte read; returns the end
// of what was written.
char* decodeTo(std::string_view bytes, char* out);

// Whether the text holds such escaped bytes.
bool holdsEscapedBytes(std::string_view text);

// The longest prefix of CP932 bytes no longer than width that does not end inside a
// double-byte character; a byte that is no character, escaped when decoded, counts as one.
std::string_view cutToWidth(std::string_view bytes, std::size_t width);

// Bytes the text takes in CP932; nullopt when it has a character that CP932 cannot hold.
std::optional<std::size_t> byteLength(std::string_view utf8);

}  // namespace tallyleaf::cp932
