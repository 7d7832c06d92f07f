/*
 * Tests searchJournal and readSearch against a reference that reads each row the slow, plain way.
 * A generated book gets hand-made rows for the cases the generator lacks. It is also built in a
 * variant whose stored keys disagree with the dates. A parameterized test runs searches over many
 * combinations of date, amount, account, side and text conditions. It checks that the positions
 * found and both totals match the reference. Further tests cover a search with no condition,
 * totals beyond range, the refusals readSearch gives, matching on the party attribute, and boxes
 * that hold only a blank.
 */
#include "generalledger/journal_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "generalledger/general_ledger_messages.h"
#include "ledger/ledger_messages.h"
#include "tests/support/large_ledger_generator.h"

namespace tallyleaf {
namespace {

// A book of generated rows and hand-made ones that the generator never makes: debit and credit
// amounts that differ, full-width and mixed-case texts, and (when asked) rows whose keys put
// them out of date order.
LedgerDocument searchBook(bool staleKeys) {
    LedgerDocument document = testing::generateLargeLedger(
        {.accounts = 24, .journalRows = 900, .fiscalYear = 2004, .seed = 7});
    const std::string cash = document.accounts()[0].name;
    const std::string other = document.accounts()[1].name;
    auto key = [&](const std::string& date) {
        // Each hand-made row's key comes from its date and the first account; the dereference
        // relies on makeCodeDateKey giving a key for these dates.
        return *makeCodeDateKey(date, &document.accounts()[0]);
    };
    // The first two rows have debit and credit amounts that differ (5,000 against 12,000; 50,000
    // against 7), so an amount range can catch one side only. Their descriptions mix full-width,
    // ideographic-space and mixed-case forms of the same letters.
    const std::vector<JournalRow> extra{
        {"2004/04/30", cash, "5,000", other, "12,000", "ＡＢＣ商事　振込", key("2004/04/30")},
        {"2004/09/30", other, "50,000", cash, "7", "abc商事 振込", key("2004/09/30")},
        {"2004/10/01", cash, "-300", other, "-300", "Abc Trading 返金", key("2004/10/01")},
        {"2005/03/31", other, "1,000,000", cash, "1,000,000", "決算（ＡＢＣ）", key("2005/03/31")},
    };
    for (const JournalRow& row : extra) document.addJournalRow(row);
    // The last stale row's date, 2004/13/01, does not read, so any search with a date bound leaves
    // it out.
    if (staleKeys) {
        // Keys from another date: journal order no longer follows the dates.
        document.addJournalRow(
            JournalRow{"2005/02/01", cash, "5,000", other, "5,000", "家賃支払", key("2004/04/02")});
        document.addJournalRow(
            JournalRow{"2004/05/05", other, "50,000", cash, "50,000", "ABC", key("2005/03/30")});
        document.addJournalRow(
            JournalRow{"2004/13/01", cash, "1", other, "1", "日付の壊れた行", key("2004/06/01")});
    }
    return document;
}

// The comparison made the slow, obvious way, code point by code point.
std::u32string plainFold(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte: below 0x80 is one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. The input is taken to be well-formed UTF-8.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // Keeps the lead byte's payload bits; for a three-byte lead, 0x7F >> 3 is 0x0F, so 0xE3
        // contributes 0x3.
        char32_t point = length == 1 ? byte : byte & (0x7F >> length);
        // Each continuation byte adds six more bits.
        for (int k = 1; k < length; ++k) point = (point << 6) | (text[i + k] & 0x3F);
        i += length;
        // Full-width forms U+FF01..U+FF5E move down by 0xFEE0 to ASCII; for example Ａ (U+FF21)
        // becomes 0x41, which the next step lowercases to 'a'.
        if (point >= 0xFF01 && point <= 0xFF5E) point -= 0xFEE0;
        if (point == 0x3000) point = U' ';
        // Only ASCII is lowercased, and only after the width folding, so full-width letters end up
        // lowercase too.
        if (point < 0x80) point = static_cast<char32_t>(std::tolower(static_cast<int>(point)));
        out.push_back(point);
    }
    return out;
}

// Positions are journal indices in journal order; debit and credit are the running sums of the
// rows found.
struct SearchExpectation {
    std::vector<std::size_t> positions;
    CurrencyValue debit;
    CurrencyValue credit;
};

// What the plain reading of each row gives, worked out once for the many searches of a book.
struct PlainRow {
    std::optional<CalendarDate> date;
    CurrencyValue debitAmount;
    CurrencyValue creditAmount;
    std::string debitAccount;
    std::string creditAccount;
    std::u32string description;
};

// Parses every row once, so the thousands of searches below reuse the dates, amounts and folded
// descriptions.
std::vector<PlainRow> plainRows(const LedgerDocument& document) {
    std::vector<PlainRow> plain;
    for (const JournalRow& row : document.journal().toRows()) {
        plain.push_back({parseDateText(row.date), parseAmount(row.debitAmount).value,
                         parseAmount(row.creditAmount).value, row.debitAccount, row.creditAccount,
                         plainFold(row.description)});
    }
    return plain;
}

// Each condition that is set must hold, and a blank box sets no condition. Surviving rows are
// appended in journal order and added to both totals.
SearchExpectation bruteForce(const std::vector<PlainRow>& rows, const JournalSearch& search) {
    SearchExpectation expected;
    auto optionalDate = [](const std::string& text) {
        return text.empty() ? std::nullopt : parseDateText(text);
    };
    auto optionalAmount = [](const std::string& text) -> std::optional<CurrencyValue> {
        if (text.empty()) return std::nullopt;
        return parseAmount(text).value;
    };
    const auto from = optionalDate(search.fromDate);
    const auto to = optionalDate(search.toDate);
    const auto min = optionalAmount(search.minAmount);
    const auto max = optionalAmount(search.maxAmount);
    const std::u32string text = plainFold(search.text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PlainRow& row = rows[i];
        // Once either date bound is set, a row whose date does not read can never be found.
        // Without a date bound, such a row can still be found.
        if (from || to) {
            const auto& date = row.date;
            if (!date || (from && *date < *from) || (to && *date > *to)) continue;
        }
        // The range holds if either amount of the row falls inside it. With min -300 and max 7,
        // the 50,000 / 7 row is found through its credit side alone.
        if (min || max) {
            bool within = false;
            for (const CurrencyValue amount : {row.debitAmount, row.creditAmount}) {
                if ((!min || amount >= *min) && (!max || amount <= *max)) within = true;
            }
            if (!within) continue;
        }
        // With side either, the account may be on either side. The debit and credit sides demand
        // that side, and the last check drops rows naming the account nowhere.
        if (!search.account.empty()) {
            const bool debit = row.debitAccount == search.account;
            const bool credit = row.creditAccount == search.account;
            if (search.side == SearchSide::debit && !debit) continue;
            if (search.side == SearchSide::credit && !credit) continue;
            if (!debit && !credit) continue;
        }
        // A blank text folds to an empty string, which find matches at 0, so no text condition
        // passes every row.
        if (row.description.find(text) == std::u32string::npos) continue;
        expected.positions.push_back(i);
        // plus gives an optional; the dereference relies on these books' sums staying in range.
        expected.debit = *expected.debit.plus(row.debitAmount);
        expected.credit = *expected.credit.plus(row.creditAmount);
    }
    return expected;
}

// The parameter selects whether searchBook adds the stale-key rows.
class SearchAgainstBruteForce : public ::testing::TestWithParam<bool> {};

// Every subset of the conditions, each with values on and beside the rows' own dates and amounts.
TEST_P(SearchAgainstBruteForce, FindsTheSameRowsAndSums) {
    const LedgerDocument document = searchBook(GetParam());
    const std::vector<PlainRow> rows = plainRows(document);
    const std::string cash = document.accounts()[0].name;
    // Bounds include texts in other forms ("2004-10-1", "2005/3/31") and values equal to the
    // hand-made rows' dates and amounts, so inclusive ends are exercised. Values such as 50000.5
    // fall just beside them.
    const std::string froms[] = {"", "2004/04/30", "2004-10-1", "2005/3/31"};
    const std::string tos[] = {"", "2004/09/30", "2004/4/30", "2006/01/01"};
    const std::string mins[] = {"", "5,000", "-300", "50000.5"};
    const std::string maxes[] = {"", "12000", "1,000,000", "7"};
    const std::string accounts[] = {"", cash, "どこにもない科目"};
    const SearchSide sides[] = {SearchSide::either, SearchSide::debit, SearchSide::credit};
    const std::string texts[] = {"", "abc", "ＡＢＣ", "ａｂｃ商事 振込", "家賃", "支店）", "　"};

    std::size_t searches = 0;
    for (const auto& from : froms) {
        for (const auto& to : tos) {
            for (const auto& min : mins) {
                for (const auto& max : maxes) {
                    for (const auto& account : accounts) {
                        for (const SearchSide side : sides) {
                            // A side without an account counts as no condition, so these
                            // combinations would only repeat the either searches.
                            if (account.empty() && side != SearchSide::either) continue;
                            for (const auto& text : texts) {
                                const JournalSearch search{from, to, min, max, account, side, text};
                                const auto result = searchJournal(document, search);
                                // Refused combinations are not compared: from 2005/3/31 with to
                                // 2004/09/30, or min 50000.5 with max 7, for example.
                                if (std::holds_alternative<SearchRefusal>(result)) continue;
                                ++searches;
                                const auto& found = std::get<SearchResult>(result);
                                const SearchExpectation expected = bruteForce(rows, search);
                                ASSERT_EQ(found.positions, expected.positions)
                                    << from << "~" << to << " " << min << "~" << max << " "
                                    << account << static_cast<int>(side) << " " << text;
                                ASSERT_EQ(found.debitTotal, expected.debit);
                                ASSERT_EQ(found.creditTotal, expected.credit);
                            }
                        }
                    }
                }
            }
        }
    }
    // Refused ranges (from after to) are skipped above; the rest must have been compared.
    EXPECT_GT(searches, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Books, SearchAgainstBruteForce, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "StaleKeys" : "InDateOrder"; });

// A search with every box blank must find every row of the journal.
TEST(JournalSearchTest, FindsEveryRowWithNoCondition) {
    const LedgerDocument document = searchBook(false);
    const auto result = std::get<SearchResult>(searchJournal(document, JournalSearch{}));
    EXPECT_EQ(result.count(), document.journal().size());
}

// Each debit is 900 trillion; their sum of 1,800 trillion is beyond range (a maximum of 1,000
// trillion is refused below), so debitTotal is nullopt. The credit total, 900 trillion plus 1,
// still has a value.
TEST(JournalSearchTest, ReportsASumBeyondRange) {
    LedgerDocument document;
    const std::string huge = "900,000,000,000,000";
    document.addJournalRow(JournalRow{"2004/04/01", "現金", huge, "売上", huge, "", "k1"});
    document.addJournalRow(JournalRow{"2004/04/02", "現金", huge, "売上", "1", "", "k2"});
    const auto result = std::get<SearchResult>(searchJournal(document, JournalSearch{}));
    EXPECT_EQ(result.count(), 2u);
    EXPECT_EQ(result.debitTotal, std::nullopt);
    ASSERT_TRUE(result.creditTotal.has_value());
}

struct SearchRefusalCase {
    const char* name;
    JournalSearch search;
    SearchRefusal refusal;
};

class SearchRefusalTest : public ::testing::TestWithParam<SearchRefusalCase> {};

// Only readSearch is called here; the refusal must name both the box at fault and the message.
TEST_P(SearchRefusalTest, NamesTheBoxAndTheMessage) {
    const auto result = readSearch(GetParam().search);
    ASSERT_TRUE(std::holds_alternative<SearchRefusal>(result));
    EXPECT_EQ(std::get<SearchRefusal>(result), GetParam().refusal);
}

// 2004/02/30 is no calendar date and "2004/4" has no day. A reversed range is charged to the from
// box, "千円" is not numeric, and min 1,001 above max 1000 is charged to the min box.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SearchRefusalTest,
    ::testing::Values(
        SearchRefusalCase{"FromNotADate",
                          {"2004/02/30", "", "", "", "", SearchSide::either, ""},
                          {SearchField::fromDate, messages::kNotADate}},
        SearchRefusalCase{"ToNotADate",
                          {"2004/4/1", "2004/4", "", "", "", SearchSide::either, ""},
                          {SearchField::toDate, messages::kNotADate}},
        SearchRefusalCase{"FromAfterTo",
                          {"2004/4/2", "2004/04/01", "", "", "", SearchSide::either, ""},
                          {SearchField::fromDate, messages::kBadRange}},
        SearchRefusalCase{"MinNotAnAmount",
                          {"", "", "千円", "", "", SearchSide::either, ""},
                          {SearchField::minAmount, messages::kAmountNotNumeric}},
        SearchRefusalCase{"MaxBeyondRange",
                          {"", "", "", "1,000,000,000,000,000", "", SearchSide::either, ""},
                          {SearchField::maxAmount, messages::kAmountTooLarge}},
        SearchRefusalCase{"MinAboveMax",
                          {"", "", "1,001", "1000", "", SearchSide::either, ""},
                          {SearchField::minAmount, messages::kBadAmountRange}}),
    [](const auto& info) { return std::string(info.param.name); });

