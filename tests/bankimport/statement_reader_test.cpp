/*
 * Checks readStatement, which takes a statement file's bytes, the user's layouts and optionally a
 * layout name. It returns a StatementReading: a Statement of lines, an UnknownLayout holding the
 * leading records for mapping by hand, or an error Notice naming the line at fault. statementOf
 * and refusalOf unwrap a reading into the alternative a case expects and fail the test on any
 * other, so cases compare values directly. Cases cover encodings, how far the header is searched
 * for, the built-in header variants, user and named layouts, refused and skipped rows, and the
 * bundled sample files.
 */
#include "bankimport/statement_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bankimport/import_messages.h"
#include "ledger/cp932_codec.h"

namespace tallyleaf::bankimport {
namespace statement_reader_test {

// Returns the Statement. For a Notice or an UnknownLayout it reports which one came back and
// returns an empty Statement, so the caller's comparisons still run.
Statement statementOf(const StatementReading& reading) {
    if (const auto* notice = std::get_if<Notice>(&reading)) {
        ADD_FAILURE() << "refused: " << notice->text;
    } else if (std::holds_alternative<UnknownLayout>(reading)) {
        ADD_FAILURE() << "no layout recognised";
    } else {
        return std::get<Statement>(reading);
    }
    return {};
}

// A refusal must carry the error icon as well as its text.
std::string refusalOf(const StatementReading& reading) {
    if (const auto* notice = std::get_if<Notice>(&reading)) {
        EXPECT_EQ(notice->icon, NoticeIcon::error);
        return notice->text;
    }
    ADD_FAILURE() << "not refused";
    return {};
}

// Each call adds count preamble records of two fields, alternating between two kinds, so a header
// written after them is record count + 1.
std::string infoLines(std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) {
        text += k % 2 == 0 ? "口座番号,普通 1234567\r\n" : "照会期間,2025/01/01～2025/01/31\r\n";
    }
    return text;
}

// Binary mode hands over the bytes unchanged, CRs and encoding included, as readStatement must see
// them.
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One bank statement, to be given in each encoding.
constexpr std::string_view kBankText =
    "ﾃｽﾄ銀行 入出金明細\r\n"
    "口座番号,普通 1234567\r\n"
    "\r\n"
    "日付,摘要,お支払金額,お預り金額,残高,メモ\r\n"
    "2025/01/10,ﾃﾞﾝﾜﾘﾖｳ,8580,,91420,1月分\r\n"
    "2025/01/15,\"振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ\",,\"330,000\",\"421,420\",\r\n";

// UTF-8, UTF-8 behind a byte order mark, code page 932 and LF-only text must all read to the same
// lines.
TEST(StatementReaderTest, ReadsTheSameStatementInEachEncoding) {
    const std::vector<StatementLine> expected = {
        {.line = 5,
         .date = "2025/01/10",
         .description = "ﾃﾞﾝﾜﾘﾖｳ",
         .memo = "1月分",
         .paidOut = 8580,
         .balance = 91420},
        {.line = 6,
         .date = "2025/01/15",
         .description = "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ",
         .paidIn = 330000,
         .balance = 421420},
    };
    const auto cp932 = cp932::encode(kBankText).bytes;
    ASSERT_TRUE(cp932.has_value());
    std::string lineFeedsOnly(kBankText);
    // Removing each CR leaves every line where it was, so the same line numbers hold.
    std::erase(lineFeedsOnly, '\r');
    const std::string encodings[] = {
        std::string(kBankText), "\xEF\xBB\xBF" + std::string(kBankText), *cp932, lineFeedsOnly};
    for (const std::string& bytes : encodings) {
        const Statement statement = statementOf(readStatement(bytes, {}));
        EXPECT_EQ(statement.layoutName, messages::kLayoutBank);
        EXPECT_TRUE(statement.hasBalance);
        EXPECT_EQ(statement.lines, expected);
    }
}

// Bytes that are not text are refused before any record is read. The bytes after each byte-order
// mark are arbitrary.
TEST(StatementReaderTest, RefusesWhatIsNoTextInsteadOfReadingGarbage) {
    // A UTF-16 file is refused whichever byte order its mark gives.
    const std::string utf16Header = std::string("\xFF\xFE", 2) + std::string("\xE5\x65\x0D\x4E", 4);
    EXPECT_EQ(refusalOf(readStatement(utf16Header, {})), messages::kStatementUtf16);
    EXPECT_EQ(refusalOf(readStatement(std::string("\xFE\xFF\x65\xE5", 4), {})),
              messages::kStatementUtf16);
    // A NUL byte among otherwise ordinary bytes marks the data as not text.
    EXPECT_EQ(refusalOf(readStatement(std::string("\xE5\x65,\0\x58\x64", 6), {})),
              messages::kStatementNotText);
    // No bytes at all and only line ends are both refused as empty.
    EXPECT_EQ(refusalOf(readStatement("", {})), messages::kStatementEmpty);
    EXPECT_EQ(refusalOf(readStatement("\r\n\r\n", {})), messages::kStatementEmpty);
}

TEST(StatementReaderTest, LooksForTheHeaderAmongTheFirstThirtyRecords) {
    const std::string rows = "日付,摘要,出金,入金\r\n2025/01/10,ATM,1000,\r\n";
    const Statement statement = statementOf(readStatement(infoLines(29) + "\r\n" + rows, {}));
    ASSERT_EQ(statement.lines.size(), 1u);
    EXPECT_EQ(statement.lines[0].line, 32u);  // the blank line counts, though it is no record

    // With 30 preamble records the header would be record 31, past the search, so the reading
    // gives up with exactly kHeaderSearchRecords leading records, the first of them the first
    // preamble line.
    const StatementReading tooLate = readStatement(infoLines(30) + rows, {});
    ASSERT_TRUE(std::holds_alternative<UnknownLayout>(tooLate));
    const auto& records = std::get<UnknownLayout>(tooLate).leadingRecords;
    ASSERT_EQ(records.size(), kHeaderSearchRecords);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"口座番号", "普通 1234567"}));
}

