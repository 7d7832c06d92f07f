/*
 * Drives previewImport end to end against a small chart built by LedgerBuilder. Each test builds a
 * document, previews a Statement of paid-out and paid-in lines for one account, and books the
 * preview through importSteps and applyChanges as the booked helper does. The preview decides each
 * line's counter account (by rule, by the user, or suspense by side), its state (such as duplicate
 * or matching a typed row) and whether it is included. importSteps returns either ledger steps or
 * a single Notice. Tests read the journal back by exact description and compare closing balances,
 * so running the same statement twice must leave the journal size unchanged.
 */
#include "bankimport/import_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ledger/recovery_log.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf::bankimport {
namespace import_preview_test {

using testing::LedgerBuilder;

// The opening balances of 500,000 on 111 and 100,000 on 112 are what the closing-balance check
// starts from. The suspense accounts 仮払金 and 仮受金 and the tax account 仮払消費税 are here so that
// undecided and taxed lines have accounts to book to.
LedgerBuilder chart() {
    LedgerBuilder builder;
    builder.company("山田商店", "12月期末", "2025年度")
        .account("101", "現金", "資産")
        .account("111", "普通預金", "資産", "500,000")
        .account("112", "普通預金２", "資産", "100,000")
        .account("131", "売掛金", "資産")
        .account("141", "仮払金", "資産")
        .account("181", "仮払消費税", "資産")
        .account("211", "未払金", "負債")
        .account("221", "仮受金", "負債")
        .account("231", "仮受消費税", "負債")
        .account("411", "売上高", "収益")
        .account("511", "通信費", "費用")
        .account("512", "地代家賃", "費用")
        .account("513", "消耗品費", "費用");
    return builder;
}

// out puts the amount in the fifth field and in puts it in the sixth, leaving the other side zero.
// The two lines therefore differ only by side, and the balance after the line is given so the last
// one can be compared with the books.
StatementLine out(std::size_t line, std::string date, std::string description,
                  std::int64_t amount, std::int64_t balance) {
    return {line, std::move(date), std::move(description), "", amount, 0, balance, ""};
}
StatementLine in(std::size_t line, std::string date, std::string description,
                 std::int64_t amount, std::int64_t balance) {
    return {line, std::move(date), std::move(description), "", 0, amount, balance, ""};
}

Statement statementOf(std::vector<StatementLine> lines) {
    return {"銀行明細", std::move(lines), true};
}

// Only the pattern, the counter account and an optional replacement description are set;
// everything else keeps ImportRule's defaults. As the first test shows, the default kind finds a
// pattern such as ﾔﾁﾝ in the middle of a longer description.
ImportRule rule(std::string pattern, std::string counter, std::string description = "") {
    ImportRule r;
    r.pattern = std::move(pattern);
    r.counterAccount = std::move(counter);
    r.description = std::move(description);
    return r;
}

// The document as the steps leave it, as the session would make them.
LedgerDocument booked(LedgerDocument document, const ImportPreview& preview) {
    // On a Notice the EXPECT fails with its text, and the std::get below then throws, which ends
    // the test instead of booking anything.
    auto steps = importSteps(document, preview);
    EXPECT_TRUE(std::holds_alternative<std::vector<LedgerStep>>(steps))
        << std::get<Notice>(steps).text;
    for (const LedgerStep& step : std::get<std::vector<LedgerStep>>(steps)) {
        // Steps are applied in the order returned, each to the document as the previous steps left
        // it; a step that fails to apply is reported with its own text.
        EXPECT_TRUE(applyChanges(document, step.changes)) << step.text;
    }
    return document;
}

// The stored description is compared exactly, so callers pass the text as it was booked: a rule's
// replacement or the raw statement text, never a folded form.
std::vector<JournalRow> rowsOn(const LedgerDocument& document, std::string_view description) {
    std::vector<JournalRow> rows;
    for (const JournalRow& row : document.journal().toRows()) {
        if (row.description == description) rows.push_back(row);
    }
    return rows;
}

TEST(ImportPreviewTest, RulesDecideFirstAndTheRestGoesToSuspenseBySide) {
    const LedgerDocument document = chart().build();
    ImportSettings settings;
    settings.rules = {rule("ﾔﾁﾝ", "地代家賃", "事務所家賃")};
    const Statement statement = statementOf({
        out(3, "2025/01/27", "ﾌﾘｺﾐ ﾔﾁﾝ ｶ)ﾌﾄﾞｳｻﾝ", 80'000, 420'000),
        out(4, "2025/01/28", "ｶ)ﾀﾞﾚﾓｼﾗﾅｲ", 1'234, 418'766),
        in(5, "2025/01/31", "ﾌﾘｺﾐ ﾐｼﾗﾇｷﾔｸ", 50'000, 468'766),
    });
    const ImportPreview preview = previewImport(document, "普通預金", statement, settings);
    ASSERT_EQ(preview.lines.size(), 3U);
    EXPECT_TRUE(preview.breaks.empty());

    EXPECT_EQ(preview.lines[0].basis, Basis::rule);
    EXPECT_EQ(preview.lines[0].counterAccount, "地代家賃");
    EXPECT_EQ(preview.lines[0].description, "事務所家賃");
    EXPECT_EQ(preview.lines[1].basis, Basis::undecided);
    EXPECT_EQ(preview.lines[1].counterAccount, "仮払金");
    EXPECT_TRUE(preview.lines[1].needsReview());
    EXPECT_EQ(preview.lines[2].counterAccount, "仮受金");

    const LedgerDocument after = booked(document, preview);
    ASSERT_EQ(after.journal().size(), 3U);
    // Money out credits the statement's account, money in debits it.
    const JournalRow rent = rowsOn(after, "事務所家賃").at(0);
    EXPECT_EQ(rent.debitAccount, "地代家賃");
    EXPECT_EQ(rent.creditAccount, "普通預金");
    EXPECT_EQ(rent.debitAmount, "80,000");
    EXPECT_EQ(rent.attributes.importId, preview.lines[0].identity);
    const JournalRow received = rowsOn(after, "ﾌﾘｺﾐ ﾐｼﾗﾇｷﾔｸ").at(0);
    EXPECT_EQ(received.debitAccount, "普通預金");
    EXPECT_EQ(received.creditAccount, "仮受金");

    // The books' balance is the opening balance moved by all three lines: 500,000 − 80,000 − 1,234
    // + 50,000 = 468,766. This equals the statement's last balance, which is taken at the last
    // line's date.
    const auto compared = compareClosingBalance(after, preview);
    ASSERT_TRUE(compared);
    EXPECT_EQ(compared->date, "2025/01/31");
    EXPECT_EQ(compared->statement, 468'766);
    EXPECT_EQ(compared->books, 500'000 - 80'000 - 1'234 + 50'000);
}

// Two lines identical in date, description and amount are both booked the first time. Previewing
// the same file again marks both as duplicate and excluded, and booking that preview adds nothing.
TEST(ImportPreviewTest, TheSameStatementAgainBooksNothing) {
    const Statement statement = statementOf({
        out(3, "2025/02/03", "ｺﾝﾋﾞﾆ", 500, 499'500),
        out(4, "2025/02/03", "ｺﾝﾋﾞﾆ", 500, 499'000),  // a second charge, not a double
    });
    const LedgerDocument document = chart().build();
    const LedgerDocument once =
        booked(document, previewImport(document, "普通預金", statement, {}));
    EXPECT_EQ(once.journal().size(), 2U);

    const ImportPreview again = previewImport(once, "普通預金", statement, {});
    for (const PreviewLine& line : again.lines) {
        EXPECT_EQ(line.state, LineState::duplicate);
        EXPECT_FALSE(line.included);
    }
    EXPECT_EQ(booked(once, again).journal().size(), 2U);
}

// A hand-typed 通信費 row of 5,500 against 普通預金 on 2025/03/01 is offered as the match for a statement
// line two days later, even though its description differs; the 現金 row is not offered. Left
// excluded, the line's identity is stamped on that typed row instead of a new row being added.
TEST(ImportPreviewTest, ARowTypedByHandIsOfferedAndTakesTheIdentityWhenLeftOut) {
    const LedgerDocument document = chart()
                                        .entry("2025/03/01", "通信費", "普通預金", "5,500", "電話代")
                                        .entry("2025/03/10", "消耗品費", "現金", "800", "文具")
                                        .build();
    const Statement statement = statementOf({out(3, "2025/03/03", "ﾃﾞﾝﾜﾘﾖｳ", 5'500, 494'500)});
    const ImportPreview preview = previewImport(document, "普通預金", statement, {});
    ASSERT_EQ(preview.lines[0].state, LineState::matchesTyped);
    EXPECT_FALSE(preview.lines[0].included);
    ASSERT_TRUE(preview.lines[0].matchedPosition);

    const LedgerDocument after = booked(document, preview);
    ASSERT_EQ(after.journal().size(), 2U);
    const JournalRowView typed = after.journal()[*preview.lines[0].matchedPosition];
    EXPECT_EQ(typed.description, "電話代");
    EXPECT_EQ(typed.attributes.importId, preview.lines[0].identity);
    // Now the books hold the line: the next import calls it a duplicate.
    EXPECT_EQ(previewImport(after, "普通預金", statement, {}).lines[0].state,
              LineState::duplicate);

    // Chosen to be booked after all, the line is booked and the typed row left alone.
    ImportPreview bookAnyway = preview;
    bookAnyway.lines[0].included = true;
    const LedgerDocument both = booked(document, bookAnyway);
    EXPECT_EQ(both.journal().size(), 3U);
    // When the line is booked in its own right, the typed row keeps an empty importId.
    EXPECT_TRUE(rowsOn(both, "電話代").at(0).attributes.importId.empty());
}

// The first statement books the transfer out to 普通預金２ by rule. The other bank's incoming 30,000 a
// day later is then recognised as that same transfer (a duplicate, flagged as a transfer). Booking
// it only records its identity as counterImportId on the existing row.
TEST(ImportPreviewTest, ATransferBetweenTwoImportedAccountsIsBookedOnce) {
    ImportSettings settings;
    settings.rules = {rule("ﾌﾘｶｴ", "普通預金２")};
    const LedgerDocument document = chart().build();
    const Statement first = statementOf({out(3, "2025/04/25", "ﾌﾘｶｴ ﾆﾎﾝｷﾞﾝｺｳ", 30'000, 470'000)});
    const LedgerDocument afterFirst =
        booked(document, previewImport(document, "普通預金", first, settings));
    ASSERT_EQ(afterFirst.journal().size(), 1U);

    // The other bank shows the money coming in a day later.
    const Statement second = statementOf({in(2, "2025/04/26", "ﾌﾘｺﾐ ﾔﾏﾀﾞ ﾀﾛｳ", 30'000, 130'000)});
    const ImportPreview preview = previewImport(afterFirst, "普通預金２", second, settings);
    ASSERT_EQ(preview.lines[0].state, LineState::duplicate);
    EXPECT_TRUE(preview.lines[0].transfer);
    const LedgerDocument afterSecond = booked(afterFirst, preview);
    ASSERT_EQ(afterSecond.journal().size(), 1U);
    EXPECT_EQ(afterSecond.journal()[0].attributes.counterImportId, preview.lines[0].identity);

    // Read again, each statement finds its line by identity; nothing more is booked.
    for (const auto& [account, statement] :
         {std::pair{"普通預金", first}, std::pair{"普通預金２", second}}) {
        const ImportPreview again = previewImport(afterSecond, account, statement, settings);
        EXPECT_EQ(again.lines[0].state, LineState::duplicate) << account;
        EXPECT_EQ(booked(afterSecond, again).journal().size(), 1U) << account;
    }
}

// With tax-excluded books and a 10% purchase code, 1,100 splits into 1,000 net and 100 on 仮払消費税.
// The two rows are tied by a shared non-zero taxLink, the importId sits on the net row, and the
// next preview still calls the line a duplicate.
TEST(ImportPreviewTest, ATaxableLineIsBookedAsAPairInTaxExcludedBooks) {
    LedgerDocument document = chart().build();
    document.company.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
    ImportSettings settings;
    settings.rules = {rule("ｱｽｸﾙ", "消耗品費")};
    settings.rules[0].taxCode = TaxCode::taxablePurchase10;
    const Statement statement = statementOf({out(3, "2025/05/02", "ｱｽｸﾙ", 1'100, 498'900)});
    const ImportPreview preview = previewImport(document, "普通預金", statement, settings);
    const LedgerDocument after = booked(document, preview);
    ASSERT_EQ(after.journal().size(), 2U);
    const auto rows = rowsOn(after, "ｱｽｸﾙ");
    ASSERT_EQ(rows.size(), 2U);
    // The test does not rely on the order of the pair; isTaxRow tells which row is which.
    const JournalRow& net = rows[0].attributes.isTaxRow ? rows[1] : rows[0];
    const JournalRow& tax = rows[0].attributes.isTaxRow ? rows[0] : rows[1];
    EXPECT_EQ(net.debitAmount, "1,000");
    EXPECT_EQ(tax.debitAccount, "仮払消費税");
    EXPECT_EQ(tax.debitAmount, "100");
    EXPECT_NE(net.attributes.taxLink, 0U);
    EXPECT_EQ(net.attributes.taxLink, tax.attributes.taxLink);
    EXPECT_EQ(net.attributes.importId, preview.lines[0].identity);
    EXPECT_EQ(previewImport(after, "普通預金", statement, settings).lines[0].state,
              LineState::duplicate);
}

TEST(ImportPreviewTest, ALineTheBooksCannotTakeIsRefusedByItsLine) {
    const LedgerDocument document = chart().build();
    ImportSettings settings;
    settings.rules = {rule("ﾘｰｽ", "リース料")};  // not in the chart
    const Statement statement = statementOf({
        out(3, "2025/06/01", "ｺﾋﾟｰｷ", 700, 499'300),
        out(9, "2025/06/02", "ﾘｰｽ ｺﾋﾟｰｷ", 3'300, 496'000),
    });
    const auto steps =
        importSteps(document, previewImport(document, "普通預金", statement, settings));
    ASSERT_TRUE(std::holds_alternative<Notice>(steps));
    EXPECT_TRUE(std::get<Notice>(steps).text.starts_with("9行目: ")) << std::get<Notice>(steps).text;
}

TEST(ImportPreviewTest, RulesAppliedAgainLeaveTheUsersOwnChoices) {
    const LedgerDocument document = chart().build();
    const Statement statement = statementOf({
        out(3, "2025/07/01", "ﾃﾞﾝﾜﾘﾖｳ", 4'000, 496'000),
        out(4, "2025/07/02", "ﾃﾞﾝﾜﾘﾖｳ ｹｲﾀｲ", 3'000, 493'000),
    });
    ImportPreview preview = previewImport(document, "普通預金", statement, {});
    preview.lines[1].counterAccount = "消耗品費";
    preview.lines[1].basis = Basis::user;

    ImportSettings settings;
    settings.rules = {rule("ﾃﾞﾝﾜ", "通信費")};
    applyRulesAgain(document, settings, preview);
    EXPECT_EQ(preview.lines[0].counterAccount, "通信費");
    EXPECT_EQ(preview.lines[0].basis, Basis::rule);
    EXPECT_EQ(preview.lines[1].counterAccount, "消耗品費");
}

TEST(ImportPreviewTest, ADescriptionIsCutToTheJournalsWidthAndMarkedWhereTheFileCannotHoldIt) {
    const LedgerDocument document = chart().build();
    const Statement statement = statementOf({
        out(3, "2025/08/01", "ﾌﾘｺﾐ ｶﾌﾞｼｷｶﾞｲｼﾔ ﾔﾏﾀﾞｼﾖｳｼﾞ ﾄｳｷﾖｳｼﾃﾝ ｴｲｷﾞﾖｳﾌﾞ", 100, 499'900),
        out(4, "2025/08/02", "Café 😀", 100, 499'800),
    });
    const ImportPreview preview = previewImport(document, "普通預金", statement, {});
    EXPECT_EQ(preview.lines[0].description, "ﾌﾘｺﾐ ｶﾌﾞｼｷｶﾞｲｼﾔ ﾔﾏﾀﾞｼﾖｳｼﾞ ﾄｳｷﾖ");
    EXPECT_EQ(preview.lines[1].description, "Caf〓 〓");
    EXPECT_EQ(booked(document, preview).journal().size(), 2U);
}

}  // namespace import_preview_test
}  // namespace tallyleaf::bankimport
