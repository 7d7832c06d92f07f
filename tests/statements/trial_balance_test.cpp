/*
 * Checks computeTrialBalance against a small hand-built shop ledger and a large generated one. For
 * the small book, hand-worked figures become expected rows: headings, account lines, class totals
 * and the grand total. The small-book tests also cover the check, which names one-sided rows, rows
 * whose two amounts differ and unbalanced openings, and the message lines imbalanceMessages makes
 * from it. The failure cases expect one LedgerFailure kind per bad book or period. The agreement
 * test then asks, for every account and several periods, that the trial balance, balance inquiry,
 * account ledger, balance sheet and income statement give one figure, also when journal keys run
 * against the dates.
 */
#include "statements/trial_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "accounts/account_classes.h"
#include "generalledger/account_balance.h"
#include "generalledger/account_ledger.h"
#include "ledger/bad_data.h"
#include "ledger/conversions.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "tests/support/large_ledger_generator.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {

// Lets GoogleTest print a row in a failed comparison as its fields between bars, with the line
// kind printed as its number.
void PrintTo(const TrialBalanceRow& row, std::ostream* out) {
    *out << "{" << static_cast<int>(row.line) << "|" << row.section << "|" << row.account << "|"
         << row.debitTotal << "|" << row.creditTotal << "|" << row.debitBalance << "|"
         << row.creditBalance << "}";
}

