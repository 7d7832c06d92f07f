// Files with bytes that are no code page 932 character: what was two names stays two names, the
// figures keep them apart, a save writes the bytes back, and the user is told where they are.
#include "ledger/raw_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generalledger/account_ledger.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_messages.h"
#include "statements/balance_sheet.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;
using testing::readWholeFile;
using testing::ScratchDirectory;
using testing::writeWholeFile;

constexpr std::size_t kRecordSize = 252;
// Two accounts whose names differ only in a byte that is no character.
const std::string kNameA80 = "A\uEF80";
const std::string kNameAA0 = "A\uEFA0";

// Replaces the bytes at a field's start in a record; the text keeps its length.
void patch(std::string& file, std::size_t record, std::size_t fieldOffset,
           const std::string& bytes) {
    file.replace((record - 1) * kRecordSize + fieldOffset, bytes.size(), bytes);
}

TEST(RawBytesTest, TwoNamesDamagedDifferentlyStayTwoAccounts) {
    ScratchDirectory scratch;
    auto book = LedgerBuilder()
                    .company("商店")
                    .account("101", "AX", "資産", "1,000", "流動資産")
                    .account("102", "AY", "資産", "0", "流動資産")
                    .account("401", "売上", "収益", "0", "売上高")
                    .entry("2004/04/01", "AX", "売上", "100")
                    .entry("2004/04/02", "AY", "売上", "200")
                    .build();
    ASSERT_EQ(saveLedgerFile(book, scratch.file("clean.tlyb")).status, SaveStatus::saved);
    // The names in the chart (field 8) and as the rows' debit accounts (field 2).
    std::string damaged = readWholeFile(scratch / "clean.tlyb");
    patch(damaged, 11, 152, "A\x80");
    patch(damaged, 12, 152, "A\xA0");
    patch(damaged, 1001, 11, "A\x80");
    patch(damaged, 1002, 11, "A\xA0");
    writeWholeFile(scratch / "damaged.tlyb", damaged);

    LedgerDocument document;
    ASSERT_EQ(openLedgerFile(document, scratch.file("damaged.tlyb")), OpenStatus::opened);
    EXPECT_EQ(document.accountNames(), (std::vector<std::string>{kNameA80, kNameAA0, "売上"}));
    EXPECT_EQ(document.journal()[0].debitAccount, kNameA80);
    EXPECT_EQ(document.journal()[1].debitAccount, kNameAA0);

    // Each account's ledger has its own row only.
    const ReportPeriod all;
    for (const auto& [name, amount] : {std::pair{kNameA80, "100"}, std::pair{kNameAA0, "200"}}) {
        SCOPED_TRACE(name);
        const auto lines = buildAccountLedger(document, name, all, false);
        ASSERT_TRUE(std::holds_alternative<std::vector<LedgerLine>>(lines));
        const auto& ledgerLines = std::get<std::vector<LedgerLine>>(lines);
        std::vector<std::string> debits;
        for (const auto& line : ledgerLines) {
            if (!line.date.empty()) debits.push_back(line.debit);
        }
        EXPECT_EQ(debits, std::vector<std::string>{amount});
    }
    // And the balance sheet lists them apart with their own balances.
    const auto sheet = computeBalanceSheet(document, all);
    ASSERT_TRUE(std::holds_alternative<BalanceSheet>(sheet));
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& row : std::get<BalanceSheet>(sheet).rows) {
        if (row.account == kNameA80 || row.account == kNameAA0) {
            listed.emplace_back(row.account, row.amount);
        }
    }
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{kNameA80, "1,100"},
                                                                        {kNameAA0, "200"}}));

    // Saving writes back every byte as the file held it.
    ASSERT_EQ(saveLedgerFile(document, scratch.file("saved.tlyb")).status, SaveStatus::saved);
    EXPECT_TRUE(readWholeFile(scratch / "saved.tlyb") == damaged);
}

TEST(RawBytesTest, NamesTheRecordsThatHoldThem) {
    auto book = LedgerBuilder()
                    .company("商店")
                    .account("101", "現金", "資産")
                    .account("102", "普通預金", "資産")
                    .account("401", "売上", "収益")
                    .entry("2004/04/01", "現金", "売上", "100")
                    .entry("2004/04/02", "現金", "売上", "200")
                    .entry("2004/04/03", "普通預金", "売上", "300")
                    .build();
    EXPECT_EQ(rawBytesNotice(book), std::nullopt);

    book.company.fiscalYear = "2004\uEF8D";
    auto accounts = book.accounts();
    accounts[1].class3 = "\uEF87\uEF90";
    book.replaceChart(accounts);
    auto rows = book.journal().toRows();
    rows[2].description = "振込\uEF82";
    book.replaceJournal(rows);

    const auto notice = rawBytesNotice(book);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->icon, NoticeIcon::warning);
    EXPECT_EQ(notice->text, std::string(messages::kRawBytesFound) +
                                "\nレコード 1：会社情報"
                                "\nレコード 12：勘定科目「普通預金」、コード「102」"
                                "\nレコード 1003：仕訳帳の 3 行目（日付「2004/04/03」、借方「普通"
                                "預金」、貸方「売上」）");
}

TEST(RawBytesTest, CountsTheRecordsItDoesNotName) {
    LedgerBuilder builder;
    builder.company("商店").account("101", "現金", "資産").account("401", "売上", "収益");
    for (int day = 1; day <= 13; ++day) {
        builder.entry("2004/04/" + std::to_string(day), "現金", "売上", "1\uEF80");
    }
    const auto notice = rawBytesNotice(builder.build());
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->text.find("レコード 1010："), std::string::npos);
    EXPECT_EQ(notice->text.find("レコード 1011："), std::string::npos);
    EXPECT_TRUE(notice->text.ends_with("\nほか 3 件のレコード")) << notice->text;
}

}  // namespace
}  // namespace tallyleaf
