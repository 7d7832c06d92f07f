/*
 * Checks the ledger's file layout and its round trip through saveLedgerFile and openLedgerFile:
 * fixed 252-byte records, the header in record 1 with an account count in field 5 and a row count
 * in field 7, accounts from record 11 and journal rows from record 1001. The helpers slice saved
 * bytes into records and fields at the offsets LedgerRecord::span gives, so tests compare exact
 * bytes or reopen the file and compare documents. Each test saves into its own temporary folder.
 * Text is stored in code page 932, cut without splitting a character and read back with trailing
 * spaces dropped, and any file whose counts are malformed or not backed by whole records fails to
 * open and leaves the document unchanged.
 */
#include "ledger/ledger_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ledger/cp932_codec.h"
#include "ledger/ledger_image.h"
#include "ledger/ledger_messages.h"
#include "ledger/ledger_record.h"
#include "tests/support/in_child.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using testing::LedgerBuilder;

// Record n, counting from 1, starts at (n − 1) × 252, so record 1001 starts at byte 252000.
constexpr std::size_t kRecord = 252;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// substr throws std::out_of_range when the record would start past the end, and returns fewer
// bytes for a record that is cut short.
std::string record(const std::string& file, std::size_t n) {
    return file.substr((n - 1) * kRecord, kRecord);
}

// Uses the offset and width from LedgerRecord::span, so the tests follow the layout instead of
// repeating it.
std::string field(const std::string& recordBytes, int n) {
    const auto span = LedgerRecord::span(n);
    return recordBytes.substr(span.offset, span.width);
}

// resize pads with blanks or cuts to the field's width, the form every saved field takes.
std::string padded(std::string bytes, int fieldNumber) {
    bytes.resize(LedgerRecord::span(fieldNumber).width, ' ');
    return bytes;
}

// The encoded bytes are dereferenced without a check, so this is used only on text that has a code
// page 932 form.
std::string sjis(const std::string& text) { return *cp932::encode(text).bytes; }

std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class LedgerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ledger_file_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string pathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Saves, asserting success, and returns the file's bytes.
    std::string saved(LedgerDocument document, const std::string& name = "book.tlyb") {
        const auto result = saveLedgerFile(document, pathOf(name));
        EXPECT_EQ(result.status, SaveStatus::saved) << noticeFor(result).text;
        return readBytes(pathOf(name));
    }

    fs::path dir_;
};

LedgerDocument oneAccountOneRow() {
    return LedgerBuilder()
        .company("テスト商事", "3月期末", "2004年度")
        .account("101", "現金", "資産", "1,000", "流動資産", "当座資産")
        .entry("2004/01/10", "現金", "売上", "12,000", "事務用品")
        .build();
}

// Codes run from 1000, so the 990th account has code 1989.
LedgerDocument withAccounts(std::size_t count) {
    std::vector<AccountRow> accounts;
    for (std::size_t i = 0; i < count; ++i) {
        accounts.push_back(
            {std::to_string(1000 + i), "科目" + std::to_string(i), "資産", "", "", "0"});
    }
    LedgerDocument document;
    document.company.companyName = "多科目商店";
    document.replaceChart(std::move(accounts));
    return document;
}

// Row i is dated the i-th and worth i × 100, so rows differ and their order can be checked.
LedgerDocument withRows(int count) {
    LedgerBuilder builder;
    builder.company("行数商店").account("101", "現金", "資産");
    for (int i = 1; i <= count; ++i) {
        builder.entry("2004/04/" + std::to_string(i), "現金", "売上", std::to_string(i * 100));
    }
    return builder.build();
}

// Field 5 (bytes 91 to 110) and field 7 (bytes 141 to 151) hold the two counts; the remaining 91 +
// 30 + 100 = 221 bytes must all be blanks.
TEST_F(LedgerFileTest, EmptyLedgerIsOneHeaderRecordWithZeroCounts) {
    const auto file = saved(LedgerDocument());
    ASSERT_EQ(file.size(), kRecord);
    EXPECT_EQ(field(file, 5), padded("0", 5));
    EXPECT_EQ(field(file, 7), padded("0", 7));
    // Every other field, used or not, is blank.
    EXPECT_EQ(file.substr(0, 91) + file.substr(111, 30) + file.substr(152), std::string(221, ' '));
}

