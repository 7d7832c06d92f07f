#include "ledger/cp932_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ledger/utf8_text.h"

namespace tallyleaf::cp932 {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One pair of descriptors per thread: opening them costs far more than converting a field, and
// a large journal converts hundreds of thousands of fields per save.
class Converters {
public:
    Converters()
        : toCp932_(::iconv_open("CP932", "UTF-8")), fromCp932_(::iconv_open("UTF-8", "CP932")) {
        if (toCp932_ == kNoConverter || fromCp932_ == kNoConverter) {
            close();
            throw std::runtime_error("iconv has no CP932 converter");
        }
    }
    ~Converters() { close(); }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    iconv_t toCp932() const { return toCp932_; }
    iconv_t fromCp932() const { return fromCp932_; }

private:
    void close() {
        if (toCp932_ != kNoConverter) ::iconv_close(toCp932_);
        if (fromCp932_ != kNoConverter) ::iconv_close(fromCp932_);
        toCp932_ = fromCp932_ = kNoConverter;
    }

    iconv_t toCp932_;
    iconv_t fromCp932_;
};

Converters& converters() {
    thread_local Converters instance;
    return instance;
}

// ASCII is the same in UTF-8 and in CP932 (0x5C stays the backslash, 0x7E the tilde), and most
// fields (dates, amounts, codes, keys) are nothing else.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A byte that is no character of its own is kept as U+EF00 + byte: private use, outside the
// range CP932 gives its user-defined characters (U+E000 to U+E757). Bytes from 0x80 are escaped
// alone; 0x40 to 0x7F only as the second byte of a duplicate.
constexpr char32_t kEscapeBase = 0xEF00;
constexpr unsigned char kLowestEscapedByte = 0x40;

// A character as UTF-8 on a buffer with room for it; returns the end.
char* putUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The byte an escape at text[at] stands for, if one starts there (three bytes of UTF-8).
std::optional<unsigned char> escapedByteAt(std::string_view text, std::size_t at) {
    if (at + 3 > text.size() || static_cast<unsigned char>(text[at]) != 0xEE) return std::nullopt;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second < 0xBD || second > 0xBF || (third & 0xC0) != 0x80) return std::nullopt;
    return static_cast<unsigned char>(((second & 0x03) << 6) | (third & 0x3F));
}

// What glibc's CP932 makes of every byte from 0x80 and every pair led by one, found once: only a
// character that converts back to the very same bytes is taken as one, so that decoding then
// encoding gives the bytes of any file back. Not so are the duplicates of the table: NEC row 13
// beside JIS row 2 (0x8790 ≒ is 0x81E0), the NEC-selected IBM extensions beside the IBM ones
// (0xED40 is 0xFA5C), and their like.
class DecodeTable {
public:
    enum class Kind : std::uint8_t {
        none,       // no character: the first byte is escaped and the next one read afresh
        character,  // the bytes' character
        duplicate,  // a character CP932 writes with other bytes: both bytes are escaped
    };
    struct Entry {
        Kind kind = Kind::none;
        char16_t character = 0;
    };

    DecodeTable() : pairs_(128 * 256) {
        Probe probe;
        for (unsigned first = 0x80; first <= 0xFF; ++first) {
            const std::string one(1, static_cast<char>(first));
            singles_[first - 0x80] = probe.entry(one);
            if (singles_[first - 0x80].kind != Kind::none) continue;
            for (unsigned second = 0; second <= 0xFF; ++second) {
                pairs_[(first - 0x80) * 256 + second] =
                    probe.entry(one + static_cast<char>(second));
            }
        }
    }

    const Entry& single(unsigned char byte) const { return singles_[byte - 0x80]; }
    const Entry& pair(unsigned char first, unsigned char second) const {
        return pairs_[(first - 0x80) * 256u + second];
    }

private:
    // A converter pair of its own, in UTF-32, used only while the table is made.
    class Probe {
    public:
        Probe()
            : decoder_(::iconv_open("UTF-32LE", "CP932")),
              encoder_(::iconv_open("CP932", "UTF-32LE")) {
            if (decoder_ == kNoConverter || encoder_ == kNoConverter) {
                close();
                throw std::runtime_error("iconv has no CP932 converter");
            }
        }
        ~Probe() { close(); }
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;