TEST(StatementReaderTest, EachBuiltInLayoutReadsItsHeadersAndTheirVariants) {
    struct Case {
        std::string_view header;
        std::string_view row;
        std::string_view layout;
        bool hasBalance;
        StatementLine line;
    };
    const std::string_view bank = messages::kLayoutBank;
    const std::string_view bankSigned = messages::kLayoutBankSigned;
    const std::string_view card = messages::kLayoutCard;
    // The variants cover: - as an empty amount; era, 年月日 and eight-digit dates, each turned into
    // year/month/day with slashes; quoted grouped amounts; a row-id column; signed amounts marked
    // with -, + or ▲; and card refunds written negative.
    const Case cases[] = {
        {"日付,摘要,お支払金額,お預り金額,残高,メモ",
         "2025/01/10,ﾃﾞﾝﾜﾘﾖｳ,8580,,91420,1月分",
         bank,
         true,
         {.date = "2025/01/10",
          .description = "ﾃﾞﾝﾜﾘﾖｳ",
          .memo = "1月分",
          .paidOut = 8580,
          .balance = 91420}},
        {"取引日,お取引内容,出金金額,入金金額,差引残高,取引順番号",
         "R7.1.20,ATM,-,10000,101420,0003",
         bank,
         true,
         {.date = "2025/01/20",
          .description = "ATM",
          .paidIn = 10000,
          .balance = 101420,
          .bankRowId = "0003"}},
        // Blanks and parentheses of either width in the header, blanks around the cells.
        {" お取引日 ,摘要,お引出し金額（円）,お預入れ金額(円),残高（円）",
         "2025年1月21日, ｶｰﾄﾞ ,\"1,000\",,\"100,420\"",
         bank,
         true,
         {.date = "2025/01/21", .description = "ｶｰﾄﾞ", .paidOut = 1000, .balance = 100420}},
        {"年月日,内容,出金,入金",
         "20250122,ﾘｿｸ,,12",
         bank,
         false,
         {.date = "2025/01/22", .description = "ﾘｿｸ", .paidIn = 12}},
        // A second date column is not read; both description columns are.
        {"取引日,勘定日,取引区分,摘要,お支払金額,お預り金額,残高",
         "2025/01/31,2025/02/03,振込,ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ,,50000,150420",
         bank,
         true,
         {.date = "2025/01/31",
          .description = "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ",
          .paidIn = 50000,
          .balance = 150420}},
        {"日付,摘要,金額,残高",
         "2025/01/10,ﾃﾞﾝｷﾘﾖｳ,-12430,87570",
         bankSigned,
         true,
         {.date = "2025/01/10", .description = "ﾃﾞﾝｷﾘﾖｳ", .paidOut = 12430, .balance = 87570}},
        {"取引日,取引内容,入出金額,残高,メモ",
         "2025/01/11,振込,+5000,92570,請求分",
         bankSigned,
         true,
         {.date = "2025/01/11",
          .description = "振込",
          .memo = "請求分",
          .paidIn = 5000,
          .balance = 92570}},
        {"お取引日,摘要内容,取引金額,現在残高",
         "2025/01/12,ﾃｽｳﾘﾖｳ,▲440,92130",
         bankSigned,
         true,
         {.date = "2025/01/12", .description = "ﾃｽｳﾘﾖｳ", .paidOut = 440, .balance = 92130}},
        {"利用日,利用店名（・商品名）,利用金額,支払区分",
         "2025/01/08,ＡＯＢＡ　ＳＨＯＰ,3280,1回払い",
         card,
         false,
         {.date = "2025/01/08", .description = "ＡＯＢＡ　ＳＨＯＰ", .paidOut = 3280}},
        // A refund is money in; what is paid this month is not read.
        {"ご利用日,ご利用店名(及び商品名),ご利用金額（円）,支払方法,今回支払金額",
         "2025/01/22,ＡＯＢＡ　ＳＨＯＰ,-3280,1回払い,-3280",
         card,
         false,
         {.date = "2025/01/22", .description = "ＡＯＢＡ　ＳＨＯＰ", .paidIn = 3280}},
        {"ご利用年月日,ご利用先,利用金額,お支払区分,支払総額",
         "R7.1.25,ｶﾌｪ ﾋﾀﾞﾏﾘ,\"1,850\",1回,1850",
         card,
         false,
         {.date = "2025/01/25", .description = "ｶﾌｪ ﾋﾀﾞﾏﾘ", .paidOut = 1850}},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(c.header) + "\n" + std::string(c.row) + "\n";
        const Statement statement = statementOf(readStatement(text, {}));
        StatementLine expected = c.line;
        expected.line = 2;
        EXPECT_EQ(statement.layoutName, c.layout) << c.header;
        EXPECT_EQ(statement.hasBalance, c.hasBalance) << c.header;
        EXPECT_EQ(statement.lines, std::vector<StatementLine>{expected}) << c.header;
    }
}