namespace {

using TbRow = TrialBalanceRow;
using TbLine = TrialBalanceLine;

// Balanced opening balances, one of them negative (普通預金); 敷金 no row names; 売掛金 nothing
// at all; 仮払 of a class outside the five. 現金 is overdrawn from 4/10 to 5/20.
testing::LedgerBuilder tbShopBuilder() {
    // Openings balance at 50,000 a side: 10,000 − 5,000 + 0 + 45,000 in assets against 20,000 +
    // 30,000. 現金 falls to 10,000 + 30,000 − 50,000 = −10,000 on 4/10 and climbs back to 2,000 on
    // 5/20.
    return testing::LedgerBuilder()
        .account("101", "現金", "資産", "10,000")
        .account("102", "普通預金", "資産", "-5,000")
        .account("103", "売掛金", "資産", "0")
        .account("104", "敷金", "資産", "45,000")
        .account("201", "買掛金", "負債", "20,000")
        .account("301", "資本金", "資本", "30,000")
        .account("401", "売上", "収益", "0")
        .account("501", "仕入", "費用", "0")
        .account("901", "仮払", "諸口", "0")
        .entry("2004/04/01", "現金", "売上", "30,000")
        .entry("2004/04/10", "仕入", "現金", "50,000")
        .entry("2004/04/20", "普通預金", "売上", "8,000")
        .entry("2004/05/10", "買掛金", "普通預金", "2,000")
        .entry("2004/05/20", "現金", "売上", "12,000");
}

// On failure this records a non-fatal failure with the notice text and returns an empty
// TrialBalance, so the caller's checks still run and accountLine then finds nothing.
TrialBalance trialBalanceOf(const LedgerDocument& document, const ReportPeriod& period) {
    auto result = computeTrialBalance(document, period);
    if (auto* failure = std::get_if<LedgerFailure>(&result)) {
        ADD_FAILURE() << "failed: " << failure->notice.text;
        return {};
    }
    return std::get<TrialBalance>(std::move(result));
}

// Matches account lines only, so a heading or a class total such as 資産合計 never counts; nullptr
// when the account has no line.
const TbRow* accountLine(const TrialBalance& balance, const std::string& account) {
    const auto row = std::find_if(balance.rows.begin(), balance.rows.end(), [&](const TbRow& r) {
        return r.line == TbLine::account && r.account == account;
    });
    return row == balance.rows.end() ? nullptr : &*row;
}

TEST(TrialBalanceTest, ListsEveryClassWithItsTotalsAndTheGrandTotal) {
    const auto balance = trialBalanceOf(tbShopBuilder().build(), {PeriodKind::all, "", ""});

    // For the whole book the caption runs from the first to the last journal date.
    EXPECT_EQ(balance.periodCaption, "自2004/04/01至2004/05/20（単位：円）");
    // 現金 debits its 10,000 opening plus 30,000 and 12,000 for 52,000 against 50,000, leaving
    // 2,000. 普通預金's −5,000 opening joins its 2,000 credit for 7,000 against 8,000. The grand
    // totals are 105,000 + 2,000 + 50,000 = 157,000 debit and 57,000 + 20,000 + 30,000 + 50,000 =
    // 157,000 credit.
    const std::vector<TbRow> expected = {
        {TbLine::heading, "資産", "", "", "", "", ""},
        {TbLine::account, "", "現金", "52,000", "50,000", "2,000", ""},
        {TbLine::account, "", "普通預金", "8,000", "7,000", "1,000", ""},
        {TbLine::account, "", "敷金", "45,000", "", "45,000", ""},
        {TbLine::classTotal, "", "資産合計", "105,000", "57,000", "48,000", ""},
        {TbLine::heading, "負債", "", "", "", "", ""},
        {TbLine::account, "", "買掛金", "2,000", "20,000", "", "18,000"},
        {TbLine::classTotal, "", "負債合計", "2,000", "20,000", "", "18,000"},
        {TbLine::heading, "資本", "", "", "", "", ""},
        {TbLine::account, "", "資本金", "", "30,000", "", "30,000"},
        {TbLine::classTotal, "", "資本合計", "", "30,000", "", "30,000"},
        {TbLine::heading, "収益", "", "", "", "", ""},
        {TbLine::account, "", "売上", "", "50,000", "", "50,000"},
        {TbLine::classTotal, "", "収益合計", "", "50,000", "", "50,000"},
        {TbLine::heading, "費用", "", "", "", "", ""},
        {TbLine::account, "", "仕入", "50,000", "", "50,000", ""},
        {TbLine::classTotal, "", "費用合計", "50,000", "", "50,000", ""},
        {TbLine::grandTotal, "合計", "", "157,000", "157,000", "98,000", "98,000"},
    };
    EXPECT_EQ(balance.rows, expected);
    EXPECT_TRUE(balance.check.totalsAgree);
    // With totals agreeing and nothing else amiss, imbalanceMessages gives no line at all.
    EXPECT_TRUE(imbalanceMessages(balance.check).empty());
}

TEST(TrialBalanceTest, PutsEachAccountsFiguresOnTheirSides) {
    struct Case {
        const char* what;
        ReportPeriod period;
        const char* account;
        TbRow expected;
    };
    // To 4/15, 現金 has 10,000 + 30,000 = 40,000 debit against 50,000 credit, so its 10,000 balance
    // moves to the credit column. In the May range the April close of −10,000 enters as a 10,000
    // credit total, and May's 12,000 leaves 2,000 debit. 売上 likewise brings in April's 38,000
    // beside May's 12,000 for 50,000.
    const Case cases[] = {
        {"an overdrawn asset shows a credit balance",
         {PeriodKind::toDate, "", "2004/04/15"},
         "現金",
         {TbLine::account, "", "現金", "40,000", "50,000", "", "10,000"}},
        {"a negative opening balance stands on the credit side",
         {PeriodKind::toDate, "", "2004/04/15"},
         "普通預金",
         {TbLine::account, "", "普通預金", "", "5,000", "", "5,000"}},
        {"a range carries the overdrawn balance in on the credit side",
         {PeriodKind::range, "2004/05/01", "2004/05/20"},
         "現金",
         {TbLine::account, "", "現金", "12,000", "10,000", "2,000", ""}},
        {"a range carries an income account's earlier rows in",
         {PeriodKind::range, "2004/05/01", "2004/05/20"},
         "売上",
         {TbLine::account, "", "売上", "", "50,000", "", "50,000"}},
        {"an account no row names keeps its opening balance",
         {PeriodKind::range, "2004/05/01", "2004/05/20"},
         "敷金",
         {TbLine::account, "", "敷金", "45,000", "", "45,000", ""}},
    };
    const LedgerDocument book = tbShopBuilder().build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto balance = trialBalanceOf(book, c.period);
        const TbRow* row = accountLine(balance, c.account);
        // A missing line ends the whole test here, not just this case.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(*row, c.expected);
        EXPECT_TRUE(balance.check.totalsAgree);
    }
}