        Entry entry(const std::string& bytes) {
            char32_t decoded[4];
            const auto count = convert(decoder_, bytes.data(), bytes.size(),
                                       reinterpret_cast<char*>(decoded), sizeof decoded);
            if (count != sizeof(char32_t)) return {};
            const char32_t c = decoded[0];
            // The escapes must stay free; CP932 has nothing there.
            if (c > 0xFFFF || (c >= kEscapeBase + kLowestEscapedByte && c <= kEscapeBase + 0xFF)) {
                return {};
            }
            char encoded[8];
            const auto length = convert(encoder_, reinterpret_cast<const char*>(&c), sizeof c,
                                        encoded, sizeof encoded);
            const bool same =
                length == bytes.size() && std::equal(bytes.begin(), bytes.end(), encoded);
            return {same ? Kind::character : Kind::duplicate, static_cast<char16_t>(c)};
        }

    private:
        // Bytes written, or npos when the input does not convert whole.
        static std::size_t convert(iconv_t cd, const char* input, std::size_t size, char* output,
                                   std::size_t room) {
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char* in = const_cast<char*>(input);
            std::size_t inLeft = size;
            char* out = output;
            std::size_t outLeft = room;
            if (::iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
                inLeft != 0 ||
                ::iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
                return std::string_view::npos;
            }
            return room - outLeft;
        }
        void close() {
            if (decoder_ != kNoConverter) ::iconv_close(decoder_);
            if (encoder_ != kNoConverter) ::iconv_close(encoder_);
            decoder_ = encoder_ = kNoConverter;
        }

        iconv_t decoder_;
        iconv_t encoder_;
    };

    std::array<Entry, 128> singles_{};
    std::vector<Entry> pairs_;
};

const DecodeTable& decodeTable() {
    static const DecodeTable table;
    return table;
}

// The decode table read backwards: each character's bytes, for characters up to U+FFFF that the
// table reads as themselves (0 for the rest). Exactly what iconv writes for them, found without
// a call per text.
class EncodeTable {
public:
    EncodeTable() : bytes_(0x10000, 0) {
        const DecodeTable& table = decodeTable();
        for (unsigned first = 0x80; first <= 0xFF; ++first) {
            const auto& single = table.single(static_cast<unsigned char>(first));
            if (single.kind == DecodeTable::Kind::character) {
                bytes_[single.character] = static_cast<std::uint16_t>(first);
                continue;
            }
            if (single.kind != DecodeTable::Kind::none) continue;
            for (unsigned second = 0; second <= 0xFF; ++second) {
                const auto& pair = table.pair(static_cast<unsigned char>(first),
                                              static_cast<unsigned char>(second));
                if (pair.kind == DecodeTable::Kind::character) {
                    bytes_[pair.character] = static_cast<std::uint16_t>(first << 8 | second);
                }
            }
        }
    }
    // One byte (0x80 to 0xFF), two (first byte high), or 0.
    std::uint16_t bytesOf(char32_t c) const { return c < bytes_.size() ? bytes_[c] : 0; }

private:
    std::vector<std::uint16_t> bytes_;
};

const EncodeTable& encodeTable() {
    static const EncodeTable table;
    return table;
}

