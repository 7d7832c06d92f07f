/*
 * Tests sheetNamesFor, which turns wanted account names into sheet names given the names already
 * taken, and returns one name per wanted name, in the same order. A table of cases checks exact
 * results: refused characters and end apostrophes become full-width, names are cut to 31 UTF-16
 * units without splitting a surrogate pair, and case-equal clashes get " (n)" suffixes. Every
 * result is also checked against the 31-unit limit with a UTF-16 count made here. A second test
 * checks that 120 equal long names stay distinct and short.
 */
#include "spreadsheet/sheet_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tallyleaf {
namespace {

using Names = std::vector<std::string>;

// UTF-16 code units of a UTF-8 text: what the 31-unit limit counts.
std::size_t utf16Units(const std::string& text) {
    // Counts lead bytes only. A four-byte lead (0xF0 or above) is outside the BMP and counts as
    // two units. For example, 𠮷 counts 2 and 勘 counts 1.
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string repeated(const std::string& piece, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += piece;
    return result;
}

TEST(SheetNames, MakesNamesEveryProgramAccepts) {
    const std::string forty = repeated("x", 40);
    const std::string fortyWide = repeated("勘", 40);
    // 16 pairs make 32 units, one more than the limit allows.
    const std::string astral = repeated("𠮷", 16);  // each one a surrogate pair: 32 units
    struct Case {
        const char* name;
        Names wanted;
        Names taken;
        Names expected;
    };
    // In the suffix cases, 27 characters plus " (2)" make 31 units. With pairs, 13 × 2 + 4 = 30,
    // while 14 pairs would make 32.
    const std::vector<Case> cases{
        {"valid names stay", {"現金", "売掛金 A", "it's"}, {"目次"}, {"現金", "売掛金 A", "it's"}},
        {"refused characters become full-width",
         {"仮払金/立替", "a:b\\c?d*e[f]"},
         {},
         {"仮払金／立替", "a：b＼c？d＊e［f］"}},
        {"apostrophes at either end", {"'x'", "'"}, {}, {"＇x＇", "＇"}},
        {"a control character", {"a\tb"}, {}, {"a_b"}},
        {"an empty name", {""}, {}, {"勘定科目"}},
        {"cut to 31 units", {forty, fortyWide}, {}, {forty.substr(0, 31), repeated("勘", 31)}},
        // A surrogate pair is never split: 15 pairs fill 30 units.
        {"cut before a surrogate pair", {astral}, {}, {repeated("𠮷", 15)}},
        {"the cut leaves an apostrophe at the end",
         {repeated("a", 30) + "'b"},
         {},
         {repeated("a", 30) + "＇"}},
        {"History is reserved", {"History", "history"}, {}, {"History (2)", "history (3)"}},
        {"a taken name", {"目次"}, {"目次", "元帳"}, {"目次 (2)"}},
        {"equal without regard to case",
         {"Cash", "CASH", "cash"},
         {},
         {"Cash", "CASH (2)", "cash (3)"}},
        {"full-width letters too", {"ＡＢＣ", "ａｂｃ"}, {}, {"ＡＢＣ", "ａｂｃ (2)"}},
        {"Greek and Cyrillic letters too",
         {"Σ", "σ", "Д", "д", "Ё", "ё"},
         {},
         {"Σ", "σ (2)", "Д", "д (2)", "Ё", "ё (2)"}},
        {"a suffix already taken", {"A (2)", "A", "A"}, {}, {"A (2)", "A", "A (3)"}},
        {"equal once cut, the suffix within 31 units",
         {forty + "1", forty + "2", forty + "3"},
         {},
         {forty.substr(0, 31), forty.substr(0, 27) + " (2)", forty.substr(0, 27) + " (3)"}},
        {"the suffix cuts before a surrogate pair",
         {astral, astral},
         {},
         {repeated("𠮷", 15), repeated("𠮷", 13) + " (2)"}},
        {"made equal by the full-width forms", {"A/B", "A／B"}, {}, {"A／B", "A／B (2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Names names = sheetNamesFor(c.wanted, c.taken);
        EXPECT_EQ(names, c.expected);
        for (const std::string& name : names) EXPECT_LE(utf16Units(name), 31u) << name;
    }
}

TEST(SheetNames, ManyEqualNamesStayUniqueAndShort) {
    // 7 characters × 6 = 42 characters, all three bytes in UTF-8.
    const Names wanted(120, repeated("長い勘定科目名", 6));
    const Names names = sheetNamesFor(wanted, {"目次"});
    ASSERT_EQ(names.size(), wanted.size());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // " (120)" is 6 units, so 25 characters remain: 25 + 6 = 31.
    EXPECT_EQ(names[119], repeated("長い勘定科目名", 6).substr(0, 25 * 3) + " (120)");
    for (const std::string& name : names) EXPECT_LE(utf16Units(name), 31u) << name;
}

}  // namespace
}  // namespace tallyleaf