TEST(TrialBalanceTest, LeavesOutAccountsWithoutFiguresAndOfOtherClasses) {
    // The 5/21 row debits 仮払, whose class is none of the five, and credits 現金 1,000.
    LedgerDocument book = tbShopBuilder().entry("2004/05/21", "仮払", "現金", "1,000").build();
    const auto balance = trialBalanceOf(book, {PeriodKind::all, "", ""});

    // 売掛金 has a zero opening and no rows, so it gets no line.
    EXPECT_EQ(accountLine(balance, "売掛金"), nullptr);
    EXPECT_EQ(accountLine(balance, "仮払"), nullptr);
    // The row's other side counts, so the totals part by its amount and the row is named.
    EXPECT_EQ(balance.rows.back(),
              (TbRow{TbLine::grandTotal, "合計", "", "157,000", "158,000", "97,000", "98,000"}));
    // The 1,000 lifts 現金's credits to 51,000 and cuts its balance to 1,000. That gives 158,000
    // credit total and 97,000 debit balance; the unmatched side keeps the totals apart and lists
    // the row once as one-sided.
    EXPECT_FALSE(balance.check.totalsAgree);
    ASSERT_EQ(balance.check.oneSidedRows.size(), 1u);
    EXPECT_EQ(balance.check.oneSidedRows[0].debitAccount, "仮払");
}

TEST(TrialBalanceTest, NamesTheRowsAndOpeningBalancesThatKeepTheBooksFromBalancing) {
    auto builder = tbShopBuilder();
    builder.account("105", "前払金", "資産", "3,000");  // the openings no longer balance
    LedgerDocument book = builder.build();
    // An old file's row whose two amounts differ.
    book.addJournalRow(JournalRow{"2004/05/15", "現金", "1,000", "売上", "900", "",
                                  *makeCodeDateKey("2004/05/15", book.findAccountByName("現金"))});
    const auto balance = trialBalanceOf(book, {PeriodKind::all, "", ""});

    // The 3,000 opening and the row's 1,000 land on the debit side and the 900 on the credit side.
    // That gives 157,000 + 4,000 = 161,000 against 157,900, and balances of 98,000 + 4,000 =
    // 102,000 against 98,900.
    EXPECT_EQ(balance.rows.back(),
              (TbRow{TbLine::grandTotal, "合計", "", "161,000", "157,900", "102,000", "98,900"}));
    const TrialBalanceCheck& check = balance.check;
    EXPECT_FALSE(check.totalsAgree);
    // Assets now open at 53,000 against 50,000 of liabilities and capital.
    EXPECT_EQ(check.openingDifference, "3,000");
    ASSERT_EQ(check.unequalRows.size(), 1u);
    // The first field, 4, is shown one higher, as 5 行目, in the message below.
    EXPECT_EQ(check.unequalRows[0],
              (CheckedJournalRow{4, "2004/05/15", "現金", "1,000", "売上", "900"}));
    EXPECT_TRUE(check.oneSidedRows.empty());

    const auto lines = imbalanceMessages(check);
    // The lines come as the headline, the opening difference, the heading for unequal rows and one
    // line per such row, in that order.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "借方合計と貸方合計が一致しません。帳簿が貸借一致していません。");
    EXPECT_EQ(lines[1], "期首残高の借方（資産）と貸方（負債・資本）が一致しません。差額：3,000");
    EXPECT_EQ(lines[2], "借方金額と貸方金額が異なる仕訳：");
    EXPECT_EQ(lines[3],
              "　仕訳帳の 5 行目（日付「2004/05/15」、借方「現金」、貸方「売上」）"
              "借方金額「1,000」、貸方金額「900」");
}

TEST(TrialBalanceTest, NamesTenRowsOfAKindAndCountsTheRest) {
    LedgerDocument book = tbShopBuilder().build();
    // Twelve rows of 2 against 1 make twelve unequal rows; the openings still balance, so no
    // difference line appears.
    for (int i = 0; i < 12; ++i) {
        book.addJournalRow(JournalRow{"2004/05/31", "現金", "2", "売上", "1", "",
                                      *makeCodeDateKey("2004/05/31", nullptr)});
    }
    const auto lines = imbalanceMessages(trialBalanceOf(book, {PeriodKind::all, "", ""}).check);
    ASSERT_EQ(lines.size(), 13u);  // the headline, the heading, ten rows, the count
    // Only ten rows are named; the remaining 12 − 10 = 2 are counted.
    EXPECT_EQ(lines.back(), "　ほか 2 件");
}