// recognizeLayout keeps the header cells and gives each column one role. A second date column, a
// second paid-out column and an empty cell get none, while both description columns are read.
TEST(StatementReaderTest, RecognizingAHeaderGivesOneRoleForEachOfItsColumns) {
    const CsvRecord header{1,
                           {"取引日", "勘定日", "取引区分", "摘要", "お支払金額", "出金",
                            "お預り金額", "残高", "備考", ""}};
    const auto layout = recognizeLayout(header, {});
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->name, messages::kLayoutBank);
    EXPECT_EQ(layout->header, header.fields);
    using enum ColumnRole;
    EXPECT_EQ(layout->columns,
              (std::vector<ColumnRole>{date, none, description, description, paidOut, none, paidIn,
                                       balance, memo, none}));
    // A date, a description and money: without any of them the header is no statement's.
    for (const std::vector<std::string>& fields : {std::vector<std::string>{"摘要", "出金", "入金"},
                                                   {"日付", "出金", "入金"},
                                                   {"日付", "摘要", "残高"},
                                                   {"利用日", "摘要", "出金"}}) {
        // Each of the first three headers lacks one of the three, and 残高 alone is not money. The
        // last mixes a card's date heading with bank columns, which no single built-in layout
        // takes.
        EXPECT_EQ(recognizeLayout(CsvRecord{1, fields}, {}), std::nullopt) << fields[0];
    }
}

TEST(StatementReaderTest, AUsersLayoutIsTriedBeforeTheBuiltInOnes) {
    using enum ColumnRole;
    // Its bank heads its columns the wrong way round.
    const StatementLayout swapped{"わたしの銀行",
                                  {"日付", "摘要", "お支払金額", "お預り金額", "残高"},
                                  {date, description, paidIn, paidOut, balance}};
    // The user's layout wins even though the built-in bank layout fits this header too, and its
    // swapped roles read 1000 as money in.
    const Statement own = statementOf(readStatement(
        "日付,摘要,お支払金額,お預り金額,残高\n2025/01/10,振込,1000,,5000\n", {swapped}));
    EXPECT_EQ(own.layoutName, "わたしの銀行");
    ASSERT_EQ(own.lines.size(), 1u);
    EXPECT_EQ(own.lines[0].paidIn, 1000);

    // Compared folded; a trailing empty field is no column.
    const StatementLayout unusual{
        "信金", {"取引日時", "ご依頼人", "払出", "預入"}, {date, description, paidOut, paidIn}};
    // Header cells are compared after folding, so a full-width space and outer blanks do not stop
    // the match. The trailing empty field is not taken as a fifth column.
    const Statement folded = statementOf(readStatement(
        "　取引日時 ,ご依頼人,払出,預入,\n2025/01/10,ﾔﾏﾀﾞ,,700,\n", {swapped, unusual}));
    EXPECT_EQ(folded.layoutName, "信金");
    ASSERT_EQ(folded.lines.size(), 1u);
    EXPECT_EQ(folded.lines[0].paidIn, 700);

    // Another header is left to the built-in layouts.
    const Statement builtIn = statementOf(readStatement(
        "日付,摘要,お支払金額,お預り金額\n2025/01/10,振込,1000,\n", {swapped, unusual}));
    EXPECT_EQ(builtIn.layoutName, messages::kLayoutBank);
}

