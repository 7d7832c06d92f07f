/*
 * Tests how row attributes, account attributes and tax settings are coded into fixed-width record
 * fields, and how a ledger file carries them. Each kind must round-trip within its field's width,
 * and defaults must code to nothing. Field bytes that are not a valid frame must decode as no
 * attributes. At file level, a saved ledger must open as saved, and a base-format reader must see
 * the same fields except the attribute fields. A file without attributes must resave to the same
 * bytes, and bytes overwritten in those fields must be ignored. A party the code page cannot hold
 * must stop the save.
 */
#include "ledger/attribute_coding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ledger/ledger_file.h"
#include "ledger/ledger_image.h"
#include "ledger/ledger_layout.h"
#include "ledger/ledger_record.h"
#include "ledger/record_coding.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;
using testing::readWholeFile;
using testing::ScratchDirectory;
using testing::writeWholeFile;

// Every text is at its widest, to show the field's room suffices.
RowAttributes fullRowAttributes() {
    // Every text at its widest, so that the field's room is shown to be enough.
    return {"株式会社山田商事ホールディング",
            "T1234567890123",
            TaxCode::taxablePurchase8ReducedTransitional,
            "0123456789abcdef",
            0xFEDC'BA98U,
            true,
            "fedcba9876543210"};
}

// A ledger using every attribute: two rows of a 税抜経理 pair, accounts with and without a
// default, and settings other than the first values.
LedgerDocument attributedLedger() {
    // Rows 0 and 1 are the pair of one purchase; row 2 gets no attributes.
    auto document = LedgerBuilder()
                        .company("山田商店", "3月期末", "2026年度")
                        .account("101", "現金", "資産", "1,000")
                        .account("501", "消耗品費", "費用")
                        .account("181", "仮払消費税", "資産")
                        .entry("2026/04/01", "消耗品費", "現金", "1,000", "文具")
                        .entry("2026/04/01", "仮払消費税", "現金", "100", "文具")
                        .entry("2026/04/02", "消耗品費", "現金", "500", "属性なし")
                        .build();
    auto rows = document.journal().toRows();
    // The pair shares the party and the registration text; only the first row has a tax code, and
    // the two differ in the final flag.
    rows[0].attributes = {"文具店", "T1234567890123", TaxCode::taxablePurchase10, "", 7, false};
    rows[1].attributes = {"文具店", "T1234567890123", TaxCode::none, "", 7, true};
    document.replaceJournal(rows);
    auto accounts = document.accounts();
    for (auto& account : accounts) {
        if (account.name == "消耗品費") account.attributes = {TaxCode::taxablePurchase10, 5};
        // Set to blank on purpose, which differs from leaving it to the defaults.
        if (account.name == "仮払消費税") account.attributes = {TaxCode::none, kNoBusinessType};
    }
    document.replaceChart(accounts);
    // Tax settings are set to values other than the defaults, so a field written as nothing could
    // not pass.
    document.company.tax = {TaxSettings::Bookkeeping::taxExcluded, TaxSettings::Rounding::halfUp,
                            TaxSettings::PurchaseTax::fromTotals, 2,
                            TaxSettings::Entity::corporation};
    return document;
}

// Each kind must decode to what was encoded, within its own field's width from the layout.
TEST(AttributeCoding, EachKindReadsBackAsWritten) {
    const auto row = fullRowAttributes();
    const auto field = encodeRowAttributes(row);
    ASSERT_TRUE(field);
    EXPECT_LE(field->size(), LedgerRecord::span(layout::journal::attributes).width);
    EXPECT_EQ(decodeRowAttributes(*field), row);

    // The nullopt tax code shows that an unset code is told apart from TaxCode::none.
    for (const AccountAttributes account :
         {AccountAttributes{TaxCode::none, 0}, AccountAttributes{TaxCode::outOfScope, 6},
          AccountAttributes{std::nullopt, 3}}) {
        const auto bytes = encodeAccountAttributes(account);
        EXPECT_LE(bytes.size(), LedgerRecord::span(layout::account::attributes).width);
        EXPECT_EQ(decodeAccountAttributes(bytes), account);
    }
    const TaxSettings settings{TaxSettings::Bookkeeping::taxExcluded, TaxSettings::Rounding::up,
                               TaxSettings::PurchaseTax::perRow, 6,
                               TaxSettings::Entity::soleProprietor};
    const auto bytes = encodeTaxSettings(settings);
    EXPECT_LE(bytes.size(), LedgerRecord::span(layout::header::taxSettings).width);
    EXPECT_EQ(decodeTaxSettings(bytes), settings);
}

