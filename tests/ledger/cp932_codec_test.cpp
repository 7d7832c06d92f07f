#include "ledger/cp932_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <thread>

namespace tallyleaf::cp932 {
namespace {

struct Mapping {
    const char* text;
    std::string bytes;
};

// The Windows table, not JIS X 0208 as Shift_JIS has it: the wave dash and the minus are the
// full-width forms, and the NEC and IBM extensions exist.
TEST(Cp932CodecTest, MapsTheWindowsTableBothWays) {
    const Mapping cases[] = {
        {"～", "\x81\x60"},       {"－", "\x81\x7C"}, {"①", "\x87\x40"},
        {"㈱", "\x87\x8A"},       {"髙", "\xFB\xFC"}, {"ｱ", "\xB1"},
        {"\\", "\x5C"},           {"~", "\x7E"},      {"現金", "\x8C\xBB\x8B\xE0"},
        {"表\\", "\x95\x5C\x5C"},  // a trail byte 0x5C next to a real backslash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encode(c.text).bytes, c.bytes);
        EXPECT_EQ(decode(c.bytes), c.text);
    }
}

TEST(Cp932CodecTest, PathsWithBackslashAndTildeRoundTrip) {
    for (const std::string path : {"C:\\帳簿\\~work\\会社.tlyb", "~/帳簿/表\\ソ~.tlyb"}) {
        const auto encoded = encode(path);
        ASSERT_TRUE(encoded.bytes) << path;
        EXPECT_EQ(decode(*encoded.bytes), path);
    }
}

// Pure ASCII takes a short cut past iconv; both ways must give the same bytes.
TEST(Cp932CodecTest, AsciiShortCutAgreesWithTheConverter) {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
    EXPECT_EQ(encode(ascii + "あ").bytes, ascii + "\x82\xA0");
    EXPECT_EQ(decode(ascii + "\x82\xA0"), ascii + "あ");
    EXPECT_EQ(encode(ascii).bytes, ascii);
    EXPECT_EQ(decode(ascii), ascii);
}

TEST(Cp932CodecTest, ReportsCharactersItCannotStoreUnchanged) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
        const char* unencodable;
    };
    const Case cases[] = {
        // Look-alikes that CP932 holds only in full width are stored as those.
        {"1〜3",
         std::string("1\x81\x60"
                     "3"),
         ""},
        {"−500",
         std::string("\x81\x7C"
                     "500"),
         ""},
        // Anything else would change the text silently.
        {"¥100", std::nullopt, "¥"},
        {"a\xF3\xA0\x81\x81z", std::nullopt, "\xF3\xA0\x81\x81"},  // tag character, vanishes
        {"売上😀です", std::nullopt, "😀"},
        {"€", std::nullopt, "€"},
        {"\xEF\xBF\xBD", std::nullopt, "\xEF\xBF\xBD"},  // U+FFFD
        {"ab\xFF", std::nullopt, "\xFF"},                // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = encode(c.text);
        EXPECT_EQ(result.bytes, c.bytes);
        EXPECT_EQ(result.firstUnencodable, c.unencodable);
        EXPECT_EQ(byteLength(c.text),
                  c.bytes ? std::optional<std::size_t>(c.bytes->size()) : std::nullopt);
    }
}