// 取引先 is matched as 適用 is, and only against the row's 取引先: a party named in a description
// is not found by --party, nor a party by --text.
LedgerDocument partyBook() {
    LedgerDocument document;
    // Each row uses one amount for both sides and its date text as its key, so journal order
    // follows the dates.
    auto row = [&](std::string date, std::string debit, std::string amount, std::string credit,
                   std::string description, std::string party) {
        document.addJournalRow(JournalRow{date,
                                          std::move(debit),
                                          amount,
                                          std::move(credit),
                                          amount,
                                          std::move(description),
                                          date,
                                          {std::move(party)}});
    };
    // Rows are positions 0 to 5 in the order written here.
    row("2025/04/03", "消耗品費", "3,300", "現金", "事務用品", "文具のマルイ");
    row("2025/04/10", "売掛金", "110,000", "売上高", "4月分納品", "株式会社ＡＢＣ商事");
    row("2025/04/15", "仕入", "21,600", "買掛金", "文具のマルイ経由", "青果やまだ");
    row("2025/05/10", "普通預金", "110,000", "売掛金", "4月分入金", "株式会社ＡＢＣ商事");
    row("2025/05/12", "消耗品費", "5,500", "現金", "コピー用紙", "abc文具");
    row("2025/05/20", "消耗品費", "880", "現金", "ABC電池", "");
    return document;
}