// The bytes of a text whose characters are all ASCII or in the encode table; nullopt for any
// other text (malformed UTF-8, an escape, a character iconv folds or refuses), which takes the
// long way.
std::optional<std::string> encodeByTable(std::string_view utf8) {
    const EncodeTable& table = encodeTable();
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            ++at;
            continue;
        }
        // Two- and three-byte sequences only: CP932 has nothing beyond U+FFFF.
        char32_t c = 0;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0F;
            length = 3;
        } else {
            return std::nullopt;
        }
        if (at + length > utf8.size()) return std::nullopt;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(utf8[at + i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not characters.
        if ((length == 3 && c < 0x800) || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        const std::uint16_t encoded = table.bytesOf(c);
        if (encoded == 0) return std::nullopt;
        if (encoded > 0xFF) bytes += static_cast<char>(encoded >> 8);
        bytes += static_cast<char>(encoded & 0xFF);
        at += length;
    }
    return bytes;
}

// The bytes the decoder reads as one piece at bytes[at]: one character, a byte that is none, or
// the two bytes of a duplicate, each escaped.
struct Piece {
    std::size_t length = 1;
    DecodeTable::Kind kind = DecodeTable::Kind::none;
    char16_t character = 0;
};

Piece pieceAt(const DecodeTable& table, std::string_view bytes, std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) return {1, DecodeTable::Kind::character, first};
    if (const auto& single = table.single(first); single.kind != DecodeTable::Kind::none) {
        return {1, single.kind, single.character};
    }
    if (at + 1 < bytes.size()) {
        const auto& pair = table.pair(first, static_cast<unsigned char>(bytes[at + 1]));
        if (pair.kind == DecodeTable::Kind::character) return {2, pair.kind, pair.character};
        if (pair.kind == DecodeTable::Kind::duplicate) return {2, pair.kind, 0};
    }
    return {};
}

struct RawEncode {
    std::string bytes;
    std::size_t failedAt = std::string_view::npos;  // input offset of the character that failed
};

RawEncode rawEncode(std::string_view utf8) {
    const iconv_t cd = converters().toCp932();
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    RawEncode result;
    // A character never takes more bytes in CP932 than in UTF-8.
    result.bytes.resize(utf8.size() + 2);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = result.bytes.data();
    std::size_t outLeft = result.bytes.size();
    while (inLeft > 0) {
        if (::iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            const auto used = result.bytes.size() - outLeft;
            result.bytes.resize(result.bytes.size() * 2);
            out = result.bytes.data() + used;
            outLeft = result.bytes.size() - used;
            continue;
        }
        // EILSEQ (no CP932 form, or not UTF-8) or EINVAL (cut-off sequence at the end).
        result.failedAt = static_cast<std::size_t>(in - utf8.data());
        break;
    }
    result.bytes.resize(result.bytes.size() - outLeft);
    return result;
}

// glibc's CP932 table also takes a few characters that CP932 holds only as a look-alike:
// U+301C and U+2212 become the full-width ～ and －, the yen sign U+00A5 becomes the backslash,
// and the tag characters U+E0000-U+E007F vanish. A full-width look-alike is what the user meant
// (input methods on Linux type U+301C for ～); anything else would change the text behind the
// user's back, so it counts as unencodable.
bool isAcceptableFold(std::string_view foldedBytes) { return foldedBytes.size() == 2; }

// Text without escapes.
EncodeResult encodeCharacters(std::string_view utf8) {
    auto raw = rawEncode(utf8);
    if (raw.failedAt != std::string_view::npos) {
        return {std::nullopt, std::string(utf8::firstCharacters(utf8.substr(raw.failedAt), 1))};
    }
    if (decode(raw.bytes) == utf8) return {std::move(raw.bytes), {}};

    // Something folded: find out what, character by character.
    std::string bytes;
    bytes.reserve(raw.bytes.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto character = utf8::firstCharacters(utf8.substr(at), 1);
        at += character.size();
        const auto one = rawEncode(character);
        if (one.failedAt != std::string_view::npos ||
            (decode(one.bytes) != character && !isAcceptableFold(one.bytes))) {
            return {std::nullopt, std::string(character)};
        }
        bytes += one.bytes;
    }
    return {std::move(bytes), {}};
}

}  // namespace

