// tallyleaf-report's workbooks made by a real LibreOffice from the built templates, read back:
// pl --xls, tb --xls, ledger --xls and the workbook command, and every output as a PDF.
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/ledger_file.h"
#include "tests/cli/process_runner.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"
#include "tests/support/cups_pdf_queue.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

const std::string kTemplates = TALLYLEAF_TEMPLATES_DIR;

TEST(ReportWorkbooksOffice, StatementLedgerAndWorkbookReadBack) {
    testing::ScratchDirectory scratch;
    const std::string ledger = scratch.file("book.tlyb");
    LedgerDocument document = testing::LedgerBuilder()
                                  .company("株式会社テスト商会")
                                  .account("100", "現金", "資産", "100,000", "流動資産")
                                  .account("110", "売掛金", "資産", "0", "流動資産")
                                  .account("120", "前払/未収", "資産", "0", "流動資産")
                                  .account("400", "売上高", "収益", "0", "売上高")
                                  .account("500", "仕入", "費用", "0", "売上原価")
                                  .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
                                  .entry("2004/04/20", "仕入", "現金", "30,000", "商品購入")
                                  .entry("2004/05/10", "現金", "売掛金", "10,000", "代金回収")
                                  .build();
    ASSERT_EQ(saveLedgerFile(document, ledger).status, SaveStatus::saved);
    const std::string pl = scratch.file("損益計算書.xls");
    const std::string cash = scratch.file("現金.xls");
    const std::string workbook = scratch.file("総勘定元帳.xls");
    const std::string trial = scratch.file("合計残高試算表.xls");
    const std::vector<std::vector<std::string>> runs{
        {"pl", ledger, "--xls", pl},
        {"tb", ledger, "--to-date", "2004/4/30", "--xls", trial},
        {"ledger", ledger, "現金", "--carry-forward", "--xls", cash},
        {"workbook", ledger, workbook, "--carry-forward"},
    };
    for (std::vector<std::string> arguments : runs) {
        arguments.insert(arguments.begin(), TALLYLEAF_REPORT_BINARY);
        arguments.insert(arguments.end(), {"--templates", kTemplates});
        const testing::ProcessResult result = testing::runProcess(arguments);
        ASSERT_EQ(result.exitCode, 0) << arguments[1] << ": " << result.err;
        EXPECT_EQ(result.out, "") << arguments[1];
    }

    auto office = testing::startOffice();
    office->openTemplate(pl);
    EXPECT_EQ(office->readValue(1, 4, 1), CellValue{std::string("株式会社テスト商会")});
    // Row 7 is 売上高's line: the amount and the total as numbers.
    EXPECT_EQ(office->readValue(1, 7, 2), CellValue{std::string("売上高")});
    EXPECT_EQ(office->readValue(1, 7, 3), CellValue{50000.0});
    EXPECT_EQ(office->readValue(1, 7, 4), CellValue{50000.0});

    office->openTemplate(trial);
    EXPECT_EQ(office->readValue(1, 1, 1), CellValue{std::string("合計残高試算表")});
    EXPECT_EQ(office->readValue(1, 4, 1), CellValue{std::string("株式会社テスト商会")});
    // Row 7 is 現金's line to the end of April: the opening balance and the sale on the debit
    // side, the purchase on the credit side.
    const CellBlock cashLine = office->readValues(1, CellRange::rows(7, 7, 2, 6));
    const std::vector<CellValue> cashFigures{std::string("現金"), 150000.0, 30000.0, 120000.0,
                                             std::string("")};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(cashLine.at(0, column), cashFigures[static_cast<std::size_t>(column)])
            << column + 2;
    }

    office->openTemplate(cash);
    EXPECT_EQ(office->readValue(2, 4, 5), CellValue{std::string("現金")});
    const CellBlock sale = office->readValues(2, CellRange::rows(7, 7, 1, 7));
    const std::vector<CellValue> expected{
        4.0,     5.0, std::string("売上高"), std::string("店頭売上"), 50000.0, std::string(""),
        150000.0};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(sale.at(0, column), expected[static_cast<std::size_t>(column)]) << column + 1;
    }

    office->openTemplate(workbook);
    // The slash, which no sheet name may hold, becomes its full-width form.
    const std::vector<std::string> sheets{"目次", "現金", "売掛金", "前払／未収", "売上高", "仕入"};
    ASSERT_EQ(office->sheetCount(), static_cast<int>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(office->sheetName(static_cast<int>(i) + 1), sheets[i]);
    }
    EXPECT_EQ(office->readValue(1, 1, 1), CellValue{std::string("株式会社テスト商会")});
    EXPECT_EQ(office->readValue(1, 7, 1), CellValue{std::string("売上高")});
    EXPECT_EQ(office->readValue(2, 7, 5), CellValue{50000.0});
    office->quit();
}