TEST(StatementReaderTest, ALayoutNamedIsTheOnlyOneTried) {
    // 銀行明細 reads 出金, 銀行明細（入出金額） reads 金額.
    const std::string text = "日付,摘要,出金,入金,金額,残高\n2025/01/10,振込,300,,-500,9500\n";
    // Unnamed, the plain bank layout reads the file and takes 出金 as money out.
    const Statement unnamed = statementOf(readStatement(text, {}));
    EXPECT_EQ(unnamed.layoutName, messages::kLayoutBank);
    ASSERT_EQ(unnamed.lines.size(), 1u);
    EXPECT_EQ(unnamed.lines[0].paidOut, 300);
    // The name is given with ASCII parentheses, where the comment above writes full-width ones,
    // and it still selects the signed layout. That layout is then the only one tried, and it reads
    // -500 from 金額 as 500 out.
    const Statement named = statementOf(readStatement(text, {}, "銀行明細(入出金額)"));
    EXPECT_EQ(named.layoutName, messages::kLayoutBankSigned);
    ASSERT_EQ(named.lines.size(), 1u);
    EXPECT_EQ(named.lines[0].paidOut, 500);

    // A named layout whose header is not among the searched records refuses the file instead of
    // falling back to another layout.
    EXPECT_EQ(refusalOf(readStatement(text, {}, messages::kLayoutCard)),
              messages::namedLayoutHeaderMissing(messages::kLayoutCard, kHeaderSearchRecords));
    // A name that no layout has is refused outright.
    EXPECT_EQ(refusalOf(readStatement(text, {}, "ゆうちょ")),
              "取り込みの形式「ゆうちょ」はありません。");
    // A user's layout of that name is the one meant, though a built-in one would read the file.
    const StatementLayout other{
        "ゆうちょ",
        {"年月日", "お取引内容", "金額"},
        {ColumnRole::date, ColumnRole::description, ColumnRole::signedAmount}};
    EXPECT_EQ(refusalOf(readStatement(text, {other}, "ゆうちょ")),
              messages::namedLayoutHeaderMissing("ゆうちょ", kHeaderSearchRecords));
}

TEST(StatementReaderTest, ARowThatDoesNotReadRefusesTheFileNamingItsLine) {
    struct Case {
        std::string_view rows;
        std::string expected;
    };
    const Case cases[] = {
        {"2025/13/01,ATM,1000,,9000", "4行目: 日付「2025/13/01」が読めません。"},
        {",ATM,1000,,9000", messages::cellMissing(4, "日付")},
        {"2025/01/06,ATM,1O00,,9000", messages::cellUnreadable(4, "お支払金額", "1O00")},
        {"2025/01/06,ATM,1000,500,9500", messages::bothDirections(4)},
        {"2025/01/06,ATM,,,10000", messages::noMoney(4)},
        {"2025/01/06,ATM,0,0,10000", messages::noMoney(4)},
        {"2025/01/06,ATM,1000,,", messages::cellMissing(4, "残高")},
        {"2025/01/06,ATM,1000,,-", messages::cellMissing(4, "残高")},
        {"2025/01/06,ATM,1000,,abc", messages::cellUnreadable(4, "残高", "abc")},
        {"2025/01/06,ATM,1000", messages::tooFewCells(4, 5, 3)},
        {"2025/01/06,\"ATM,1000,,9000", messages::unclosedQuote(4)},
        // A quoted line end: the next record starts two lines on.
        {"2025/01/06,\"ATM\nｺﾝﾋﾞﾆ\",1000,,9000\n2025/01/07,ATM,x,,9000",
         messages::cellUnreadable(6, "お支払金額", "x")},
    };
    for (const Case& c : cases) {
        const std::string text =
            "照会期間,2025/01/01～2025/01/31\n日付,摘要,お支払金額,お預り金額,残高\n"
            "2025/01/05,ATM,,10000,10000\n" +
            std::string(c.rows) + "\n";
        EXPECT_EQ(refusalOf(readStatement(text, {})), c.expected) << c.rows;
    }
}

