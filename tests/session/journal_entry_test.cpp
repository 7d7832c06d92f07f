/*
 * Checks two things about the six texts of a journal entry: which refusal, if any, checkNewEntry
 * and checkCorrection return, and how buildJournalRow turns those texts into a stored row. Each
 * parameterized case starts from one valid set of texts, changes one or two boxes, and expects
 * each function to stop at the first check that fails. The cases pin down the order of the checks:
 * every box filled; then, for a new entry only, the debit and credit accounts against their own
 * lists; then amounts numeric, amounts in range, date valid, and amounts equal as texts.
 */
#include "session/journal_entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ledger/ledger_messages.h"
#include "tests/support/ledger_builder.h"
#include "workspace/workspace_messages.h"

namespace tallyleaf {

// Readable failures: the check and the message rather than bytes.
void PrintTo(const EntryRefusal& refusal, std::ostream* out) {
    *out << "check " << static_cast<int>(refusal.failedCheck) << ": " << refusal.notice.text;
}

namespace {

using testing::LedgerBuilder;

// Passed as both the debit and the credit list in the parameterized test. It holds "Cash", so the
// lower-case and full-width cases miss it only by the form of their letters.
const std::vector<std::string> kChart = {"普通預金", "現金", "売上", "仕入", "Cash"};

// The baseline every case edits. Its two amounts are the same formatted text, so the equality
// check passes. The fields are in the order date, debit account, debit amount, credit account,
// credit amount, description.
JournalEntryTexts valid() { return {"2004/01/10", "現金", "30,000", "売上", "30,000", "現金売上"}; }

template <typename Change>
JournalEntryTexts validWith(Change change) {
    JournalEntryTexts texts = valid();
    change(texts);
    return texts;
}

// The expected notice is the name exactly as typed followed by the message constant, so a trailing
// blank stays inside the text.
std::string notListed(const std::string& name) { return name + messages::kNotInAccountList; }

// One parameter row: the texts, plus what checkNewEntry and checkCorrection must each return for
// them.
struct CheckCase {
    const char* name;
    JournalEntryTexts texts;
    // nullopt: accepted.
    std::optional<EntryRefusal> entry;
    // Like entry, nullopt means the correction is accepted.
    std::optional<EntryRefusal> correction;
};

// Names each instantiated case by its name in gtest output instead of by its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// The fill, numeric, range and date refusals carry no icon. The unequal-amounts refusal and both
// account refusals carry the error icon.
const EntryRefusal kFill{EntryCheck::allFilled, {messages::kFillEveryInput, NoticeIcon::none}};
const EntryRefusal kNumeric{EntryCheck::amountsNumeric,
                            {messages::kAmountNotNumeric, NoticeIcon::none}};
const EntryRefusal kTooLarge{EntryCheck::amountsInRange,
                             {messages::kAmountTooLarge, NoticeIcon::none}};
const EntryRefusal kDate{EntryCheck::dateValid, {messages::kNotADate, NoticeIcon::none}};
const EntryRefusal kDiffer{EntryCheck::amountsEqual, {messages::kAmountsDiffer, NoticeIcon::error}};

EntryRefusal debitNotListed(const std::string& name) {
    return {EntryCheck::debitAccountListed, {notListed(name), NoticeIcon::error}};
}
EntryRefusal creditNotListed(const std::string& name) {
    return {EntryCheck::creditAccountListed, {notListed(name), NoticeIcon::error}};
}

// Twenty nines, refused as too large. The negative cases drop one nine so that the minus sign
// keeps the text at twenty characters.
const std::string kHuge = "99999999999999999999";  // fits a 20-character box

class EntryChecksTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(EntryChecksTest, EntryAndCorrectionStopAtTheirFirstFailingCheck) {
    const CheckCase& c = GetParam();
    // The new-entry check gets kChart for both sides, and the correction check gets no lists at
    // all.
    EXPECT_EQ(checkNewEntry(c.texts, kChart, kChart), c.entry);
    EXPECT_EQ(checkCorrection(c.texts), c.correction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryChecksTest,
    ::testing::Values(
        CheckCase{"valid", valid(), std::nullopt, std::nullopt},
        CheckCase{"emptyDate", validWith([](auto& t) { t.date.clear(); }), kFill, kFill},
        CheckCase{"emptyDebitAccount", validWith([](auto& t) { t.debitAccount.clear(); }), kFill,
                  kFill},
        CheckCase{"emptyDebitAmount", validWith([](auto& t) { t.debitAmount.clear(); }), kFill,
                  kFill},
        CheckCase{"emptyCreditAccount", validWith([](auto& t) { t.creditAccount.clear(); }), kFill,
                  kFill},
        CheckCase{"emptyCreditAmount", validWith([](auto& t) { t.creditAmount.clear(); }), kFill,
                  kFill},
        CheckCase{"emptyDescription", validWith([](auto& t) { t.description.clear(); }), kFill,
                  kFill},
        // Blanks fill a box; the description is not checked any further.
        CheckCase{"blankDescription", validWith([](auto& t) { t.description = "  "; }),
                  std::nullopt, std::nullopt},
        // Only the first unknown account is named; the correction checks no accounts.
        CheckCase{"bothAccountsUnknown", validWith([](auto& t) {
                      // Both names are unknown, but only the debit side is reported because it is
                      // checked before the credit side.
                      t.debitAccount = "交通費";
                      t.creditAccount = "雑収入";
                  }),
                  debitNotListed("交通費"), std::nullopt},
        CheckCase{"debitTrailingBlank", validWith([](auto& t) { t.debitAccount = "現金 "; }),
                  debitNotListed("現金 "), std::nullopt},
        CheckCase{"creditCaseDiffers", validWith([](auto& t) { t.creditAccount = "cash"; }),
                  creditNotListed("cash"), std::nullopt},
        CheckCase{"creditFullWidthLetters",
                  validWith([](auto& t) { t.creditAccount = "Ｃａｓｈ"; }),
                  creditNotListed("Ｃａｓｈ"), std::nullopt},
        CheckCase{"sameAccountBothSides", validWith([](auto& t) { t.creditAccount = "現金"; }),
                  std::nullopt, std::nullopt},
        // An unknown account comes before every amount and date check in the entry only.
        CheckCase{"unknownAccountAndBadAmount", validWith([](auto& t) {
                      // The entry reports the unknown credit account. The correction skips
                      // accounts and reaches the bad debit amount instead.
                      t.creditAccount = "雑収入";
                      t.debitAmount = "abc";
                  }),
                  creditNotListed("雑収入"), kNumeric},
        CheckCase{"amountNotNumeric", validWith([](auto& t) { t.creditAmount = "3万"; }), kNumeric,
                  kNumeric},
        // Amounts come before the date in both.
        CheckCase{"badAmountAndBadDate", validWith([](auto& t) {
                      // Month 13 is not a date, but the non-numeric amount is reported first.
                      t.debitAmount = "x";
                      t.date = "2004/13/01";
                  }),
                  kNumeric, kNumeric},
        CheckCase{"amountTooLarge", validWith([](auto& t) {
                      t.debitAmount = kHuge;
                      t.creditAmount = kHuge;
                  }),
                  kTooLarge, kTooLarge},
        CheckCase{"negativeAmountTooLarge", validWith([](auto& t) {
                      // "-" plus nineteen nines is still refused as too large, so the range check
                      // applies to negative amounts too.
                      t.debitAmount = "-" + kHuge.substr(1);
                      t.creditAmount = "-" + kHuge.substr(1);
                  }),
                  kTooLarge, kTooLarge},
        CheckCase{"notNumericBeatsTooLarge", validWith([](auto& t) {
                      // A non-numeric credit amount wins over a too-large debit amount, so the
                      // numeric check covers both boxes before either is range-checked.
                      t.debitAmount = kHuge;
                      t.creditAmount = "abc";
                  }),
                  kNumeric, kNumeric},
        CheckCase{"tooLargeBeatsBadDate", validWith([](auto& t) {
                      // February 30 does not exist, but the range refusal comes first.
                      t.creditAmount = kHuge;
                      t.date = "2004/02/30";
                  }),
                  kTooLarge, kTooLarge},
        CheckCase{"largestAmount", validWith([](auto& t) {
                      // Accepted with its separating commas, the largest amount these cases show
                      // passing.
                      t.debitAmount = "922,337,203,685,477";
                      t.creditAmount = "922,337,203,685,477";
                  }),
                  std::nullopt, std::nullopt},
        CheckCase{"badDateAndUnequalAmounts", validWith([](auto& t) {
                      // 2003 is not a leap year, so February 29 fails. The unequal amounts
                      // ("30,000" against "1") are never reached.
                      t.date = "2003/02/29";
                      t.creditAmount = "1";
                  }),
                  kDate, kDate},
        // Compared as texts: the second box was never formatted.
        CheckCase{"formattedAgainstUnformatted",
                  validWith([](auto& t) { t.creditAmount = "30000"; }), kDiffer, kDiffer},
        CheckCase{"negativeAmounts", validWith([](auto& t) {
                      // Negative amounts that match are accepted, as are zeros below.
                      t.debitAmount = "-5,000";
                      t.creditAmount = "-5,000";
                  }),
                  std::nullopt, std::nullopt},
        CheckCase{"zeroAmounts", validWith([](auto& t) {
                      t.debitAmount = "0";
                      t.creditAmount = "0";
                  }),
                  std::nullopt, std::nullopt},
        CheckCase{"hyphenatedShortDate", validWith([](auto& t) { t.date = "2004-1-5"; }),
                  std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// With both lists empty, the debit account fails first and is the one named.
TEST(EntryChecks, AnEmptyChartRefusesEveryEntryByItsDebitName) {
    EXPECT_EQ(checkNewEntry(valid(), {}, {}), debitNotListed("現金"));
}

// The same valid texts pass or fail depending on which list each side is checked against.
TEST(EntryChecks, EachSideIsCheckedAgainstItsOwnChooserList) {
    const std::vector<std::string> debitOnly = {"現金"};
    const std::vector<std::string> creditOnly = {"売上"};
    EXPECT_EQ(checkNewEntry(valid(), debitOnly, creditOnly), std::nullopt);
    // With the lists swapped, "現金" is looked up in a debit list that holds only "売上", so the debit
    // side is refused.
    EXPECT_EQ(checkNewEntry(valid(), creditOnly, debitOnly), debitNotListed("現金"));
}

// A typed date and debit account, with the date and key the stored row must have.
struct BuildCase {
    const char* date;
    const char* debitAccount;
    const char* storedDate;
    const char* key;
};

TEST(BuildJournalRow, WritesTheDateAndKeysTheRowByTheDebitAccountsCode) {
    // The codes have four, two and three characters, so the key rule is exercised for each length.
    const LedgerDocument document = LedgerBuilder()
                                        .account("1101", "当座預金", "資産")
                                        .account("12", "小口現金", "資産")
                                        .account("520", "仕入", "費用")
                                        .build();
    // The key is the eight date digits plus at most the first three characters of the debit
    // account's code. For example, "2004/1/5" with code "1101" gives "20040105" + "110". An
    // account the chart lacks, including one with a trailing blank, adds nothing.
    const BuildCase cases[] = {
        {"2004/1/5", "当座預金", "2004/01/05", "20040105110"},
        {"2004/1/5", "小口現金", "2004/01/05", "2004010512"},
        {"2004-12-31", "仕入", "2004/12/31", "20041231520"},
        {"2004/01/05", "交際費", "2004/01/05", "20040105"},
        {"2004/01/05", "仕入 ", "2004/01/05", "20040105"},
    };
    for (const BuildCase& c : cases) {
        // Labels any failure with the case's date and account.
        SCOPED_TRACE(std::string(c.date) + " " + c.debitAccount);
        // Unformatted amounts and a padded description show that building a row leaves them alone.
        // The credit account need not be in the document.
        const JournalEntryTexts texts{c.date,     c.debitAccount, "12000",
                                      "普通預金", "12000",        " 摘要 "};
        const JournalRow row = buildJournalRow(texts, document);
        EXPECT_EQ(row.date, c.storedDate);
        EXPECT_EQ(row.codeDateKey, c.key);
        // Everything else exactly as typed: no formatting, no trimming.
        EXPECT_EQ(textsOf(row), (JournalEntryTexts{c.storedDate, c.debitAccount, "12000",
                                                   "普通預金", "12000", " 摘要 "}));
    }
}

}  // namespace
}  // namespace tallyleaf