// The PDF's text without its spaces: names in distributed cells come out spread apart.
std::string pdfText(const std::string& pdf) {
    return testing::CupsPdfQueue::textOf(QString::fromStdString(pdf))
        .remove(QRegularExpression(QStringLiteral("\\s")))
        .toStdString();
}

int pdfPages(const std::string& pdf) {
    return testing::CupsPdfQueue::pageCountOf(QString::fromStdString(pdf));
}

TEST(ReportWorkbooksOffice, EveryOutputAsPdfReadsBack) {
    testing::ScratchDirectory scratch;
    const std::string ledger = scratch.file("book.tlyb");
    testing::LedgerBuilder book;
    book.company("株式会社ＰＤＦ商会")
        .account("100", "現金", "資産", "100,000", "流動資産")
        .account("110", "売掛金", "資産", "0", "流動資産")
        .account("200", "買掛金", "負債", "0", "流動負債")
        .account("300", "資本金", "資本", "100,000", "資本金")
        .account("400", "売上高", "収益", "0", "売上高")
        .account("500", "仕入", "費用", "0", "売上原価")
        .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
        .entry("2004/04/20", "仕入", "買掛金", "30,000", "商品購入");
    // Enough rows for the journal to run onto a second page, whose title rows repeat.
    for (int day = 1; day <= 60; ++day) {
        book.entry("2004/05/" + std::to_string(1 + day % 28), "売掛金", "売上高", "1,000",
                   "掛売上" + std::to_string(day));
    }
    LedgerDocument document = book.build();
    ASSERT_EQ(saveLedgerFile(document, ledger).status, SaveStatus::saved);

    const std::string journal = scratch.file("仕訳帳.pdf");
    const std::string pl = scratch.file("損益計算書.pdf");
    const std::string bs = scratch.file("貸借対照表.pdf");
    const std::string cash = scratch.file("現金.pdf");
    const std::string trial = scratch.file("合計残高試算表.pdf");
    const std::string workbook = scratch.file("総勘定元帳.PDF");  // chosen by the name's ending
    const std::string tax = scratch.file("消費税集計表.pdf");
    const std::vector<std::vector<std::string>> runs{
        {"journal", ledger, "--pdf", journal}, {"pl", ledger, "--pdf", pl},
        {"bs", ledger, "--pdf", bs},           {"ledger", ledger, "現金", "--pdf", cash},
        {"tb", ledger, "--pdf", trial},        {"workbook", ledger, workbook},
        {"tax", ledger, "--pdf", tax},
    };
    for (std::vector<std::string> arguments : runs) {
        arguments.insert(arguments.begin(), TALLYLEAF_REPORT_BINARY);
        arguments.insert(arguments.end(), {"--templates", kTemplates});
        const testing::ProcessResult result = testing::runProcess(arguments);
        ASSERT_EQ(result.exitCode, 0) << arguments[1] << ": " << result.err;
        EXPECT_EQ(result.out, "") << arguments[1];
    }

    struct Expected {
        std::string pdf;
        int pages;
        std::vector<std::string> texts;
    };
    const std::vector<Expected> expected{
        {journal, 2, {"仕訳帳", "株式会社ＰＤＦ商会", "店頭売上", "50,000", "掛売上60"}},
        {pl, 1, {"損益計算書", "株式会社ＰＤＦ商会", "売上高", "110,000", "仕入", "30,000"}},
        {bs, 1, {"貸借対照表", "株式会社ＰＤＦ商会", "現金", "150,000", "買掛金", "30,000"}},
        {cash, 1, {"総勘定元帳", "株式会社ＰＤＦ商会", "現金", "店頭売上", "150,000"}},
        // The grand totals: 現金, 売掛金 and 仕入 against 買掛金, 資本金 and 売上高.
        {trial, 1, {"合計残高試算表", "株式会社ＰＤＦ商会", "現金", "150,000", "240,000"}},
        // Every account's pages (売掛金's and 売上高's run onto a second) and no index sheet.
        {workbook, 8, {"株式会社ＰＤＦ商会", "現金", "売掛金", "60,000", "買掛金", "資本金"}},
        // No row has a 税区分: the lines and the return stand, all 0, on one page.
        {tax, 1, {"消費税集計表", "株式会社ＰＤＦ商会", "不課税", "納付税額", "対象外"}},
    };
    for (const Expected& output : expected) {
        EXPECT_EQ(pdfPages(output.pdf), output.pages) << output.pdf;
        const std::string text = pdfText(output.pdf);
        for (const std::string& wanted : output.texts) {
            EXPECT_NE(text.find(wanted), std::string::npos) << output.pdf << " lacks " << wanted;
        }
    }
    // The journal's title rows repeat on its second page, as on paper.
    const std::string journalText = pdfText(journal);
    EXPECT_NE(journalText.find("株式会社ＰＤＦ商会", journalText.find("株式会社ＰＤＦ商会") + 1),
              std::string::npos);
    EXPECT_EQ(pdfText(workbook).find("目次"), std::string::npos);
}

}  // namespace
}  // namespace tallyleaf
