/*
 * Tests the text writeJournalExport produces for hledger and ledger-cli, and the names
 * exportedAccountName gives to chart accounts. Each test builds a ledger in memory with
 * LedgerBuilder, writes it to a string stream and compares the whole text or each name. Amounts
 * drop their commas and carry a JPY prefix, debits positive and credits negative. Account names go
 * under their class, with characters the tools would misread made full-width. A ledger that cannot
 * be converted makes writeJournalExport return a Notice and write nothing.
 */
#include "cli/journal_export.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ledger/bad_data.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::cli {
namespace {

using tallyleaf::testing::LedgerBuilder;

// The date the export falls back on for the opening transaction when the ledger has no journal
// rows, as the balanced-openings test shows.
constexpr CalendarDate kToday{2006, 1, 15};

TEST(JournalExportTest, WritesOpeningBalancesAndOneTransactionPerRow) {
    // The その他 account's opening of -1,000 gets no posting in the expected text; only 現金 and 借入金:長期
    // are posted.
    const auto document = LedgerBuilder()
                              .company("テスト商事", "3月期末", "2004年度")
                              .account("100", "現金", "資産", "100,000")
                              .account("200", "借入金:長期", "負債", "50,000.5")
                              .account("300", "売上高", "収益")
                              .account("400", "仕入 (本店)", "費用")
                              .account("500", "雑損\u3000 調整 ", "その他", "-1,000")
                              .entry("2004/04/05", "現金", "売上高", "50,000", "*店頭;売上")
                              .entry("2004/04/20", "仕入 (本店)", "現金", "30,000")
                              .entry("2004/05/10", "現金", "未登録科目", "10,000", "(回収)")
                              .build();
    std::ostringstream out;
    // std::nullopt means the export succeeded; a failure comes back as a Notice.
    ASSERT_EQ(writeJournalExport(document, kToday, out), std::nullopt);
    // The opening transaction takes the first row's date. Its balancing posting is the negated
    // sum: 100000 - 50000.5 = 49999.5, so 期首残高 gets -49999.5. "(回収)" gets only its leading bracket
    // made full-width, and the unknown 未登録科目 is filed under 未登録.
    EXPECT_EQ(out.str(),
              "; テスト商事 2004年度\n"
              "account 資産:現金\n"
              "account 負債:借入金：長期\n"
              "account 収益:売上高\n"
              "account 費用:仕入 （本店）\n"
              "account その他:雑損 調整\n"
              "account 期首残高\n"
              "\n"
              "2004/04/05 期首残高\n"
              "    資産:現金    JPY 100000\n"
              "    負債:借入金：長期    JPY -50000.5\n"
              "    期首残高    JPY -49999.5\n"
              "\n"
              "2004/04/05 ＊店頭；売上\n"
              "    資産:現金    JPY 50000\n"
              "    収益:売上高    JPY -50000\n"
              "\n"
              "2004/04/20\n"
              "    費用:仕入 （本店）    JPY 30000\n"
              "    資産:現金    JPY -30000\n"
              "\n"
              "2004/05/10 （回収)\n"
              "    資産:現金    JPY 10000\n"
              "    未登録:未登録科目    JPY -10000\n");
}

// 取引先 is the payee before hledger's "|", 税区分 a tag after two blanks (ledger-cli's rule);
// a bar in a party would end the payee early, so it is made full-width as ';' is.
TEST(JournalExportTest, WritesThePartyAsPayeeAndTheTaxCodeAsATag) {
    // Four otherwise alike entries, so only the attributes set below change their header lines.
    auto document = LedgerBuilder()
                        .account("100", "現金", "資産")
                        .account("600", "消耗品費", "費用")
                        .entry("2026/04/01", "消耗品費", "現金", "1,100", "事務用品")
                        .entry("2026/04/02", "消耗品費", "現金", "550")
                        .entry("2026/04/03", "消耗品費", "現金", "330", "電池")
                        .entry("2026/04/04", "消耗品費", "現金", "220", "切手")
                        .build();
    // Attributes are set on copied rows and put back with replaceJournal, since the builder's
    // entry() takes no party or tax code.
    std::vector<JournalRow> rows = document.journal().toRows();
    // The second field is not shown anywhere in the expected output.
    rows[0].attributes = {"文具店", "T4180301000512", TaxCode::taxablePurchase10};
    // No memo here, so the header keeps the bar and runs straight into the two blanks before the
    // tag.
    rows[1].attributes = {"*A|B;商店\u3000 本店", "", TaxCode::taxablePurchase8ReducedTransitional};
    // Without a party there is no bar: the memo is followed directly by the tag.
    rows[2].attributes = {"", "", TaxCode::taxablePurchase10};
    // Only importId is set, so the header is the bare memo, as for a row with no attributes.
    rows[3].attributes.importId = "bank-0001";  // nothing either tool is shown
    document.replaceJournal(std::move(rows));
    std::ostringstream out;
    ASSERT_EQ(writeJournalExport(document, kToday, out), std::nullopt);
    EXPECT_EQ(out.str(),
              "account 資産:現金\n"
              "account 費用:消耗品費\n"
              "\n"
              "2026/04/01 文具店 | 事務用品  ; 税区分: 課税仕入10%\n"
              "    費用:消耗品費    JPY 1100\n"
              "    資産:現金    JPY -1100\n"
              "\n"
              "2026/04/02 ＊A｜B；商店 本店 |  ; 税区分: 課税仕入8%（軽減・経過措置）\n"
              "    費用:消耗品費    JPY 550\n"
              "    資産:現金    JPY -550\n"
              "\n"
              "2026/04/03 電池  ; 税区分: 課税仕入10%\n"
              "    費用:消耗品費    JPY 330\n"
              "    資産:現金    JPY -330\n"
              "\n"
              "2026/04/04 切手\n"
              "    費用:消耗品費    JPY 220\n"
              "    資産:現金    JPY -220\n");
}

// The asset's -20,000 is written as is and the liability's -20,000 becomes +20000, so they sum to
// zero. No 期首残高 posting is added, and no 期首残高 account is declared either.
TEST(JournalExportTest, BalancedOpeningsNeedNoBalancingPostingAndNegativesKeepTheirSide) {
    const auto document = LedgerBuilder()
                              .account("100", "当座預金", "資産", "-20,000")
                              .account("200", "買掛金", "負債", "-20,000")
                              .build();
    std::ostringstream out;
    ASSERT_EQ(writeJournalExport(document, kToday, out), std::nullopt);
    // Without journal rows the opening balances are dated on the given day.
    EXPECT_EQ(out.str(),
              "account 資産:当座預金\n"
              "account 負債:買掛金\n"
              "\n"
              "2006/01/15 期首残高\n"
              "    資産:当座預金    JPY -20000\n"
              "    負債:買掛金    JPY 20000\n");
}

// Each name is looked up in the chart built here. One name is absent from the chart and falls
// under 未登録.
TEST(JournalExportTest, PutsNamesUnderTheirClassInAFormBothToolsRead) {
    const auto document = LedgerBuilder()
                              .account("1", "a:b;c", "資産")
                              .account("2", "[x]", "費用")
                              .account("3", "\u3000\u3000", "収益")
                              .account("4", "two  blanks\there", "資本")
                              .account("5", "未分類", "")
                              .build();
    // A colon and a semicolon become full-width, and so do square brackets. A name made only of
    // ideographic blanks becomes （名前なし）. A run of blanks with a tab becomes one blank, and an
    // empty class becomes その他.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a:b;c", "資産:a：b；c"},
        {"[x]", "費用:［x］"},
        {"\u3000\u3000", "収益:（名前なし）"},
        {"two  blanks\there", "資本:two blanks here"},
        {"未分類", "その他:未分類"},
        {"どこにもない", "未登録:どこにもない"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(exportedAccountName(document, name), expected) << name;
    }
}

TEST(JournalExportTest, NamesTheValueThatDoesNotConvertAndWritesNothing) {
    // Each case starts from its own copy of the same two-account chart, so only its one broken
    // value differs.
    auto base = [] {
        return LedgerBuilder().account("100", "現金", "資産").account("200", "売上高", "収益");
    };
    auto badOpening = base().account("300", "預金", "資産", "abc").build();
    auto badDate = base().build();
    // The fields are date, debit account, debit amount, credit account, credit amount and memo,
    // then a last string. Month 13 makes the date unreadable.
    badDate.addJournalRow(JournalRow{"2004/13/01", "現金", "1", "売上高", "1", "", "20041301100"});
    auto badAmount = base().build();
    badAmount.addJournalRow(
        JournalRow{"2004/04/01", "現金", "x", "売上高", "x", "", "20040401100"});
    auto unequal = base().build();
    unequal.addJournalRow(
        JournalRow{"2004/04/01", "現金", "1,000", "売上高", "1,001", "", "20040401100"});

    // The row index passed to bad_data is zero-based, while the message names the row from one:
    // index 0 is 1 行目.
    const std::vector<std::pair<const LedgerDocument*, std::string>> cases{
        {&badOpening, bad_data::openingBalance(badOpening.accounts()[2])},
        {&badDate, bad_data::journalDate(0, badDate.journal()[0])},
        {&badAmount, bad_data::journalAmount(0, badAmount.journal()[0], "x")},
        {&unequal,
         "仕訳帳の 1 行目の借方金額「1,000」と貸方金額「1,001」が違うため、書き出せません。"},
    };
    for (const auto& [document, message] : cases) {
        std::ostringstream out;
        // For every case the stream must stay empty, so a failure has to be found before any text
        // is written.
        const auto failure = writeJournalExport(*document, kToday, out);
        ASSERT_TRUE(failure.has_value()) << message;
        EXPECT_EQ(failure->text, message);
        EXPECT_TRUE(out.str().empty()) << message;
    }
}

}  // namespace
}  // namespace tallyleaf::cli
