#include "ledger/cp932_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "ledger/utf8_text.h"

namespace tallyleaf::cp932 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One pair of descriptors per thread: opening them costs far more than converting a field, and
// a large journal converts hundreds of thousands of fields per open and per save.
class Converters {
public:
    Converters()
        : toCp932_(::iconv_open("CP932", "UTF-8")), fromCp932_(::iconv_open("UTF-8", "CP932")) {
        if (toCp932_ == kFailed || fromCp932_ == kFailed) {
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
    static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

    void close() {
        if (toCp932_ != kFailed) ::iconv_close(toCp932_);
        if (fromCp932_ != kFailed) ::iconv_close(fromCp932_);
        toCp932_ = fromCp932_ = kFailed;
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

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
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

}  // namespace

EncodeResult encode(std::string_view utf8) {
    if (isAscii(utf8)) return {std::string(utf8), {}};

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

std::string decode(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);

    const iconv_t cd = converters().fromCp932();
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // One byte gives at most three bytes of UTF-8 (half-width katakana, U+FFFD).
    std::string result(bytes.size() * 3, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    while (inLeft > 0) {
        if (::iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {  // cannot happen by the bound above, but never loop on it
            const auto used = result.size() - outLeft;
            result.resize(result.size() * 2);
            out = result.data() + used;
            outLeft = result.size() - used;
            continue;
        }
        // Skip one byte only: the next one may start a good character again.
        if (outLeft < kReplacement.size()) {
            const auto used = result.size() - outLeft;
            result.resize(result.size() + inLeft * 3 + kReplacement.size());
            out = result.data() + used;
            outLeft = result.size() - used;
        }
        std::copy(kReplacement.begin(), kReplacement.end(), out);
        out += kReplacement.size();
        outLeft -= kReplacement.size();
        ++in;
        --inLeft;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    result.resize(result.size() - outLeft);
    return result;
}

std::string_view cutToWidth(std::string_view bytes, std::size_t width) {
    const std::size_t limit = std::min(width, bytes.size());
    std::size_t at = 0;
    while (at < limit) {
        const std::size_t length = isLeadByte(static_cast<unsigned char>(bytes[at])) ? 2 : 1;
        if (at + length > limit) break;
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