// One account and one row make 1001 records: the header at 1, the account at 11 and the row at
// 1001, with zero bytes in every record between.
TEST_F(LedgerFileTest, WritesEveryFieldAtItsOffset) {
    const auto file = saved(oneAccountOneRow());
    ASSERT_EQ(file.size(), 1001 * kRecord);

    struct Expected {
        std::size_t record;
        int field;
        std::string bytes;
    };
    const Expected expected[] = {
        {1, 1, ""},
        {1, 2, "3\x8C\x8E\x8A\xFA\x96\x96"},  // 3月期末
        {1, 3, ""},
        {1, 4, ""},
        {1, 5, "1"},
        {1, 6, sjis("2004年度")},
        {1, 7, "1"},
        {1, 8, "\x83\x65\x83\x58\x83\x67\x8F\xA4\x8E\x96"},  // テスト商事
        {11, 1, ""},
        {11, 2, sjis("資産")},
        {11, 3, "1,000"},
        {11, 4, sjis("流動資産")},
        {11, 5, ""},
        {11, 6, sjis("当座資産")},
        {11, 7, "101"},
        {11, 8, "\x8C\xBB\x8B\xE0"},  // 現金
        {1001, 1, "2004/01/10"},
        {1001, 2, "\x8C\xBB\x8B\xE0"},
        {1001, 3, "12,000"},
        {1001, 4, "\x94\x84\x8F\xE3"},  // 売上
        {1001, 5, "12,000"},
        {1001, 6, "\x8E\x96\x96\xB1\x97\x70\x95\x69"},  // 事務用品
        {1001, 7, "20040110101"},
        {1001, 8, ""},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(::testing::Message() << "record " << e.record << " field " << e.field);
        EXPECT_EQ(field(record(file, e.record), e.field), padded(e.bytes, e.field));
    }
    // In a new file, records the save has nothing to put in are zero bytes, not blanks.
    const std::string zeros(kRecord, '\0');
    for (std::size_t n = 2; n <= 10; ++n) EXPECT_EQ(record(file, n), zeros) << n;
    for (std::size_t n = 12; n <= 1000; ++n) EXPECT_EQ(record(file, n), zeros) << n;
}

TEST_F(LedgerFileTest, OpensWhatItSaved) {
    const auto original = oneAccountOneRow();
    saved(original);
    LedgerDocument opened;
    // Opening sets the current path to the file opened, so the expected document needs it too.
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    auto expected = original;
    expected.setCurrentPath(pathOf("book.tlyb"));
    EXPECT_EQ(opened, expected);
}

TEST_F(LedgerFileTest, GeneratedLedgerRoundTrips) {
    auto original = testing::generateLargeLedger({.accounts = 120, .journalRows = 3000});
    saved(original);
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    original.setCurrentPath(pathOf("book.tlyb"));
    EXPECT_EQ(opened, original);
}

TEST_F(LedgerFileTest, SavesSetCurrentPath) {
    auto document = oneAccountOneRow();
    ASSERT_EQ(saveLedgerFile(document, pathOf("a.tlyb")).status, SaveStatus::saved);
    EXPECT_EQ(document.currentPath(), pathOf("a.tlyb"));
}

// 990 accounts fill records 11 to 1000 exactly, so the file is 1000 records long and the last
// account, code 1989, sits in record 1000. One more account is refused with its own notice before
// anything is written, so the old bytes and the document's path stay as they were.
TEST_F(LedgerFileTest, HoldsAtMost990Accounts) {
    const auto file = saved(withAccounts(990));
    EXPECT_EQ(file.size(), 1000 * kRecord);
    EXPECT_EQ(field(record(file, 1000), 7), padded("1989", 7));
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    EXPECT_EQ(opened.accounts().size(), 990u);

    auto tooMany = withAccounts(991);
    tooMany.setCurrentPath("/elsewhere.tlyb");
    const auto result = saveLedgerFile(tooMany, pathOf("book.tlyb"));
    EXPECT_EQ(result.status, SaveStatus::tooManyAccounts);
    EXPECT_EQ(noticeFor(result).text, messages::kTooManyAccounts);
    EXPECT_EQ(readBytes(pathOf("book.tlyb")), file);
    EXPECT_EQ(tooMany.currentPath(), "/elsewhere.tlyb");
}

// A five-row file is 1005 records long; saving three rows over it keeps all 1005, sets the count
// to 3 and leaves records 1004 and 1005 as they were, and opening reads only the three counted
// rows.
TEST_F(LedgerFileTest, NeverShortensAnExistingFile) {
    const auto five = saved(withRows(5));
    const auto three = saved(withRows(3));
    ASSERT_EQ(three.size(), five.size());
    EXPECT_EQ(field(record(three, 1), 7), padded("3", 7));
    EXPECT_EQ(record(three, 1004), record(five, 1004));
    EXPECT_EQ(record(three, 1005), record(five, 1005));

    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    EXPECT_EQ(opened.journal(), withRows(3).journal());
}