EncodeResult encode(std::string_view utf8) {
    if (isAscii(utf8)) return {std::string(utf8), {}};
    if (auto bytes = encodeByTable(utf8)) return {std::move(bytes), {}};
    if (!holdsEscapedBytes(utf8)) return encodeCharacters(utf8);

    // Escaped bytes go back as the bytes they stand for; the text between them is converted.
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> escapes;  // (offset in bytes, in utf8)
    std::size_t runStart = 0;
    const auto convertRun = [&](std::size_t end) {
        auto run = encodeCharacters(utf8.substr(runStart, end - runStart));
        if (run.bytes) bytes += *run.bytes;
        return run;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const auto byte = escapedByteAt(utf8, at);
        if (!byte) {
            ++at;
            continue;
        }
        if (auto run = convertRun(at); !run.bytes) return run;
        escapes.emplace_back(bytes.size(), at);
        bytes += static_cast<char>(*byte);
        at += 3;
        runStart = at;
    }
    if (auto run = convertRun(utf8.size()); !run.bytes) return run;

    // Typed next to an escaped byte, a character can make a pair with it (the byte 0x81 and "@"
    // are "　"), and the text would not come back as itself: every escaped byte must be read as
    // one again, and nothing else.
    const DecodeTable& table = decodeTable();
    auto next = escapes.begin();
    for (std::size_t at = 0; at < bytes.size();) {
        const Piece piece = pieceAt(table, bytes, at);
        const bool escapedPiece = piece.kind != DecodeTable::Kind::character;
        for (std::size_t i = at; i < at + piece.length; ++i) {
            const bool escapedByte = next != escapes.end() && next->first == i;
            if (escapedByte != escapedPiece) {
                // Up to here every piece was read as written, so this one starts where the
                // text's characters do; a run of them alone reads as itself, so an escaped byte
                // starts it.
                const auto culprit =
                    next != escapes.end() && next->first == at ? next : std::prev(next);
                return {std::nullopt, std::string(utf8.substr(culprit->second, 3))};
            }
            if (escapedByte) ++next;
        }
        at += piece.length;
    }
    return {std::move(bytes), {}};
}

std::string decode(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    std::string text(bytes.size() * 3, '\0');
    text.resize(static_cast<std::size_t>(decodeTo(bytes, text.data()) - text.data()));
    return text;
}

char* decodeTo(std::string_view bytes, char* out) {
    const DecodeTable* table = nullptr;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        if (first < 0x80) {
            *out++ = static_cast<char>(first);
            ++at;
            continue;
        }
        if (table == nullptr) table = &decodeTable();
        const Piece piece = pieceAt(*table, bytes, at);
        if (piece.kind == DecodeTable::Kind::character) {
            out = putUtf8(out, piece.character);
        } else {
            for (std::size_t i = 0; i < piece.length; ++i) {
                out = putUtf8(out, kEscapeBase + static_cast<unsigned char>(bytes[at + i]));
            }
        }
        at += piece.length;
    }
    return out;
}

bool holdsEscapedBytes(std::string_view text) {
    for (std::size_t at = text.find('\xEE'); at != std::string_view::npos;
         at = text.find('\xEE', at + 1)) {
        if (escapedByteAt(text, at)) return true;
    }
    return false;
}

std::string_view cutToWidth(std::string_view bytes, std::size_t width) {
    if (bytes.size() <= width) return bytes;
    const DecodeTable& table = decodeTable();
    std::size_t at = 0;
    while (at < width) {
        const Piece piece = pieceAt(table, bytes, at);
        // The two escaped bytes of a duplicate are two characters of the text.
        const std::size_t length =
            piece.kind == DecodeTable::Kind::duplicate && at + 2 > width ? 1 : piece.length;
        if (at + length > width) break;
        at += length;
    }
    return bytes.substr(0, at);
}

std::optional<std::size_t> byteLength(std::string_view utf8) {
    auto encoded = encode(utf8);
    if (!encoded.bytes) return std::nullopt;
    return encoded.bytes->size();
}

}  // namespace tallyleaf::cp932