// U+EF00 + byte, in UTF-8.
std::string escaped(unsigned byte) {
    const char32_t c = 0xEF00 + byte;
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

TEST(Cp932CodecTest, KeepsBytesThatAreNoCharacterAsPrivateUseCharacters) {
    const Mapping cases[] = {
        // Two different damaged names stay two names.
        {"A\uEF80", "A\x80"},
        {"A\uEFA0", "A\xA0"},
        {"あ\uEF82", "\x82\xA0\x82"},  // lead byte cut off at the end
        {"\uEF81 ", "\x81\x20"},       // the blank after a bad lead byte survives
        {"\uEFFD\uEFFFx", "\xFD\xFFx"},
        {"\uEF85@", "\x85\x40"},  // an unassigned pair: its second byte is a character
        // Duplicates, which CP932 writes with other bytes, are escaped whole; the bytes that
        // CP932 writes for the character read as it.
        {"\uEF87\uEF90", "\x87\x90"},
        {"≒", "\x81\xE0"},
        {"\uEFED\uEF40", "\xED\x40"},
        {"纊", "\xFA\x5C"},
        {"\uEFEE\uEFF9", "\xEE\xF9"},
        {"￢", "\x81\xCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode(c.bytes), c.text);
        EXPECT_EQ(encode(c.text).bytes, c.bytes);
    }
}

TEST(Cp932CodecTest, TellsEscapedBytesFromOtherPrivateUseCharacters) {
    EXPECT_TRUE(holdsEscapedBytes("A" + escaped(0x80)));
    EXPECT_TRUE(holdsEscapedBytes(escaped(0xFF)));
    EXPECT_TRUE(holdsEscapedBytes(escaped(0x40)));
    EXPECT_FALSE(holdsEscapedBytes("≒"));
    EXPECT_FALSE(holdsEscapedBytes("\uE000\uE757"));  // CP932's user-defined characters
    EXPECT_FALSE(holdsEscapedBytes("\uEF3F\uF000"));
}

// Every field of every file must be saved as it was read: whatever a byte pair is, decoding and
// encoding again gives the same bytes, alone and between other bytes.
// What glibc's converter makes of a text, or nullopt when it refuses it.
std::optional<std::string> iconvBytes(const std::string& utf8) {
    const iconv_t cd = ::iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const bool converted = ::iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    if (!converted) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Most texts are encoded through a table read off the converter rather than the converter
// itself: for every character that reads back as itself, both must give the same bytes, alone
// and between other characters.
TEST(Cp932CodecTest, TableShortCutAgreesWithTheConverter) {
    int failures = 0;
    for (char32_t c = 0x80; c <= 0xFFFF && failures < 5; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = "a" + utf8Of(c) + "表";
        const auto expected = iconvBytes(text);
        if (!expected || decode(*expected) != text) continue;  // refused or folded: the long way
        if (encode(text).bytes != expected) {
            ++failures;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(Cp932CodecTest, EveryBytePairComesBackAsItself) {
    int failures = 0;
    for (unsigned first = 0; first <= 0xFF && failures < 5; ++first) {
        for (unsigned second = 0; second <= 0xFF && failures < 5; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            for (const std::string& bytes :
                 {pair, "\x81" + pair, pair + "\x81", "a" + pair + "b"}) {
                const auto text = decode(bytes);
                const auto encoded = encode(text);
                if (encoded.bytes != bytes) {
                    ++failures;
                    ADD_FAILURE() << ::testing::PrintToString(bytes) << " reads as "
                                  << ::testing::PrintToString(text);
                }
            }
        }
    }
}

TEST(Cp932CodecTest, RefusesEscapesThatWouldReadBackAsSomethingElse) {
    struct Case {
        std::string text;
        std::string unencodable;
    };
    const Case cases[] = {
        {"x" + escaped(0x81) + "@", escaped(0x81)},  // 0x81 0x40 is "　"
        {escaped(0x41), escaped(0x41)},              // 0x41 is "A"
        {escaped(0xED) + "@", escaped(0xED)},        // half a duplicate
        {escaped(0x80) + escaped(0x81) + "@", escaped(0x81)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const auto result = encode(c.text);
        EXPECT_EQ(result.bytes, std::nullopt);
        EXPECT_EQ(result.firstUnencodable, c.unencodable);
        EXPECT_EQ(byteLength(c.text), std::nullopt);
    }
}

TEST(Cp932CodecTest, CountsAnEscapedByteAsOneByte) {
    EXPECT_EQ(byteLength("A" + escaped(0x80)), 2u);
    EXPECT_EQ(byteLength(escaped(0x87) + escaped(0x90) + "現金"), 6u);
}

TEST(Cp932CodecTest, CutNeverSplitsADoubleByteCharacter) {
    struct Case {
        std::string bytes;
        std::size_t width;
        std::string kept;
    };
    const std::string me = "\x83\x81";  // メ: its trail byte is also a lead byte
    const Case cases[] = {
        {"\x82\xA0\x82\xA2\x82\xA4", 5, "\x82\xA0\x82\xA2"},
        {"a\x82\xA0", 2, "a"},
        {me + me, 3, me},
        {"a" + me + me, 4, "a" + me},
        {"\xFB\xFC", 1, ""},
        {"\xB1\xB2", 1, "\xB1"},  // half-width katakana are single bytes
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        // A byte that is no character is one character of the text.
        {"abc\x81", 4, "abc\x81"},
        {"ab\x81 x", 3, "ab\x81"},
        {"\x85\x40", 1, "\x85"},
        {"a\x87\x90", 2, "a\x87"},  // a duplicate's two bytes are two escapes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(cutToWidth(c.bytes, c.width), c.kept);
    }
}

TEST(Cp932CodecTest, WorksOnEveryThread) {
    std::optional<std::string> fromThread;
    std::thread([&fromThread] { fromThread = encode("株式会社").bytes; }).join();
    EXPECT_EQ(fromThread, encode("株式会社").bytes);
}

}  // namespace
}  // namespace tallyleaf::cp932