TEST(TrialBalanceTest, FailsAsTheStatementsDo) {
    struct Case {
        const char* what;
        LedgerDocument book;
        ReportPeriod period;
        LedgerFailure::Kind kind;
        std::string messagePart;
    };
    // An amount with a unit attached does not read as an amount, and the notice quotes it.
    LedgerDocument badAmount = tbShopBuilder().build();
    badAmount.addJournalRow(JournalRow{"2004/05/21", "現金", "12円", "売上", "100", "",
                                       *makeCodeDateKey("2004/05/21", nullptr)});
    // Each case expects its own failure kind: a book without a journal, a range with no rows, a
    // start after the end, an unreadable amount or opening balance, and two sums too large to add.
    const Case cases[] = {
        {"no journal",
         testing::LedgerBuilder().account("101", "現金", "資産", "100").build(),
         {},
         LedgerFailure::Kind::noJournal,
         ""},
        {"nothing in the range",
         tbShopBuilder().build(),
         {PeriodKind::range, "2004/06/01", "2004/06/30"},
         LedgerFailure::Kind::nothingInRange,
         ""},
        {"start after end",
         tbShopBuilder().build(),
         {PeriodKind::range, "2004/05/01", "2004/04/01"},
         LedgerFailure::Kind::badRange,
         ""},
        {"an amount that does not read", badAmount, {}, LedgerFailure::Kind::badData, "「12円」"},
        {"an opening balance that does not read",
         tbShopBuilder().account("106", "預け金", "資産", "abc").build(),
         {},
         LedgerFailure::Kind::badData,
         "「預け金」の期首残高"},
        {"a sum out of range",
         tbShopBuilder()
             .entry("2004/05/21", "現金", "売上", "900,000,000,000,000")
             .entry("2004/05/22", "現金", "売上", "900,000,000,000,000")
             .build(),
         {},
         LedgerFailure::Kind::badData,
         "現金"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = computeTrialBalance(c.book, c.period);
        ASSERT_TRUE(std::holds_alternative<LedgerFailure>(result));
        const auto& failure = std::get<LedgerFailure>(result);
        EXPECT_EQ(failure.kind, c.kind);
        // find of an empty part returns 0, so cases without a message part check only the kind.
        EXPECT_NE(failure.notice.text.find(c.messagePart), std::string::npos)
            << failure.notice.text;
    }
}

// --- Agreement with the account ledger, the balance inquiry and the statements ----------------

// A generated book with the classes the statements list, revenue and expense accounts opening at
// nothing and the opening balances balanced by the first capital account.
LedgerDocument tbGeneratedBook(bool staleKeys) {
    LedgerDocument document = testing::generateLargeLedger({60, 3000, 2004, 77});
    auto accounts = document.accounts();
    CurrencyValue difference;
    // Revenue and expense accounts get the second classes the statements list and a zero opening.
    // difference adds debit-side openings and subtracts credit-side ones.
    for (AccountRow& account : accounts) {
        if (account.class1 == "収益") account.class2 = "売上高";
        if (account.class1 == "費用") account.class2 = "販売費および一般管理費";
        if (isIncomeStatementClass(account.class1)) account.openingBalance = "0";
        const CurrencyValue opening = parseAmount(account.openingBalance).value;
        difference =
            *(debitSign(account.class1) > 0 ? difference.plus(opening) : difference.minus(opening));
    }
    // The difference goes onto the first 資本 account only: with assets 100, liabilities 30 and
    // capital 50 it is 20, and a capital opening of 70 balances the book.
    for (AccountRow& account : accounts) {
        if (account.class1 != "資本") continue;
        account.openingBalance =
            formatAmount(*parseAmount(account.openingBalance).value.plus(difference));
        break;
    }
    document.replaceChart(accounts);
    if (staleKeys) {
        // Keys that run against the dates: journal order is then no guide to the period.
        std::vector<JournalRow> rows;
        for (const JournalRowView row : document.journal()) rows.push_back(row.toRow());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Keys fall as the index rises, so key order is the reverse of the rows' order while
            // the dates stay as they were.
            rows[i].codeDateKey = std::to_string(900000 - i);
        }
        document.replaceJournal(rows);
    }
    return document;
}

CurrencyValue amountIn(const std::string& text) {
    // An empty column stands for zero.
    return text.empty() ? CurrencyValue() : parseAmount(text).value;
}

// The balance on the account's own side, as the ledger and the inquiry state it.
CurrencyValue ownSideBalance(const TbRow& row, std::string_view class1) {
    // Net on the debit side, negated for a credit-side class: 買掛金's 18,000 credit gives −18,000
    // here and 18,000 returned.
    const CurrencyValue debitSide = *amountIn(row.debitBalance).minus(amountIn(row.creditBalance));
    return debitSign(class1) > 0 ? debitSide : *CurrencyValue().minus(debitSide);
}