TEST(StatementReaderTest, SkipsBlankRowsAndSummaryLines) {
    const std::string text =
        "日付,摘要,お支払金額,お預り金額,残高\n"
        "2025/01/01,前月繰越,,,100000\n"
        "2025/01/05,ATM,-,10000,110000\n"
        ",,,,\n"
        " , ,\u3000, ,\n"
        ",小計,1000,10000,\n"
        "2025/01/06,ﾃﾞﾝﾜﾘﾖｳ,1000,,109000\n"
        ",合計,1000,10000,109000\n"
        ",次月繰越,,,109000\n"
        ",,,,109000\n"
        ",合計\n";
    const Statement statement = statementOf(readStatement(text, {}));
    EXPECT_EQ(statement.lines, (std::vector<StatementLine>{
                                   {.line = 3,
                                    .date = "2025/01/05",
                                    .description = "ATM",
                                    .paidIn = 10000,
                                    .balance = 110000},
                                   {.line = 7,
                                    .date = "2025/01/06",
                                    .description = "ﾃﾞﾝﾜﾘﾖｳ",
                                    .paidOut = 1000,
                                    .balance = 109000},
                               }));
}

TEST(StatementReaderTest, AHeaderNoLayoutKnowsLeavesTheRecordsToBeMapped) {
    // This header fits no built-in layout, so every record read comes back for the user to map,
    // here both of them with their line numbers.
    const StatementReading reading =
        readStatement("取引日時,ご依頼人,払出,預入\n2025/01/05 10:00,ﾔﾏﾀﾞ,1000,\n", {});
    ASSERT_TRUE(std::holds_alternative<UnknownLayout>(reading));
    const auto& records = std::get<UnknownLayout>(reading).leadingRecords;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields,
              (std::vector<std::string>{"取引日時", "ご依頼人", "払出", "預入"}));
    EXPECT_EQ(records[1].line, 2u);
}

// The README's samples, as a bank and a card company give them.
TEST(StatementReaderTest, TheSampleStatementsRead) {
    const std::string bankBytes = fileText(TALLYLEAF_SAMPLES_DIR "/bank-statement.csv");
    EXPECT_NE(csvTextOf(bankBytes), bankBytes) << "the bank's sample is code page 932";
    const Statement bank = statementOf(readStatement(bankBytes, {}));
    EXPECT_EQ(bank.layoutName, messages::kLayoutBank);
    ASSERT_EQ(bank.lines.size(), 13u);
    EXPECT_EQ(bank.lines[0], (StatementLine{.line = 6,
                                            .date = "2025/01/06",
                                            .description = "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ",
                                            .memo = "12月分請求",
                                            .paidIn = 330000,
                                            .balance = 1530000}));
    // Each 残高 must follow from the one before; the first line has nothing before it to check
    // against.
    for (std::size_t k = 1; k < bank.lines.size(); ++k) {
        const StatementLine& line = bank.lines[k];
        EXPECT_EQ(*line.balance, *bank.lines[k - 1].balance - line.paidOut + line.paidIn)
            << line.line;
    }

    const std::string cardBytes = fileText(TALLYLEAF_SAMPLES_DIR "/card-statement.csv");
    // The card sample is UTF-8 behind a byte order mark.
    EXPECT_TRUE(cardBytes.starts_with("\xEF\xBB\xBF"));
    const Statement card = statementOf(readStatement(cardBytes, {}));
    EXPECT_EQ(card.layoutName, messages::kLayoutCard);
    ASSERT_EQ(card.lines.size(), 8u);
    std::int64_t total = 0;
    std::size_t refunds = 0;
    for (const StatementLine& line : card.lines) {
        // Net of its one refund, the card's lines total 36130 yen.
        total += line.paidOut - line.paidIn;
        refunds += line.paidIn > 0 ? 1 : 0;
    }
    EXPECT_EQ(refunds, 1u);
    EXPECT_EQ(total, 36130);
}

}  // namespace statement_reader_test
}  // namespace tallyleaf::bankimport