// Default values code to an empty string, which is what leaves a file without attributes
// byte-for-byte as before.
TEST(AttributeCoding, NoneIsWrittenAsNothing) {
    EXPECT_EQ(encodeRowAttributes(RowAttributes{}), "");
    EXPECT_EQ(encodeAccountAttributes({}), "");
    EXPECT_EQ(encodeTaxSettings({}), "");
}

// Twenty two-byte characters make 40 bytes. Fifteen characters, 30 bytes, come back, so the cut
// lands on a character boundary.
TEST(AttributeCoding, APartyIsCutAtItsWidthWithoutSplittingACharacter) {
    RowAttributes row;
    row.party = "あいうえおかきくけこさしすせそたちつてと";  // 40 bytes in code page 932
    EXPECT_EQ(decodeRowAttributes(*encodeRowAttributes(row)).party,
              "あいうえおかきくけこさしすせそ");
    // The emoji has no code page 932 form, so encoding gives no field at all.
    row.party = "😀";
    EXPECT_FALSE(encodeRowAttributes(row));
}

// Whatever another writer left in a field reads as no attributes.
TEST(AttributeCoding, BytesThatAreNotAttributesReadAsNone) {
    // Each case alters a valid frame in one way; the comparison below demands defaults for every
    // case.
    const std::string good = *encodeRowAttributes(fullRowAttributes());
    const auto changed = [&good](std::size_t at, char to) {
        std::string bytes = good;
        bytes[at] = to;
        return bytes;
    };
    std::string payloadLengthPastTheField = good;
    // Byte 3 is set to a length larger than the field can hold.
    payloadLengthPastTheField[3] = static_cast<char>(0xF0);
    // A frame whose checksum holds but whose tax code no code has.
    std::string badCode = good.substr(0, good.size() - 4);
    badCode[5] = 99;
    const auto checksum = record_coding::crc32c(badCode);
    for (int i = 0; i < 4; ++i) badCode.push_back(static_cast<char>(checksum >> (8 * i)));

    const struct {
        const char* name;
        std::string field;
    } cases[] = {
        {"blanks", std::string(100, ' ')},
        {"zero bytes", std::string(100, '\0')},
        {"text", "備考欄に書いた文字"},
        {"the marker alone", good.substr(0, 2)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"another version", changed(2, 2)},
        {"a byte of the payload changed", changed(10, 'x')},
        {"a byte of the checksum changed", changed(good.size() - 1, 'x')},
        {"a length past the field", payloadLengthPastTheField},
        {"a code no code has", badCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeRowAttributes(c.field), RowAttributes{});
        // The same bytes, cut to 20 and 30, go to the account and settings decoders.
        EXPECT_EQ(decodeAccountAttributes(c.field.substr(0, 20)), AccountAttributes{});
        EXPECT_EQ(decodeTaxSettings(c.field.substr(0, 30)), TaxSettings{});
    }
}

// scratch_ is declared before path_, so it is constructed first and path_ can be made from it.
class AttributeFileTest : public ::testing::Test {
protected:
    ScratchDirectory scratch_;
    std::string path_ = scratch_.file("book.tlyb");
};

TEST_F(AttributeFileTest, ALedgerWithAttributesOpensAsSaved) {
    auto document = attributedLedger();
    ASSERT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, path_), OpenStatus::opened);
    opened.setCurrentPath(document.currentPath());
    EXPECT_EQ(opened.company, document.company);
    EXPECT_EQ(opened.accounts(), document.accounts());
    EXPECT_EQ(opened.journal().toRows(), document.journal().toRows());
}