struct PartySearchCase {
    const char* name;
    JournalSearch search;
    std::vector<std::size_t> positions;
};

class PartySearchTest : public ::testing::TestWithParam<PartySearchCase> {};

TEST_P(PartySearchTest, FindsTheRowsOfTheParty) {
    const LedgerDocument document = partyBook();
    const auto result = searchJournal(document, GetParam().search);
    ASSERT_TRUE(std::holds_alternative<SearchResult>(result));
    EXPECT_EQ(std::get<SearchResult>(result).positions, GetParam().positions);
}

// ＡＢＣ folds to abc and so finds the parties of rows 1, 3 and 4, but not row 5, whose ABC is only
// in its description. With a minimum of 100,000, only the two 110,000 rows remain. The credit-side
// 売掛金 case keeps row 3 and drops row 1, where 売掛金 is debited.
INSTANTIATE_TEST_SUITE_P(
    Parties, PartySearchTest,
    ::testing::Values(
        PartySearchCase{"FoldedAsTextIs", {.party = "ＡＢＣ"}, {1, 3, 4}},
        PartySearchCase{"OnlyTheParty", {.party = "文具のマルイ"}, {0}},
        PartySearchCase{"TextIsNotTheParty", {.text = "文具のマルイ"}, {2}},
        PartySearchCase{"WithADateRange", {.fromDate = "2025/5/1", .party = "abc"}, {3, 4}},
        PartySearchCase{"WithAnAmountRange", {.minAmount = "100,000", .party = "abc"}, {1, 3}},
        PartySearchCase{"WithBothRanges",
                        {.fromDate = "2025/5/1",
                         .toDate = "2025/5/31",
                         .minAmount = "10000",
                         .maxAmount = "200,000",
                         .party = "ABC"},
                        {3}},
        PartySearchCase{"WithAnAccountAndSide",
                        {.account = "売掛金", .side = SearchSide::credit, .party = "ＡＢＣ商事"},
                        {3}},
        PartySearchCase{
            "NoRowOfThePartyInTheRange", {.fromDate = "2025/5/1", .party = "やまだ"}, {}},
        PartySearchCase{"NoSuchParty", {.party = "北浜銀行"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Equal from and to dates are accepted. A min box holding only a blank reads as no minimum.
TEST(JournalSearchTest, AcceptsEqualEndsAndBlankBoxes) {
    const JournalSearch search{"2004/4/1", "2004/04/01", " ", "", "", SearchSide::debit, ""};
    const auto result = readSearch(search);
    ASSERT_TRUE(std::holds_alternative<SearchConditions>(result));
    EXPECT_EQ(std::get<SearchConditions>(result).minAmount, std::nullopt);
    // A side without an account is no condition.
    EXPECT_EQ(std::get<SearchConditions>(result).side, SearchSide::either);
}

}  // namespace
}  // namespace tallyleaf
