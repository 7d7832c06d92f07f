/*
 * Chooses sheet names for a list of wanted names, so that each is one the spreadsheet programs
 * accept and none clashes, ignoring case, with the names already taken, the reserved name or each
 * other. Text is decoded from UTF-8 to code points, made acceptable by replacing forbidden
 * characters and cutting it to 31 UTF-16 units, compared in a case-folded form, and encoded back.
 */
#include "spreadsheet/sheet_names.h"

#include <set>
#include <string_view>

namespace tallyleaf {
namespace {

constexpr std::size_t kMaxUnits = 31;  // UTF-16 code units, as the programs count them
constexpr std::string_view kReserved = "history";
constexpr std::string_view kNameless = "勘定科目";

std::u32string decode(std::string_view text) {
    std::u32string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: for the bytes C3 A9, 0xC3 is at least 0xC0 and gives 2,
        // while a lone continuation byte (0x80–0xBF) gives 0.
        int length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            result.push_back(U'\uFFFD');  // a stray byte; names come from CP932, so rarely
            ++i;
            continue;
        }
        // One-byte codes keep the whole byte, because 0x7F >> 1 would clear bit 6. For C3 A9 the
        // code starts as 0xC3 & 0x1F = 0x03, then becomes (0x03 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        result.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

// Reverses decode: U+00E9 is below 0x800, so it becomes 0xC0|0x03 and 0x80|0x29, that is, C3 A9.
std::string encode(std::u32string_view text) {
    std::string result;
    for (char32_t code : text) {
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

// Code points past U+FFFF take a surrogate pair in UTF-16.
std::size_t units(char32_t code) { return code > 0xFFFF ? 2 : 1; }

// The longest start of `text` within `limit` UTF-16 units.
std::u32string cut(const std::u32string& text, std::size_t limit) {
    // With a limit of 31 and 30 units used, a next character past U+FFFF needs 2 units, so the cut
    // stops at 30.
    std::size_t used = 0;
    std::size_t kept = 0;
    while (kept < text.size() && used + units(text[kept]) <= limit) used += units(text[kept++]);
    return text.substr(0, kept);
}

// Replaces the characters forbidden in sheet names with their full-width forms, so the name keeps
// its look.
char32_t fullWidth(char32_t code) {
    switch (code) {
        case U':':
            return U'：';
        case U'\\':
            return U'＼';
        case U'/':
            return U'／';
        case U'?':
            return U'？';
        case U'*':
            return U'＊';
        case U'[':
            return U'［';
        case U']':
            return U'］';
        default:
            return code;
    }
}

std::u32string acceptable(std::string_view wanted) {
    std::u32string name = decode(wanted);
    for (char32_t& code : name) {
        code = code < 0x20 || code == 0x7F ? U'_' : fullWidth(code);
    }
    // An empty result takes kNameless's text, so name is never empty and front() and back() below
    // are valid.
    if (name.empty()) name = decode(kNameless);
    // The apostrophe check runs on the start before the cut and on the end after it, because the
    // cut can leave a different last character.
    if (name.front() == U'\'') name.front() = U'＇';
    name = cut(name, kMaxUnits);
    if (name.back() == U'\'') name.back() = U'＇';
    return name;
}

// Names compare without regard to case: Latin, Latin-1, Greek, Cyrillic (all of which CP932
// names can hold) and full-width letters.
std::u32string folded(const std::u32string& name) {
    std::u32string result = name;
    for (char32_t& code : result) {
        if ((code >= U'A' && code <= U'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7) ||
            (code >= 0x391 && code <= 0x3A9) || (code >= 0x410 && code <= 0x42F) ||
            (code >= 0xFF21 && code <= 0xFF3A)) {
            // In each listed range upper case moves to lower case by 0x20; for example, 'A' (0x41)
            // becomes 0x61 and Ａ (0xFF21) becomes 0xFF41. 0xD7, the multiplication sign, is left
            // out.
            code += 0x20;
        } else if (code >= 0x400 && code <= 0x40F) {
            // Cyrillic U+0400–U+040F have their lower-case forms 0x50 higher, so Ё (0x401) becomes
            // ё (0x451).
            code += 0x50;
        }
    }
    return result;
}

}  // namespace

std::vector<std::string> sheetNamesFor(const std::vector<std::string>& wanted,
                                       const std::vector<std::string>& taken) {
    // The reserved name is added to the set alongside the taken names, so it is refused in any mix
    // of case.
    std::set<std::u32string> used{folded(decode(kReserved))};
    for (const std::string& name : taken) used.insert(folded(decode(name)));

    std::vector<std::string> names;
    names.reserve(wanted.size());
    for (const std::string& want : wanted) {
        const std::u32string base = acceptable(want);
        std::u32string name = base;
        // On a clash the loop tries " (2)", " (3)" and so on, cutting the base so that base and
        // suffix fit in 31 units; a 31-unit base keeps 27 units before " (2)".
        for (int n = 2; used.contains(folded(name)); ++n) {
            const std::u32string suffix = decode(" (" + std::to_string(n) + ")");
            name = cut(base, kMaxUnits - suffix.size()) + suffix;
        }
        // Each chosen name joins used, so two equal wanted names come out as "X" and "X (2)".
        used.insert(folded(name));
        names.push_back(encode(name));
    }
    return names;
}

}  // namespace tallyleaf