// Over an old file of 1010 records of 'Z', the save writes the header and records 11 and 1001;
// records 5, 12, 1002 and 1010 keep their Z bytes, and the length does not change.
TEST_F(LedgerFileTest, RecordsItDoesNotWriteKeepTheirOldBytes) {
    const std::string old(1010 * kRecord, 'Z');
    writeBytes(pathOf("book.tlyb"), old);
    const auto file = saved(oneAccountOneRow());
    ASSERT_EQ(file.size(), old.size());
    EXPECT_EQ(record(file, 5), record(old, 5));
    EXPECT_EQ(record(file, 12), record(old, 12));
    EXPECT_EQ(record(file, 1002), record(old, 1002));
    EXPECT_EQ(record(file, 1010), record(old, 1010));
    EXPECT_NE(record(file, 1001), record(old, 1001));
}

// A new file gets mode 0644; a save over a file set to 0600 keeps 0600 even though the file is
// replaced.
TEST_F(LedgerFileTest, KeepsTheModeOfTheFileItReplaces) {
    saved(LedgerDocument(), "new.tlyb");
    struct stat status {};
    ASSERT_EQ(::stat(pathOf("new.tlyb").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);

    ASSERT_EQ(::chmod(pathOf("new.tlyb").c_str(), 0600), 0);
    saved(oneAccountOneRow(), "new.tlyb");
    ASSERT_EQ(::stat(pathOf("new.tlyb").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// The link stays a link and the file it points to takes the new content, keeping its five-row
// length with a count of 2, while the current path stays the link's path.
TEST_F(LedgerFileTest, SavingThroughASymlinkReplacesTheFileItPointsTo) {
    const auto old = saved(withRows(5), "real.tlyb");
    fs::create_symlink("real.tlyb", pathOf("link.tlyb"));
    auto document = withRows(2);
    ASSERT_EQ(saveLedgerFile(document, pathOf("link.tlyb")).status, SaveStatus::saved);
    EXPECT_TRUE(fs::is_symlink(pathOf("link.tlyb")));
    EXPECT_EQ(document.currentPath(), pathOf("link.tlyb"));
    const auto file = readBytes(pathOf("real.tlyb"));
    EXPECT_EQ(file.size(), old.size());
    EXPECT_EQ(field(record(file, 1), 7), padded("2", 7));
}

// Each character here takes two bytes in code page 932, and the name and description fields are 30
// bytes wide.
TEST_F(LedgerFileTest, CutsLongTextsWithoutSplittingCharacters) {
    auto document =
        LedgerBuilder()
            .company("商店")
            .account("101", repeat("現", 15), "資産")
            .entry("2004/04/01", repeat("現", 15), "a" + repeat("売", 15), "1", repeat("摘", 20))
            .build();
    const auto journalRecord = record(saved(document), 1001);
    // 40 bytes of description: the first 30 bytes, 15 characters.
    EXPECT_EQ(field(journalRecord, 6), sjis(repeat("摘", 15)));
    // A 15-character name fills the 30-byte field exactly.
    EXPECT_EQ(field(journalRecord, 2), sjis(repeat("現", 15)));
    // 31 bytes: the 15th character would be split, so it goes and a blank pads.
    EXPECT_EQ(field(journalRecord, 4), sjis("a" + repeat("売", 14)) + " ");

    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    // Reading drops the blank that padded the cut credit account.
    EXPECT_EQ(opened.journal()[0].description, repeat("摘", 15));
    EXPECT_EQ(opened.journal()[0].creditAccount, "a" + repeat("売", 14));
}

// Saving keeps every blank; reading drops only trailing ASCII spaces, so leading spaces stay, a
// trailing tab protects the spaces before it, and an ideographic space counts as text.
TEST_F(LedgerFileTest, DropsTrailingBlanksOnlyWhenReading) {
    LedgerDocument document;
    document.company = {"  会社 ", " 3月期末　", "2004年度  \t"};
    saved(document);
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    EXPECT_EQ(opened.company.companyName, "  会社");
    EXPECT_EQ(opened.company.closingPeriod, " 3月期末　");  // an ideographic space is no blank
    EXPECT_EQ(opened.company.fiscalYear, "2004年度  \t");
}

// Codes, dates and amounts are stored and read as plain text with no check of their form, so
// values that are no number or date come back exactly as they went in.
TEST_F(LedgerFileTest, AmountsAndDatesAreOpenedAsTheyStand) {
    LedgerDocument document;
    document.company.companyName = "商店";
    document.replaceChart({{"1a", "現金", "資産", "", "", "たくさん"}});
    document.replaceJournal({{"昨日", "現金", "abc", "売上", "-", "", "key"}});
    saved(document);
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    EXPECT_EQ(opened.accounts(), document.accounts());
    EXPECT_EQ(opened.journal(), document.journal());
}

// Records 1001 and 1003 are swapped in the file, yet the journal opens in the saved order: a row's
// place comes from its key, not its position.
TEST_F(LedgerFileTest, RowsTakeTheirPlacesByKey) {
    auto file = saved(withRows(3));
    const auto first = record(file, 1001);
    file.replace(1000 * kRecord, kRecord, record(file, 1003));
    file.replace(1002 * kRecord, kRecord, first);
    writeBytes(pathOf("book.tlyb"), file);

    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, pathOf("book.tlyb")), OpenStatus::opened);
    EXPECT_EQ(opened.journal(), withRows(3).journal());
}

// Leading blanks and zeros are allowed; an empty field, a sign, a decimal point, an inner blank or
// comma, more than 990 accounts, more rows than the one the file holds, or a value as large as
// 99999999999 must each fail.
TEST_F(LedgerFileTest, ReadsCountsAsWholeNumbers) {
    struct Case {
        std::string accountCount;
        std::string journalCount;
        bool opens;
    };
    const Case cases[] = {
        {"1", "1", true},
        {"  1", "001", true},
        {"", "1", false},
        {"1", "", false},
        {"one", "1", false},
        {"-1", "1", false},
        {"1", "+1", false},
        {"1.0", "1", false},
        {"1", "1 0", false},
        {"1", "1,0", false},
        {"991", "0", false},
        {"1", "2", false},
        {"1", "99999999999", false},
    };
    const auto good = saved(oneAccountOneRow());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accountCount + " / " + c.journalCount);
        auto file = good;
        // Each replacement keeps the field's width, so only the counts change and the file keeps
        // its length.
        file.replace(91, 20, padded(c.accountCount, 5));
        file.replace(141, 11, padded(c.journalCount, 7));
        writeBytes(pathOf("book.tlyb"), file);

        auto document = withRows(2);
        document.setCurrentPath("/before.tlyb");
        const auto before = document;
        const auto status = openLedgerFile(document, pathOf("book.tlyb"));
        if (c.opens) {
            EXPECT_EQ(status, OpenStatus::opened);
        } else {
            EXPECT_EQ(status, OpenStatus::openFailed);
            EXPECT_EQ(noticeFor(status).text, messages::kOpenFailed);
            EXPECT_EQ(document, before);
        }
        // readLedgerImage, handed the same bytes, must agree with openLedgerFile in every case.
        LedgerDocument fromImage;
        EXPECT_EQ(readLedgerImage(file, fromImage), c.opens);
    }
}

