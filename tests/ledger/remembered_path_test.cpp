/*
 * Tests that writeRememberedPath and readRememberedPath keep one path in a file named
 * kRememberedPathFileName inside a given folder. SetUp gives each test a fresh folder made by
 * mkdtemp, and TearDown removes it with its contents, so no test sees another test's file. Writes
 * are compared byte for byte with the file. Reads are checked both on files the writer made and on
 * hand-made bytes.
 */
#include "ledger/remembered_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;

class RememberedPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a mutable string
        // passed through data().
        std::string pattern = (fs::temp_directory_path() / "remembered_path.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file() const { return (fs::path(dir_) / kRememberedPathFileName).string(); }
    // Binary mode keeps the CR LF line end as it was written; a missing file reads as an empty
    // string.
    std::string fileBytes() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void setFileBytes(const std::string& bytes) const {
        // trunc drops earlier content, so each read case sees only its own bytes.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string dir_;
};

TEST_F(RememberedPathTest, WritesOneQuotedLineInCodePage932) {
    struct Case {
        std::string path;
        std::string bytes;
    };
    const Case cases[] = {
        {"", "\"\"\r\n"},
        {"/home/\xE5\xB1\xB1\xE7\x94\xB0/帳簿.tlyb",  // 山田
         "\"/home/\x8E\x52\x93\x63/\x92\xA0\x95\xEB.tlyb\"\r\n"},
        {"/a\\b/~c.tlyb", "\"/a\\b/~c.tlyb\"\r\n"},
        // A path that would not come back as itself is remembered as none.
        {"/home/😀/a.tlyb", "\"\"\r\n"},
        {"/home/¥/a.tlyb", "\"\"\r\n"},
        {"/home/a\nb.tlyb", "\"\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(writeRememberedPath(dir_, c.path));
        EXPECT_EQ(fileBytes(), c.bytes);
        // The first entry listed in the folder must carry the remembered file's name.
        EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), kRememberedPathFileName);
    }
}

TEST_F(RememberedPathTest, ReadsBackWhatItWrote) {
    // Each path is read back with and without a trailing slash on the folder; the third path holds
    // double quotes of its own, which must come back whole.
    for (const std::string path : {"/home/山田/帳簿.tlyb", "/a\\b/~c.tlyb", "/x/\"q\".tlyb"}) {
        ASSERT_TRUE(writeRememberedPath(dir_, path));
        EXPECT_EQ(readRememberedPath(dir_), path);
        EXPECT_EQ(readRememberedPath(dir_ + "/"), path);
    }
}

TEST_F(RememberedPathTest, ReadsTheFirstLineBetweenItsEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string path;
    };
    const Case cases[] = {
        {"quotes only", "\"\"\r\n", ""},
        {"one character", "\"\r\n", ""},
        {"one double-byte character", "\x82\xA0\r\n", ""},
        {"empty file", "", ""},
        {"no line end", "\"/a/b.tlyb\"", "/a/b.tlyb"},
        {"LF only", "\"/a/b.tlyb\"\nrest", "/a/b.tlyb"},
        {"later lines ignored", "\"/a.tlyb\"\r\n\"/b.tlyb\"\r\n", "/a.tlyb"},
        {"code page 932", "\"/\x92\xA0\x95\xEB.tlyb\"\r\n", "/帳簿.tlyb"},
        {"double-byte ends", "\x82\xA0/a\x82\xA2\r\n", "/a"},
    };
    // Only the first line counts, up to LF with any CR dropped, and one character is removed from
    // each end whatever it is: a lone quote or one double-byte character leaves nothing, and a
    // double-byte character at either end goes as a whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFileBytes(c.bytes);
        EXPECT_EQ(readRememberedPath(dir_), c.path);
    }
}

// Reading from a folder without the file, or from a folder that does not exist, gives an empty
// path; writing into a missing folder returns false.
TEST_F(RememberedPathTest, MissingFileOrFolderRemembersNothing) {
    EXPECT_EQ(readRememberedPath(dir_), "");
    EXPECT_EQ(readRememberedPath(dir_ + "/none"), "");
    EXPECT_FALSE(writeRememberedPath(dir_ + "/none", "/a.tlyb"));
}

}  // namespace
}  // namespace tallyleaf