// The ledger's running balance at the end of the period: its last row line's; for an account
// without rows in the period, its opening line's (nullopt for a range, whose carry-in line is
// unsigned).
std::optional<CurrencyValue> ledgerBalance(const std::vector<LedgerLine>& lines, PeriodKind kind) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // A line with both a date and a counter account is a posting; the last such line holds the
        // closing balance.
        if (!line->date.empty() && !line->counterAccount.empty()) return amountIn(line->balance);
    }
    if (kind == PeriodKind::range) return std::nullopt;
    for (const LedgerLine& line : lines) {
        // For the whole book or a to-date period the 前期繰越 line holds the balance; without one the
        // balance is zero.
        if (line.description == "前期繰越") return amountIn(line.balance);
    }
    return CurrencyValue();
}

TEST(TrialBalanceAgreementTest, EveryAccountAgreesWithItsLedgerTheInquiryAndTheStatements) {
    const std::vector<ReportPeriod> periods = {
        {PeriodKind::all, "", ""},
        {PeriodKind::toDate, "", "2004/04/30"},
        {PeriodKind::toDate, "", "2004/09/15"},
        {PeriodKind::toDate, "", "2005/01/31"},
        {PeriodKind::range, "2004/07/01", "2004/10/31"},
        {PeriodKind::range, "2005/02/01", "2005/03/31"},
    };
    // Built once; the stale-key book is compared with it for every period.
    const LedgerDocument inDateOrder = tbGeneratedBook(false);
    for (const bool staleKeys : {false, true}) {
        const LedgerDocument book = staleKeys ? tbGeneratedBook(true) : inDateOrder;
        for (const ReportPeriod& period : periods) {
            SCOPED_TRACE((staleKeys ? "stale keys, " : "") + period.fromText + "-" + period.toText);
            const auto balance = trialBalanceOf(book, period);
            // Only the dates decide which rows are carried into a range and which are its own.
            if (staleKeys) {
                // Compares the whole result, so caption, rows and check must all equal those of
                // the date-ordered book.
                EXPECT_EQ(balance, trialBalanceOf(inDateOrder, period));
            }
            EXPECT_TRUE(balance.check.totalsAgree);
            const TbRow& grand = balance.rows.back();
            EXPECT_EQ(grand.debitTotal, grand.creditTotal);
            EXPECT_EQ(grand.debitBalance, grand.creditBalance);

            const auto sheet = std::get<BalanceSheet>(computeBalanceSheet(book, period));
            std::optional<IncomeStatement> statement;
            // No income statement is computed for a range, so range periods check only the balance
            // sheet.
            if (period.periodKind != PeriodKind::range) {
                statement = std::get<IncomeStatement>(computeIncomeStatement(book, period));
            }
            const CalendarDate endDate =
                *parseDateText(period.periodKind == PeriodKind::all ? "2005/03/31" : period.toText);

            for (const AccountRow& account : book.accounts()) {
                SCOPED_TRACE(account.name);
                const TbRow* row = accountLine(balance, account.name);
                // An account with no line must come to zero in every other view.
                const CurrencyValue figure =
                    row ? ownSideBalance(*row, account.class1) : CurrencyValue();
                if (row) {
                    // Within one line, debit minus credit totals equals debit minus credit
                    // balances.
                    EXPECT_EQ(*amountIn(row->debitTotal).minus(amountIn(row->creditTotal)),
                              *amountIn(row->debitBalance).minus(amountIn(row->creditBalance)));
                }

                const auto inquiry = computeAccountBalance(book, account.name, endDate);
                EXPECT_EQ(std::get<CurrencyValue>(inquiry), figure);

                const auto ledger = buildAccountLedger(book, account.name, period, false);
                const auto last =
                    ledgerBalance(std::get<std::vector<LedgerLine>>(ledger), period.periodKind);
                // For a range account without postings there is no signed figure to compare, so
                // the ledger check is skipped.
                if (last) {
                    EXPECT_EQ(*last, figure);
                }

                // Zero iterations for accounts outside the balance-sheet classes; each sheet row
                // naming this account must show the figure.
                const auto& shown = isBalanceSheetClass(account.class1) ? sheet.rows.size() : 0;
                for (std::size_t i = 0; i < shown; ++i) {
                    if (sheet.rows[i].account != account.name) continue;
                    EXPECT_EQ(sheet.rows[i].amount, formatAmount(figure));
                }
                if (statement && isIncomeStatementClass(account.class1)) {
                    for (const IncomeStatementRow& line : statement->rows) {
                        if (line.account == account.name) {
                            EXPECT_EQ(line.amount, formatAmount(figure));
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tallyleaf