// What a reader of the base format sees: every field it reads is what a ledger without
// attributes gives, so it finds the same accounts, rows and figures.
TEST_F(AttributeFileTest, AReaderOfTheBaseFormatReadsTheSameLedger) {
    // plain is the same ledger with every attribute cleared, saved alongside for a byte
    // comparison.
    auto document = attributedLedger();
    auto plain = document;
    auto rows = plain.journal().toRows();
    for (auto& row : rows) row.attributes = {};
    plain.replaceJournal(rows);
    auto accounts = plain.accounts();
    for (auto& account : accounts) account.attributes = {};
    plain.replaceChart(accounts);
    plain.company.tax = {};

    ASSERT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
    const auto withAttributes = readWholeFile(path_);
    ASSERT_EQ(saveLedgerFile(plain, scratch_.file("plain.tlyb")).status, SaveStatus::saved);
    const auto without = readWholeFile(scratch_.file("plain.tlyb"));
    // Attributes change no field width, so both files must have the same size.
    ASSERT_EQ(withAttributes.size(), without.size());

    // Record 1 is the header; records above kJournalRecordBase are journal rows, and the others
    // are accounts.
    const auto unusedField = [](std::size_t record) {
        if (record == 1) return layout::header::taxSettings;
        return record > layout::kJournalRecordBase ? layout::journal::attributes
                                                   : layout::account::attributes;
    };
    bool someDiffer = false;
    // Walks records 1 to size / kRecordSize, comparing every field except each record's attribute
    // field.
    for (std::size_t record = 1; record * layout::kRecordSize <= without.size(); ++record) {
        // Records after the header, up to kAccountRecordBase, are not compared.
        if (record > 1 && record <= layout::kAccountRecordBase) continue;
        const auto a = LedgerRecord::fromBytes(withAttributes.substr(layout::recordOffset(record)));
        const auto b = LedgerRecord::fromBytes(without.substr(layout::recordOffset(record)));
        for (int field = 1; field <= LedgerRecord::kFieldCount; ++field) {
            if (field == unusedField(record)) {
                someDiffer = someDiffer || a.fieldBytes(field) != b.fieldBytes(field);
                continue;
            }
            EXPECT_EQ(a.fieldBytes(field), b.fieldBytes(field)) << record << ":" << field;
        }
    }
    // At least one attribute field must differ, showing the attributes were written at all.
    EXPECT_TRUE(someDiffer);
}

TEST_F(AttributeFileTest, AFileWithoutAttributesSavesToTheSameBytes) {
    auto document = LedgerBuilder()
                        .company("山田商店")
                        .account("101", "現金", "資産", "1,000")
                        .account("401", "売上高", "収益")
                        .entry("2026/04/01", "現金", "売上高", "1,100", "売上")
                        .build();
    // Saving, opening and saving again must reproduce the first file exactly.
    ASSERT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
    const auto before = readWholeFile(path_);
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, path_), OpenStatus::opened);
    ASSERT_EQ(saveLedgerFile(opened, path_).status, SaveStatus::saved);
    EXPECT_EQ(readWholeFile(path_), before);
}

TEST_F(AttributeFileTest, AnotherWritersBytesInTheUnusedFieldsAreNotAttributes) {
    auto document = attributedLedger();
    ASSERT_EQ(saveLedgerFile(document, path_).status, SaveStatus::saved);
    auto bytes = readWholeFile(path_);
    const auto overwrite = [&bytes](std::size_t record, int field, char with) {
        const auto span = LedgerRecord::span(field);
        const auto at = layout::recordOffset(record) + span.offset;
        // Writes 'z' into every seventh byte from offset 4 of the field, spoiling a frame already
        // there.
        for (std::size_t i = 4; i < span.width; i += 7) bytes[at + i] = with;
    };
    overwrite(1, layout::header::taxSettings, 'z');
    const auto& chart = document.accounts();
    const auto taxAccount = std::find_if(
        chart.begin(), chart.end(), [](const AccountRow& a) { return a.name == "仮払消費税"; });
    // Account records start after kAccountRecordBase, in chart order.
    overwrite(layout::kAccountRecordBase + 1 + static_cast<std::size_t>(taxAccount - chart.begin()),
              layout::account::attributes, 'z');
    // Only journal row 0's field is spoiled; row 1 must keep its party.
    overwrite(layout::kJournalRecordBase + 1, layout::journal::attributes, 'z');
    writeWholeFile(path_, bytes);

    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, path_), OpenStatus::opened);
    // Spoiled fields read as defaults, while the untouched account and row keep theirs.
    EXPECT_EQ(opened.company.tax, TaxSettings{});
    EXPECT_EQ(opened.findAccountByName("仮払消費税")->attributes, AccountAttributes{});
    EXPECT_EQ(opened.findAccountByName("消耗品費")->attributes,
              (AccountAttributes{TaxCode::taxablePurchase10, 5}));
    EXPECT_TRUE(opened.journal()[0].attributes.empty());
    EXPECT_EQ(opened.journal()[1].attributes.party, "文具店");
}

// Row 2's party contains a character code page 932 lacks; the save must report unencodable and
// name that text.
TEST_F(AttributeFileTest, APartyTheFileCannotHoldStopsTheSave) {
    auto document = attributedLedger();
    auto rows = document.journal().toRows();
    rows[2].attributes.party = "😀商店";
    document.replaceJournal(rows);
    const auto result = saveLedgerFile(document, path_);
    EXPECT_EQ(result.status, SaveStatus::unencodable);
    EXPECT_EQ(result.unencodableText, "😀商店");
}

}  // namespace
}  // namespace tallyleaf
