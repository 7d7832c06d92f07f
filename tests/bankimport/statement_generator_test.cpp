// The generated statements are what the accuracy figures and the benchmarks stand on: a
// statement that does not prove its 残高, a CSV that does not read back, or a row booked on the
// wrong side would make them measure something else.
#include "tests/support/statement_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "ledger/csv_reader.h"

namespace tallyleaf::testing {
namespace statement_generator_test {

// Generates bank and card statements from one seed, covering four months unless months says
// otherwise.
GeneratedStatements generatorSample(std::uint64_t seed, int months = 4) {
    StatementShape shape;
    shape.seed = seed;
    shape.months = months;
    return generateStatements(shape);
}

// parseAmount gives a CurrencyValue counted in ticks; dividing by kTicksPerUnit gives whole yen.
std::int64_t yenOf(std::string_view text) {
    return parseAmount(text).value.ticks() / CurrencyValue::kTicksPerUnit;
}

// The same seed must give identical bank lines and an identical card CSV, and another seed a
// different bank CSV.
TEST(StatementGeneratorTest, TheSameSeedGivesTheSameStatementsAndAnotherOthers) {
    const auto first = generatorSample(11);
    const auto again = generatorSample(11);
    const auto other = generatorSample(12);
    ASSERT_EQ(first.bank.lines.size(), again.bank.lines.size());
    for (std::size_t i = 0; i < first.bank.lines.size(); ++i) {
        EXPECT_EQ(first.bank.lines[i].line, again.bank.lines[i].line);
    }
    EXPECT_EQ(statementCsv(first.card, first.card.lines),
              statementCsv(again.card, again.card.lines));
    EXPECT_NE(statementCsv(first.bank, first.bank.lines),
              statementCsv(other.bank, other.bank.lines));

    // With repeatedLines set, even one month must hold, in each statement, at least one pair of
    // lines alike in date, description and both amounts.
    StatementShape shape;
    shape.seed = 11;
    shape.months = 1;
    shape.repeatedLines = true;
    const auto repeated = generateStatements(shape);
    // Compares every pair of lines. The balance is left out because two bank lines that move money
    // cannot share one.
    const auto twice = [](const GeneratedStatement& statement) {
        const auto& lines = statement.lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const auto& a = lines[i].line;
                const auto& b = lines[j].line;
                if (a.date == b.date && a.description == b.description && a.paidOut == b.paidOut &&
                    a.paidIn == b.paidIn) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(twice(repeated.bank));
    EXPECT_TRUE(twice(repeated.card));
}

TEST(StatementGeneratorTest, EveryLineIsBookableAndTheBanks残高RunsFromTheChart) {
    const LedgerDocument chart = businessChart();
    // Thirteen months leave room for one month's card charges and the next month's settlement from
    // the bank.
    const auto made = generatorSample(13, 13);
    std::int64_t balance = yenOf(chart.findAccountByName(kGeneratedBank)->openingBalance);
    std::string lastDate;
    for (const auto& generated : made.bank.lines) {
        const auto& line = generated.line;
        // Exactly one of the two amounts is positive: != on the two bools is true only when they
        // differ.
        EXPECT_TRUE((line.paidOut > 0) != (line.paidIn > 0)) << line.description;
        // The expected 残高 runs from the chart's opening balance, adding money in and taking money
        // out line by line.
        balance += line.paidIn - line.paidOut;
        ASSERT_TRUE(line.balance);
        EXPECT_EQ(*line.balance, balance) << line.date << ' ' << line.description;
        EXPECT_GT(*line.balance, 0) << line.date;
        // lastDate starts empty, which sorts before any text, so the first line always passes.
        EXPECT_GE(line.date, lastDate);
        lastDate = line.date;
        EXPECT_TRUE(isDateText(line.date));
        EXPECT_TRUE(chart.findAccountByName(generated.counterAccount)) << generated.counterAccount;
    }
    for (const auto& generated : made.card.lines) {
        // Card lines carry no 残高.
        EXPECT_FALSE(generated.line.balance);
        EXPECT_TRUE(chart.findAccountByName(generated.counterAccount)) << generated.counterAccount;
    }
    // The card's month is settled from the bank the month after.
    std::int64_t januaryCharges = 0;
    for (const auto& generated : made.card.months(1, 1)) {
        // A refund counts against the month's charges, so the sum is what the bank must settle.
        januaryCharges += generated.line.paidOut - generated.line.paidIn;
    }
    std::int64_t februarySettled = 0;
    for (const auto& generated : made.bank.months(2, 2)) {
        // Only bank lines whose counter account is the card count as its settlement.
        if (generated.counterAccount == kGeneratedCard) februarySettled += generated.line.paidOut;
    }
    EXPECT_EQ(februarySettled, januaryCharges);
}

TEST(StatementGeneratorTest, TheCsvIsCodePage932AndReadsBackAsTheLines) {
    const auto made = generatorSample(14);
    for (const GeneratedStatement* statement : {&made.bank, &made.card}) {
        const auto lines = statement->months(2, 3);
        const std::string bytes = statementCsv(*statement, lines);
        // Decoding and encoding again gives the same bytes, so the output is code page 932 and
        // survives the round trip unchanged.
        EXPECT_EQ(cp932::encode(cp932::decode(bytes)).bytes, bytes);
        const CsvReading reading = readCsvRecords(csvTextOf(bytes));
        // One header record, then one record per line of the slice.
        ASSERT_EQ(reading.records.size(), lines.size() + 1);
        const auto& header = reading.records[0].fields;
        if (statement->hasBalance) {
            EXPECT_EQ(header, (std::vector<std::string>{"日付", "摘要", "お支払金額", "お預り金額",
                                                        "残高"}));
        } else {
            EXPECT_EQ(header, (std::vector<std::string>{"利用日", "利用店名（・商品名）",
                                                        "利用金額", "支払区分"}));
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& line = lines[i].line;
            const auto& fields = reading.records[i + 1].fields;
            // Each generated line already holds the line number its record has in this CSV.
            EXPECT_EQ(line.line, reading.records[i + 1].line);
            EXPECT_EQ(fields[0], line.date);
            EXPECT_EQ(fields[1], line.description);
            if (statement->hasBalance) {
                // An empty amount cell on a bank line stands for zero, so it is read as "0".
                EXPECT_EQ(yenOf(fields[2].empty() ? "0" : fields[2]), line.paidOut);
                EXPECT_EQ(yenOf(fields[3].empty() ? "0" : fields[3]), line.paidIn);
                EXPECT_EQ(yenOf(fields[4]), *line.balance);
            } else {
                // The card writes a single amount column holding the net, negative for a refund.
                EXPECT_EQ(yenOf(fields[2]), line.paidOut - line.paidIn);
            }
        }
    }
}

TEST(StatementGeneratorTest, BookingByHandPutsTheStatementsAccountOnItsSide) {
    const auto made = generatorSample(15, 1);
    LedgerDocument document = businessChart();
    bookByHand(document, kGeneratedCard, made.card.lines);
    ASSERT_EQ(document.journal().size(), made.card.lines.size());
    std::size_t charges = 0;
    for (const auto& row : document.journal()) {
        // A card row is a charge when the card is credited. Each row must touch the card on
        // exactly one side, and there must be one charge row for each line that moves money out.
        const bool charge = row.creditAccount == kGeneratedCard;
        EXPECT_NE(charge, row.debitAccount == kGeneratedCard);
        charges += charge ? 1 : 0;
        // Each row balances, debit against credit.
        EXPECT_EQ(row.debitAmount, row.creditAmount);
    }
    std::size_t chargeLines = 0;
    for (const auto& line : made.card.lines) chargeLines += line.line.moneyOut() ? 1 : 0;
    EXPECT_EQ(charges, chargeLines);

    LedgerDocument rent = businessChart();
    GeneratedLine line;
    line.line = {
        2, "2025/01/27", "振込 ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ ﾁﾕｳｵｳｸ ﾆﾎﾝﾊﾞｼ ｼﾃﾝ ｹｲﾔｸ", "", 132000, 0, std::nullopt,
        ""};
    line.counterAccount = "地代家賃";
    line.party = "株式会社青葉不動産";
    line.taxCode = TaxCode::taxablePurchase10;
    // bookByHand takes the lines as a span, here holding the single line.
    bookByHand(rent, kGeneratedBank, {&line, 1});
    const auto row = rent.journal()[0];
    EXPECT_EQ(row.debitAccount, "地代家賃");
    EXPECT_EQ(row.creditAccount, kGeneratedBank);
    // The journal holds amounts as text, grouped with commas.
    EXPECT_EQ(row.debitAmount, "132,000");
    EXPECT_EQ(row.attributes.party, "株式会社青葉不動産");
    EXPECT_EQ(row.attributes.taxCode, TaxCode::taxablePurchase10);
    // The description is cut to 30 bytes as counted in code page 932, and its start is kept.
    EXPECT_EQ(cp932::byteLength(row.description), 30u);
    EXPECT_TRUE(line.line.description.starts_with(row.description));
}

}  // namespace statement_generator_test
}  // namespace tallyleaf::testing