TEST_F(LedgerFileTest, FailsOnFilesShorterThanTheirCounts) {
    const auto good = saved(withRows(3));
    // One byte short, 1002 records with the third row missing, 251 bytes with no whole header, and
    // empty: each must fail and leave the document unchanged.
    for (const std::size_t size : {good.size() - 1, 1002 * kRecord, kRecord - 1, std::size_t{0}}) {
        SCOPED_TRACE(size);
        writeBytes(pathOf("book.tlyb"), good.substr(0, size));
        auto document = oneAccountOneRow();
        const auto before = document;
        EXPECT_EQ(openLedgerFile(document, pathOf("book.tlyb")), OpenStatus::openFailed);
        EXPECT_EQ(document, before);
    }
}

// No save writes a record of zero bytes within the counts; a file holding one is damaged (a
// sparse file, a copy cut short and padded), however well its size matches its counts.
TEST_F(LedgerFileTest, ARecordOfZeroBytesWithinTheCountsIsAHole) {
    struct Case {
        const char* name;
        std::size_t record;
        char firstByte;
        bool opens;
    };
    // The three-row ledger has one account, so records 11 and 1003 lie within the counts and
    // zeroing either fails; record 1002 with one byte set is no hole; record 500 lies outside the
    // counts and may hold zeros.
    const Case cases[] = {
        {"account", 11, '\0', false},
        {"last journal row", 1003, '\0', false},
        {"one byte set", 1002, 'x', true},
        {"between the accounts and the journal", 500, '\0', true},
    };
    const auto good = saved(withRows(3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = good;
        std::string zeros(kRecord, '\0');
        zeros[0] = c.firstByte;
        file.replace((c.record - 1) * kRecord, kRecord, zeros);
        writeBytes(pathOf("book.tlyb"), file);
        LedgerDocument document;
        EXPECT_EQ(openLedgerFile(document, pathOf("book.tlyb")),
                  c.opens ? OpenStatus::opened : OpenStatus::openFailed);
        EXPECT_EQ(readLedgerImage(file, document), c.opens);
    }
}

// A sparse file of a quarter of a gigabyte whose header counts every record it has room for:
// the first hole ends the reading, long before the file or its rows would fill the memory.
TEST_F(LedgerFileTest, AHugeSparseFileIsRefusedWithoutBeingReadWhole) {
    // 256 MiB is 268435456 bytes, room for 1065220 whole records; less the 1000 before the
    // journal, the header claims 1064220 rows.
    constexpr std::uint64_t kSize = 256ull << 20;
    auto file = saved(LedgerDocument());
    file.replace(141, 11, padded(std::to_string(kSize / kRecord - 1000), 7));
    writeBytes(pathOf("book.tlyb"), file);
    // truncate extends the file with a hole, so every record past the header reads as zero bytes.
    ASSERT_EQ(::truncate(pathOf("book.tlyb").c_str(), static_cast<off_t>(kSize)), 0);

    // Measured in a child, whose peak starts from what it holds at the fork.
    const int grownMegabytes = testing::exitCodeInChild([this] {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        LedgerDocument document;
        if (openLedgerFile(document, pathOf("book.tlyb")) != OpenStatus::openFailed) return 255;
        ::getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss is in kilobytes, so dividing the growth by 1024 gives megabytes,
        // capped at 254 because 255 marks an open that did not fail.
        return static_cast<int>(std::min<long>((after.ru_maxrss - before.ru_maxrss) / 1024, 254));
    });
    EXPECT_GE(grownMegabytes, 0);
    // Under 32 megabytes, against a file that spans 256.
    EXPECT_LT(grownMegabytes, 32);
}

TEST_F(LedgerFileTest, ReportsAMissingFile) {
    fs::create_directory(pathOf("folder.tlyb"));
    // A missing file, a file in a missing folder and a path that is a folder all count as missing,
    // and each leaves the document unchanged.
    for (const auto& name : {"none.tlyb", "none/x.tlyb", "folder.tlyb"}) {
        auto document = oneAccountOneRow();
        const auto before = document;
        const auto status = openLedgerFile(document, pathOf(name));
        EXPECT_EQ(status, OpenStatus::fileMissing) << name;
        EXPECT_EQ(noticeFor(status).text, messages::kFileMissing);
        EXPECT_EQ(document, before);
    }
}

// The result names the whole text and the character with no code page 932 form; the notice quotes
// the text in 「」 and gives the character's code point.
TEST_F(LedgerFileTest, NamesTheTextItCannotStore) {
    auto document = oneAccountOneRow();
    document.company.fiscalYear = "令和😀年度";
    const auto result = saveLedgerFile(document, pathOf("book.tlyb"));
    EXPECT_EQ(result.status, SaveStatus::unencodable);
    EXPECT_EQ(result.unencodableText, "令和😀年度");
    EXPECT_EQ(result.unencodableCharacter, "😀");
    const auto message = noticeFor(result).text;
    EXPECT_NE(message.find("「令和😀年度」"), std::string::npos) << message;
    EXPECT_NE(message.find("U+1F600"), std::string::npos) << message;
}

// setField refuses text with no code page 932 form and keeps the field's old value; field 8 lies
// at or past byte 152, so the blank first 152 bytes show the rest of a new record starts as
// blanks.
TEST(LedgerRecordTest, FieldWithoutACode932FormIsLeftAlone) {
    LedgerRecord record;
    ASSERT_TRUE(record.setField(8, "現金"));
    EXPECT_FALSE(record.setField(8, "現金😀"));
    EXPECT_EQ(record.field(8), "現金");
    EXPECT_EQ(record.bytes().substr(0, 152), std::string(152, ' '));
}

TEST(LedgerFileMessageTest, SaysWhatHappened) {
    // A successful open has no notice, while a save, whether it succeeds or fails, always has one.
    EXPECT_EQ(noticeFor(OpenStatus::opened).text, "");
    EXPECT_EQ(noticeFor(SaveResult{SaveStatus::saved, {}, {}}).text, messages::kSaveSucceeded);
    EXPECT_EQ(noticeFor(SaveResult{SaveStatus::failed, {}, {}}).text, messages::kSaveFailed);
}

}  // namespace
}  // namespace tallyleaf
