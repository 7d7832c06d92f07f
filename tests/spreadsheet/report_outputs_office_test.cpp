// The statements, a ledger sheet and the ledger workbook with a real LibreOffice: filled on the
// built templates, saved as .xls and read back cell by cell from the saved file; and
// whole-ledger printing to the private PDF queue.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "reports/consumption_tax_sheet.h"
#include "reports/ledger_sheet.h"
#include "reports/ledger_workbook.h"
#include "reports/report_catalogue.h"
#include "reports/statement_sheets.h"
#include "reports/trial_balance_sheet.h"
#include "reports/whole_ledger_printing.h"
#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/sheet_cells.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"
#include "tests/spreadsheet/libreoffice/xls_hyperlinks.h"
#include "tests/support/cups_pdf_queue.h"
#include "tests/support/ledger_builder.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;
using testing::ScratchDirectory;

const std::string kTemplates = TALLYLEAF_TEMPLATES_DIR;
const std::string kCompany = "株式会社テスト商会";

const CellBorderLine hair{true, {BorderStyle::continuous, BorderWeight::hairline}};

// Wraps a string as a CellValue so that expected rows can mix text with numbers, which are written
// as doubles such as 1234567.0.
CellValue text(const std::string& value) { return value; }
// The value an empty cell is expected to read back as in every table below.
const CellValue kEmpty = text("");

// The double style wins whatever the weight is. Otherwise only BorderWeight::thin prints "thin",
// and any other weight is reported as "hairline".
std::string describe(const CellBorderLine& line) {
    if (!line.present) return "none";
    if (line.line.style == BorderStyle::doubleLine) return "double";
    return line.line.weight == BorderWeight::thin ? "thin" : "hairline";
}

// The four edges of a cell, top, bottom, left, right, e.g. "hairline double hairline hairline".
std::string edgesOf(LibreOfficeApplication& office, int sheet, int row, int column) {
    // One cellFormat call per cell gives all four edges. Each edge goes through describe, so a
    // missing border reads "none".
    const CellFormat format = office.cellFormat(sheet, row, column);
    return describe(format.top) + " " + describe(format.bottom) + " " + describe(format.left) +
           " " + describe(format.right);
}
// A cell with a hairline on every edge, the usual box around a table cell.
const std::string kBoxed = "hairline hairline hairline hairline";

// Reads the block starting at firstRow and column 1 in one call, then compares it cell by cell. A
// failure names the sheet row and the 1-based column.
void expectRows(LibreOfficeApplication& office, int sheet, int firstRow,
                const std::vector<std::vector<CellValue>>& rows) {
    // The width comes from the first expected row, so rows must not be empty and every row must be
    // at least that wide.
    const int columns = static_cast<int>(rows.front().size());
    // For example, firstRow 6 with six expected rows reads rows 6 to 11, columns 1 to the width.
    const CellBlock read = office.readValues(
        sheet, CellRange::rows(firstRow, firstRow + static_cast<int>(rows.size()) - 1, 1, columns));
    // Loops over the rows actually read. If the office returns fewer rows than expected, the rows
    // it did not return go unchecked.
    for (int row = 0; row < read.rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            EXPECT_EQ(read.at(row, column),
                      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                << "row " << firstRow + row << " column " << column + 1;
        }
    }
}

// The statement's lines as text, amounts included. The tests expect "1,234,567" and "-500" to come
// back as numbers, while "12.5" stays text.
IncomeStatement incomeStatement() {
    return {"自2004/04/01至2005/03/31（単位：円）",
            {
                {"売上高", "", "", ""},
                {"", "売上", "1,234,567", ""},
                {"", "雑収入", "-500", "1,234,067"},
                {"", "", "", ""},
                {"当期純利益", "", "", "12.5"},
            }};
}

// Six columns per line. The section headings sit in column 0, and the test reads them back in a
// merged cell.
BalanceSheet balanceSheet() {
    return {"2005/03/31現在",
            {
                {"資産の部", "", "", "", "", ""},
                {"", "流動資産", "", "現金", "100,000", ""},
                {"", "", "流動資産合計", "", "", "100,000"},
                {"", "", "", "", "", ""},
                {"負債の部", "", "", "", "", ""},
            }};
}

// 現金 over two months: totals lines on rows 10 and 14 (see the fast ledger sheet tests).
LedgerSheetContent cashLedger() {
    // The opening balance is 100,000. +50,000 on 4/5 and −30,000 on 4/20 give 120,000 carried into
    // May, and +10,000 on 5/10 gives 130,000.
    const LedgerDocument document = LedgerBuilder()
                                        .company(kCompany, "3月期末", "2004年度")
                                        .account("100", "現金", "資産", "100,000")
                                        .account("400", "売上高", "収益")
                                        .account("500", "仕入", "費用")
                                        .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
                                        .entry("2004/04/20", "仕入", "現金", "30,000", "商品購入")
                                        .entry("2004/05/10", "現金", "売掛金", "10,000", "代金回収")
                                        .build();
    // std::get throws std::bad_variant_access if the builder returned the other alternative, so a
    // failed build stops the test instead of filling the sheet.
    auto lines = buildAccountLedger(document, "現金", ReportPeriod{}, true);
    return ledgerSheetContent(document, "現金", std::get<std::vector<LedgerLine>>(lines));
}

// Names that a sheet cannot have as they are, or that a link must quote.
const std::string kLongPrefix =
    "長期借入金長期借入金長期借入金長期借入金長期借入金長期借入金長期借入金";
// An account name, and the sheet name the workbook is expected to give it.
struct AwkwardAccount {
    std::string account;
    std::string sheet;
};
// The entries are in the order they are added, so entry i goes to sheet 2 + i and index row 4 + i.
// The long names are 35 three-byte characters: one keeps 31 characters (93 bytes), and the other,
// equal once cut, keeps 27 plus " (2)" to stay within 31.
const std::vector<AwkwardAccount> kAwkward{
    {"仮払金/立替", "仮払金／立替"},
    {"売掛金[A]", "売掛金［A］"},
    {kLongPrefix + "（銀行甲）", kLongPrefix.substr(0, 31 * 3)},
    {kLongPrefix + "（銀行乙）", kLongPrefix.substr(0, 27 * 3) + " (2)"},
    {"My Cash", "My Cash"},
    {"A.B", "A.B"},
    {"Ａ預金", "Ａ預金"},
    {"1月分", "1月分"},
    {"O'Brien", "O'Brien"},
    {"目次", "目次 (2)"},
    {"Δ勘定", "Δ勘定"},
    {"δ勘定", "δ勘定 (2)"},  // the office tells sheet names apart without regard to case
};

std::vector<LedgerSheetContent> awkwardAccounts() {
    LedgerBuilder builder;
    builder.company(kCompany);
    // Codes run 100, 110, 120 and so on. The opening balance is the same number as the code, so
    // the workbook test can work out both from the index.
    int code = 100;
    for (const AwkwardAccount& account : kAwkward) {
        builder.account(std::to_string(code), account.account, "資産", std::to_string(code));
        code += 10;
    }
    // The only entry. It gives the 仮払金/立替 sheet a line whose description the workbook test looks
    // for on sheet 2.
    builder.entry("2004/04/01", "仮払金/立替", "My Cash", "1,000", "立替払い");
    // The default ReportPeriod and true are passed the same way as in cashLedger. std::get throws
    // if planning returned the other alternative.
    auto plan = planLedgerWorkbook(builder.build(), ReportPeriod{}, true);
    return std::get<std::vector<LedgerSheetContent>>(plan);
}

// Wraps a sheet name in apostrophes and doubles any apostrophe inside, e.g. O'Brien becomes
// 'O''Brien'.
std::string quoted(const std::string& sheet) {
    std::string result = "'";
    for (const char c : sheet) result += c == '\'' ? std::string("''") : std::string(1, c);
    return result + "'";
}

// The sheet that Excel finds for a link location "<sheet>!A1": a quoted name, or a name that
// needs no quotes (no space, dot, apostrophe or other ASCII sign, no digit first).
std::optional<std::string> excelLinkedSheet(const std::string& location) {
    const std::string cell = "!A1";
    // Requiring more than "!A1" keeps the sheet part non-empty, so front() and back() below are
    // always valid.
    if (location.size() <= cell.size() || !location.ends_with(cell)) return std::nullopt;
    const std::string sheet = location.substr(0, location.size() - cell.size());
    // A quoted name: each doubled apostrophe stands for one. A lone apostrophe inside, as in
    // 'a'b', makes the location invalid.
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string name;
        for (std::size_t at = 1; at + 1 < sheet.size(); ++at) {
            // The ++at steps onto the second apostrophe of a pair, so that apostrophe is the one
            // appended and the scan goes on after it.
            if (sheet[at] == '\'' && sheet[++at] != '\'') return std::nullopt;
            name += sheet[at];
        }
        return name;
    }
    // Any byte of 0x80 or above counts as plain, so names such as Ａ預金 need no quotes. Among ASCII
    // bytes only letters, digits and underscore do.
    const auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || std::isalnum(byte) || c == '_';
    };
    // "1月分" fails on its first digit, and "My Cash" and "A.B" fail on the space and the dot.
    // Unquoted, these find no sheet.
    if (std::isdigit(static_cast<unsigned char>(sheet.front())) ||
        !std::all_of(sheet.begin(), sheet.end(), plain)) {
        return std::nullopt;
    }
    return sheet;
}

// Fills a template with `fill`, saves it and opens the saved file in the same office: what is
// read back comes from the .xls alone.
class ReportOutputsOffice : public ::testing::Test {
protected:
    // Replaces any office a test already started. The reference it returns lives as long as
    // office_ does.
    template <typename Fill>
    LibreOfficeApplication& roundTrip(const std::string& templateName, Fill fill) {
        office_ = testing::startOffice();
        office_->openTemplate(kTemplates + "/" + templateName);
        // Runs between openTemplate and saveAs, so everything fill writes goes into the saved
        // file.
        fill(*office_);
        const std::string saved = folder_.file("saved.xls");
        office_->saveAs(saved);
        // Reopening the saved file means later reads show what the .xls kept, not the fill's
        // in-memory state.
        office_->openTemplate(saved);
        return *office_;
    }

    // Declared before office_, so the office is destroyed first and can still reach its files in
    // the folder before the folder goes away.
    ScratchDirectory folder_;
    std::unique_ptr<LibreOfficeApplication> office_;
};

TEST_F(ReportOutputsOffice, IncomeStatement) {
    LibreOfficeApplication& office = roundTrip("plfile.xls", [](SpreadsheetApplication& sheet) {
        // Sheet 1 is the first sheet. The company goes to row 4, column 1 and the period to row 4,
        // column 3.
        fillIncomeStatementSheet(sheet, incomeStatement(), kCompany);
    });
    EXPECT_EQ(office.readValue(1, 4, 1), text(kCompany));
    EXPECT_TRUE(office.cellFormat(1, 4, 1).shrinkToFit);
    EXPECT_EQ(office.readValue(1, 4, 3), text("自2004/04/01至2005/03/31（単位：円）"));
    // Six rows for a five-line statement: the last one checks that nothing is written below the
    // table.
    expectRows(office, 1, 6,
               {{text("売上高"), kEmpty, kEmpty, kEmpty},
                {kEmpty, text("売上"), 1234567.0, kEmpty},
                {kEmpty, text("雑収入"), -500.0, 1234067.0},
                {kEmpty, kEmpty, kEmpty, kEmpty},
                {text("当期純利益"), kEmpty, kEmpty, text("12.5")},
                {kEmpty, kEmpty, kEmpty, kEmpty}});
    EXPECT_EQ(office.cellFormat(1, 7, 3).numberFormat, kAmountNumberFormat);
    EXPECT_EQ(office.cellFormat(1, 8, 4).numberFormat, kAmountNumberFormat);
    // Column 2 holds labels, so it keeps the default format while the amount columns get
    // kAmountNumberFormat.
    EXPECT_EQ(office.cellFormat(1, 7, 2).numberFormat, "General");
    for (int row = 6; row <= 10; ++row) {
        for (int column = 1; column <= 4; ++column) {
            EXPECT_EQ(edgesOf(office, 1, row, column), kBoxed) << row << "/" << column;
        }
    }
    // Column 5 on the first line and row 11 below the last line carry no borders, so the box ends
    // at the table.
    EXPECT_EQ(edgesOf(office, 1, 6, 5), "none none none none");
    EXPECT_EQ(edgesOf(office, 1, 11, 1), "none none none none");
}

TEST_F(ReportOutputsOffice, BalanceSheet) {
    LibreOfficeApplication& office = roundTrip("bsfile.xls", [](SpreadsheetApplication& sheet) {
        fillBalanceSheetSheet(sheet, balanceSheet(), kCompany);
    });
    EXPECT_EQ(office.readValue(1, 4, 1), text(kCompany));
    EXPECT_TRUE(office.cellFormat(1, 4, 1).shrinkToFit);
    EXPECT_EQ(office.readValue(1, 4, 4), text("2005/03/31現在"));
    // The content's columns 1 to 5 appear in sheet columns 1 to 5. A column-0 heading shows in
    // column 1.
    expectRows(office, 1, 6,
               {{text("資産の部"), kEmpty, kEmpty, kEmpty, kEmpty},
                {text("流動資産"), kEmpty, text("現金"), 100000.0, kEmpty},
                {kEmpty, text("流動資産合計"), kEmpty, kEmpty, 100000.0},
                {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
                {text("負債の部"), kEmpty, kEmpty, kEmpty, kEmpty}});
    EXPECT_EQ(office.cellFormat(1, 7, 4).numberFormat, kAmountNumberFormat);
    EXPECT_EQ(office.cellFormat(1, 8, 5).numberFormat, kAmountNumberFormat);

    // Rows 6 and 10 are the two 〜の部 lines. Their cells are merged from column 1 through column 5,
    // but not into column 6.
    for (const int row : {6, 10}) {
        const CellFormat section = office.cellFormat(1, row, 1);
        EXPECT_TRUE(section.merged) << row;
        EXPECT_TRUE(section.horizontallyCentered) << row;
        EXPECT_TRUE(office.cellFormat(1, row, 5).merged) << row;
        EXPECT_FALSE(office.cellFormat(1, row, 6).merged) << row;
        // The merged cell is boxed as one.
        EXPECT_EQ(section.top, hair) << row;
        EXPECT_EQ(section.bottom, hair) << row;
        EXPECT_EQ(section.left, hair) << row;
        EXPECT_EQ(office.cellFormat(1, row, 5).right, hair) << row;
    }
    // An account line is not merged, even though its column 1 is empty in the content.
    EXPECT_FALSE(office.cellFormat(1, 7, 1).merged);
    for (int column = 1; column <= 5; ++column) {
        EXPECT_EQ(edgesOf(office, 1, 9, column), kBoxed) << "blank line, column " << column;
        EXPECT_EQ(edgesOf(office, 1, 7, column), kBoxed) << "account line, column " << column;
    }
    EXPECT_EQ(edgesOf(office, 1, 7, 6), "none none none none");
}

// Opening balances that do not balance (現金 has no capital against it), so that the sheet
// carries the lines that say so under the table.
TrialBalance unbalancedTrialBalance() {
    // No company is set and there is one entry. 現金 ends at 100,000 + 50,000 = 150,000 debit
    // against 50,000 credit for 売上高, so the totals differ.
    const LedgerDocument document = LedgerBuilder()
                                        .account("100", "現金", "資産", "100,000")
                                        .account("400", "売上高", "収益")
                                        .entry("2004/04/05", "現金", "売上高", "50,000", "店頭売上")
                                        .build();
    // std::get throws if computeTrialBalance returned the other alternative.
    return std::get<TrialBalance>(computeTrialBalance(document, ReportPeriod{}));
}

TEST_F(ReportOutputsOffice, TrialBalance) {
    LibreOfficeApplication& office = roundTrip("shisanhyo.xls", [](SpreadsheetApplication& sheet) {
        fillTrialBalanceSheet(sheet, unbalancedTrialBalance(), kCompany);
    });
    EXPECT_EQ(office.readValue(1, 1, 1), text("合計残高試算表"));
    EXPECT_EQ(office.readValue(1, 4, 1), text(kCompany));
    // With the default ReportPeriod the period shown is from the first to the last entry date,
    // both 2004/04/05 here.
    EXPECT_EQ(office.readValue(1, 4, 3), text("自2004/04/05至2004/04/05（単位：円）"));
    expectRows(office, 1, 5,
               {{text("区分"), text("科目"), text("借方合計"), text("貸方合計"), text("借方残高"),
                 text("貸方残高")},
                {text("資産"), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
                {kEmpty, text("現金"), 150000.0, kEmpty, 150000.0, kEmpty},
                {kEmpty, text("資産合計"), 150000.0, kEmpty, 150000.0, kEmpty}});
    // The five classes, each a heading and a total line, 売上高, then the grand total on row 18.
    expectRows(office, 1, 17,
               {{kEmpty, text("費用合計"), kEmpty, kEmpty, kEmpty, kEmpty},
                {text("合計"), kEmpty, 150000.0, 50000.0, 150000.0, 50000.0},
                {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
                {text("借方合計と貸方合計が一致しません。帳簿が貸借一致していません。"), kEmpty,
                 kEmpty, kEmpty, kEmpty, kEmpty}});
    EXPECT_EQ(office.cellFormat(1, 7, 3).numberFormat, kAmountNumberFormat);
    EXPECT_EQ(edgesOf(office, 1, 7, 2), kBoxed);
    // Row 8 is 資産合計. A total line gets a thin top edge above the hairline box.
    EXPECT_EQ(edgesOf(office, 1, 8, 2), "thin hairline hairline hairline");
    // Row 18 is the grand total. Its top edge is double.
    EXPECT_EQ(edgesOf(office, 1, 18, 6), "double hairline hairline hairline");
    // The mismatch message on row 20 stands outside the table, with no borders.
    EXPECT_EQ(edgesOf(office, 1, 20, 1), "none none none none");
}

ConsumptionTaxReport consumptionTax() {
    const LedgerDocument document = testing::consumptionTaxLedger();
    // Both std::get calls throw if the catalogue's compute returned another alternative, so a
    // failed computation fails the test.
    auto result = reportEntry(ReportKind::consumptionTax).compute(document, {});
    return std::get<ConsumptionTaxReport>(std::get<ComputedReport>(std::move(result)));
}

// On A4, one page: the 税区分 lines under the template's heading, the return's heading one row
// below them and its figures, numbers in "#,##0" and the ratio a percentage.
TEST_F(ReportOutputsOffice, ConsumptionTax) {
    LibreOfficeApplication& office = roundTrip("taxfile.xls", [](SpreadsheetApplication& sheet) {
        fillConsumptionTaxSheet(sheet, consumptionTax(), kCompany);
    });
    EXPECT_EQ(office.readValue(1, 1, 1), text("消費税集計表"));
    EXPECT_EQ(office.readValue(1, 4, 1), text(kCompany));
    EXPECT_EQ(office.readValue(1, 4, 3), text("自2025/04/01至2025/06/30（単位：円）"));
    // The 税区分 table starts at row 5 with its heading. Rows 6 and 7 are the first two codes.
    expectRows(
        office, 1, 5,
        {{text("税区分"), text("件数"), text("税込金額"), text("税抜金額"), text("消費税額")},
         {text("課税売上10%"), 2.0, 331100.0, 301000.0, 30100.0},
         {text("課税売上8%（軽減）"), 1.0, 54000.0, 50000.0, 4000.0}});
    // Row 15 is the last code, row 16 is left blank, and the return's heading is on row 17.
    expectRows(office, 1, 15,
               {{text("不課税"), 1.0, 100000.0, 100000.0, 0.0},
                {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
                {text("項目"), text("本則課税"), text("簡易課税"), text("小規模特例"), kEmpty},
                {text("課税標準額"), 351000.0, 351000.0, 351000.0, kEmpty}});
    expectRows(office, 1, 23,
               {{text("納付税額"), 30300.0, 16900.0, 6700.0},
                {text("課税売上割合"), 0.9999, kEmpty, kEmpty},
                {text("適用"), kEmpty, kEmpty, text("2割特例")},
                {kEmpty, kEmpty, kEmpty, kEmpty}});
    EXPECT_EQ(office.cellFormat(1, 6, 2).numberFormat, kAmountNumberFormat);
    EXPECT_EQ(office.cellFormat(1, 18, 4).numberFormat, kAmountNumberFormat);
    // The ratio is stored as the fraction 0.9999 and shown as a percentage, printed below as
    // 99.99%.
    EXPECT_EQ(office.cellFormat(1, 24, 2).numberFormat, "0.00%");
    EXPECT_EQ(edgesOf(office, 1, 6, 1), kBoxed);
    EXPECT_EQ(edgesOf(office, 1, 17, 2), "thin thin thin thin");
    EXPECT_EQ(edgesOf(office, 1, 23, 2), "double hairline hairline hairline");
    EXPECT_EQ(edgesOf(office, 1, 25, 4), kBoxed);
    const PrintLayout layout = office.printLayout(1);
    // In hundredths of a millimetre, A4 is 21000 by 29700. The tolerance of 10 allows for the
    // round trip.
    EXPECT_NEAR(layout.paperWidth, 21000, 10);  // as the .xls round trip rounds it
    EXPECT_NEAR(layout.paperHeight, 29700, 10);
    EXPECT_FALSE(layout.landscape);
}

// Excelで印刷 on the private PDF queue: one page that holds every line, nothing cut off.
TEST(ConsumptionTaxPrintingOffice, PrintsOnePageWithTheCodesAndTheReturn) {
    // Skips rather than fails when the environment names no PDF queue.
    const auto queue = testing::CupsPdfQueue::fromEnvironment();
    if (!queue) GTEST_SKIP() << testing::CupsPdfQueue::kNotConfigured;
    // The PDFs already in the queue's folder. waitForNewPdf looks for one that is not in this
    // list.
    const QStringList before = queue->pdfs();
    const auto office = testing::startOffice();
    office->openTemplate(kTemplates + "/taxfile.xls");
    fillConsumptionTaxSheet(*office, consumptionTax(), kCompany);
    // Prints the filled, unsaved sheet straight to the queue's printer, with no round trip.
    office->print(kConsumptionTaxSheet, queue->printer().toStdString());
    office->quit();

    const std::optional<QString> pdf = queue->waitForNewPdf(before);
    ASSERT_TRUE(pdf) << "no PDF reached the queue's folder";
    EXPECT_EQ(testing::CupsPdfQueue::pageCountOf(*pdf), 1);
    QString printed = testing::CupsPdfQueue::textOf(*pdf);
    // All whitespace is removed, so the figures and labels match however the PDF text spreads them
    // out.
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    const std::string page = printed.toStdString();
    for (const char* expected :
         {"消費税集計表", "株式会社テスト商会", "課税仕入8%（軽減・経過措置）", "331,100",
          "小規模特例", "控除対象仕入税額", "21,278", "納付税額", "30,300", "99.99%", "2割特例"}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected << " in " << page;
    }
}

TEST_F(ReportOutputsOffice, LedgerSheet) {
    LibreOfficeApplication& office = roundTrip(
        "tlybprintfile.xls",
        [](SpreadsheetApplication& sheet) { fillLedgerSheet(sheet, kLedgerSheet, cashLedger()); });
    // Every check on this test reads the sheet that fillLedgerSheet filled, which is not
    // necessarily sheet 1.
    const int sheet = kLedgerSheet;
    EXPECT_EQ(office.readValue(sheet, 4, 1), text(kCompany));
    // The account code comes back as the text "100", not as a number.
    EXPECT_EQ(office.readValue(sheet, 4, 4), text("100"));
    EXPECT_EQ(office.readValue(sheet, 5, 1), text("2004年度"));
    EXPECT_EQ(office.readValue(sheet, 4, 5), text("現金"));
    for (const auto& [row, column] : {std::pair{4, 1}, {4, 4}, {5, 1}}) {
        EXPECT_TRUE(office.cellFormat(sheet, row, column).shrinkToFit) << row << "/" << column;
    }
    // The account name in row 4, column 5 and the counter-account cell in row 7, column 3 are
    // distributed, centred vertically and indented.
    for (const int row : {4, 7}) {
        const CellFormat name = office.cellFormat(sheet, row, row == 4 ? 5 : 3);
        EXPECT_TRUE(name.horizontallyDistributed) << row;
        EXPECT_TRUE(name.verticallyCentered) << row;
        EXPECT_GT(name.indent, 0) << row;
    }

    // Columns A and B hold month and day as numbers. Each month ends with a 繰越 line and a totals
    // line, on rows 10 and 14, and row 15 is checked empty.
    expectRows(office, sheet, 6,
               {{kEmpty, kEmpty, kEmpty, text("前期繰越"), 100000.0, kEmpty, 100000.0},
                {4.0, 5.0, text("売上高"), text("店頭売上"), 50000.0, kEmpty, 150000.0},
                {4.0, 20.0, text("仕入"), text("商品購入"), kEmpty, 30000.0, 120000.0},
                {4.0, 30.0, kEmpty, text("次月繰越"), kEmpty, 120000.0, kEmpty},
                {kEmpty, kEmpty, kEmpty, kEmpty, 150000.0, 150000.0, kEmpty},
                {5.0, 1.0, kEmpty, text("前月繰越"), 120000.0, kEmpty, 120000.0},
                {5.0, 10.0, text("売掛金"), text("代金回収"), 10000.0, kEmpty, 130000.0},
                {kEmpty, kEmpty, kEmpty, text("次期繰越"), kEmpty, 130000.0, kEmpty},
                {kEmpty, kEmpty, kEmpty, kEmpty, 130000.0, 130000.0, kEmpty},
                {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}});
    EXPECT_EQ(office.cellFormat(sheet, 7, 5).numberFormat, kAmountNumberFormat);
    EXPECT_EQ(office.cellFormat(sheet, 14, 7).numberFormat, kAmountNumberFormat);

    // Top, bottom, left, right of each cell of a totals line (10, 14) and the lines around it.
    struct Case {
        int row;
        std::vector<std::string> columns;  // A to G
    };
    // Date columns A and B on a totals line: hairline on top, double underneath.
    const std::string underDate = "hairline double hairline hairline";
    // Amount columns E and F on a totals line: a thin top edge over the figures and a double
    // bottom.
    const std::string underAmount = "thin double hairline hairline";
    const std::vector<Case> cases{
        {9, std::vector<std::string>(7, kBoxed)},
        {10,
         {underDate, underDate, kBoxed, kBoxed, underAmount, underAmount,
          "hairline double hairline hairline"}},
        {11, std::vector<std::string>(7, kBoxed)},
        {13, std::vector<std::string>(7, kBoxed)},
        {14,
         {underDate, underDate, kBoxed, kBoxed, underAmount, underAmount,
          "hairline double hairline hairline"}},
    };
    // Each case lists the expected edges for columns A to G of one row, so column c is compared
    // with entry c − 1.
    for (const Case& c : cases) {
        for (int column = 1; column <= 7; ++column) {
            EXPECT_EQ(edgesOf(office, sheet, c.row, column),
                      c.columns[static_cast<std::size_t>(column - 1)])
                << "row " << c.row << " column " << column;
        }
    }
    // Nothing is drawn below the last totals line, or to the right of column G.
    EXPECT_EQ(edgesOf(office, sheet, 15, 1), "none none none none");
    EXPECT_EQ(edgesOf(office, sheet, 6, 8), "none none none none");
}

TEST_F(ReportOutputsOffice, LedgerWorkbookNamesAndLinksEverySheet) {
    // The file name contains a space, so saving and reading back must cope with it.
    const std::string target = folder_.file("元帳 2004.xls");
    // It ends its office, so a second one reads the workbook.
    writeLedgerWorkbook(*testing::startOffice(), kTemplates + "/tlybprintfile.xls",
                        awkwardAccounts(), kCompany, target, nullptr);
    // Read from the saved file itself rather than through an office. The count shows there is one
    // link per account.
    const std::vector<testing::XlsHyperlink> links = testing::xlsHyperlinks(target);
    EXPECT_EQ(links.size(), kAwkward.size());
    office_ = testing::startOffice();
    office_->openTemplate(target);
    LibreOfficeApplication& office = *office_;
    // One index sheet plus one sheet per account, in the kAwkward order.
    ASSERT_EQ(office.sheetCount(), 1 + static_cast<int>(kAwkward.size()));
    EXPECT_EQ(office.sheetName(1), "目次");
    EXPECT_EQ(office.readValue(1, 1, 1), text(kCompany));
    for (std::size_t i = 0; i < kAwkward.size(); ++i) {
        const AwkwardAccount& account = kAwkward[i];
        SCOPED_TRACE(account.account);
        // Account i has sheet 2 + i, and its link sits on index row 4 + i, column 1.
        const int sheet = 2 + static_cast<int>(i);
        const int linkRow = 4 + static_cast<int>(i);
        EXPECT_EQ(office.sheetName(sheet), account.sheet);
        EXPECT_EQ(office.readValue(1, linkRow, 1), text(account.sheet));
        // The office reads the location back with the quotes taken off where it can.
        const std::string link = office.cellFormat(1, linkRow, 1).linkTarget;
        // The office reports the target in its own "#sheet.A1" form, with quotes or without.
        EXPECT_TRUE(link == "#" + account.sheet + ".A1" ||
                    link == "#" + quoted(account.sheet) + ".A1")
            << link;
        const auto inFile = std::find_if(links.begin(), links.end(), [&](const auto& l) {
            return l.sheet == 1 && l.row == linkRow && l.column == 1;
        });
        ASSERT_NE(inFile, links.end());
        // The location as stored in the .xls must lead an Excel-style reader to the expected
        // sheet. For example, "1月分" only resolves when quoted.
        EXPECT_EQ(excelLinkedSheet(inFile->location), account.sheet) << inFile->location;
        // The sheet itself shows the account under its own name.
        EXPECT_EQ(office.readValue(sheet, 4, 5), text(account.account));
        const int code = 100 + 10 * static_cast<int>(i);
        EXPECT_EQ(office.readValue(sheet, 4, 4), text(std::to_string(code)));
        // The opening balance equals the code, so G6 shows it as a number formatted as an amount.
        EXPECT_EQ(office.readValue(sheet, 6, 7), CellValue{static_cast<double>(code)});
        EXPECT_EQ(office.cellFormat(sheet, 6, 7).numberFormat, kAmountNumberFormat);
        EXPECT_TRUE(office.cellFormat(sheet, 6, 3).horizontallyDistributed);
        EXPECT_EQ(edgesOf(office, sheet, 6, 1), kBoxed);
    }
    // The row after the last link is empty, so the index holds exactly one link per account.
    EXPECT_EQ(office.readValue(1, 4 + static_cast<int>(kAwkward.size()), 1), kEmpty);
    // Sheet 2 is 仮払金/立替. Row 7 is its one entry, after the opening line on row 6.
    EXPECT_EQ(office.readValue(2, 7, 4), text("立替払い"));
}

// The job id that the queue puts in a PDF's name ("<title>-job_<id>.pdf").
int jobOf(const QString& path) {
    // Anchored at the end of the path. The id is the digits between "-job_" and ".pdf".
    static const QRegularExpression job(QStringLiteral("-job_(\\d+)\\.pdf$"));
    const QRegularExpressionMatch match = job.match(path);
    // Returns −1 when the name does not match. If both PDFs give −1 the order stays as found.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Where a word stands on a PDF's first page: the top of its box, in points from the top.
std::optional<double> wordTop(const QString& pdf, const QString& word) {
    QProcess process;
    // pdftotext -bbox writes each word with its box to standard output. A timeout of 30 seconds or
    // a non-zero exit gives no position.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) return std::nullopt;
    // The pattern takes yMin and the word from each word element.
    static const QRegularExpression box(
        QStringLiteral("<word [^>]*yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (const auto& match : box.globalMatch(QString::fromUtf8(process.readAllStandardOutput()))) {
        // Returns the first word equal to the target, in the order pdftotext lists them.
        if (match.captured(2) == word) return match.captured(1).toDouble();
    }
    return std::nullopt;
}

// The page's text without the spaces that distributed cells and the layout put between letters.
std::string pageText(const QString& pdf) {
    // Also used to check that words are absent, since stripped text has no stray spaces.
    QString printed = testing::CupsPdfQueue::textOf(pdf);
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    return printed.toStdString();
}

TEST(WholeLedgerPrintingOffice, OnePageForEachAccountWithLines) {
    const auto queue = testing::CupsPdfQueue::fromEnvironment();
    if (!queue) GTEST_SKIP() << testing::CupsPdfQueue::kNotConfigured;
    // 売掛金 has no lines; 普通預金 has nine and 売上 three.
    const LedgerDocument document = LedgerBuilder()
                                        .company(kCompany)
                                        .account("200", "売掛金", "資産")
                                        .account("300", "売上", "収益")
                                        .account("1000", "普通預金", "資産")
                                        .entry("2004/04/05", "普通預金", "売上", "1,000", "売上A")
                                        .entry("2004/04/10", "普通預金", "雑収入", "200", "雑A")
                                        .entry("2004/05/10", "普通預金", "雑収入", "300", "雑B")
                                        .entry("2004/05/20", "普通預金", "雑収入", "400", "雑C")
                                        .build();
    // std::get throws if the planning returned the other alternative.
    const auto accounts = std::get<std::vector<LedgerSheetContent>>(wholeLedgerSheets(document));
    const QStringList before = queue->pdfs();
    std::vector<int> progress;
    const auto office = testing::startOffice();
    // Returns how many accounts were printed. The callback receives the running count of accounts
    // handled.
    const int printed = printWholeLedger(*office, kTemplates + "/tlybprintfile.xls", accounts,
                                         queue->printer().toStdString(),
                                         [&](int done) { progress.push_back(done); });
    // 売掛金 has no lines, so only two pages are printed.
    EXPECT_EQ(printed, 2);
    // Progress counts all three accounts, the skipped one included.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));

    const std::optional<QString> one = queue->waitForNewPdf(before);
    ASSERT_TRUE(one) << "no PDF reached the queue's folder";
    // The first PDF's name is added to the baseline, so this wait returns a different file.
    const std::optional<QString> two =
        queue->waitForNewPdf(QStringList(before) << QFileInfo(*one).fileName());
    ASSERT_TRUE(two) << "only one PDF reached the queue's folder";
    // In job order: a page for 売掛金 would come between the two.
    QString first = *one;
    QString second = *two;
    // The lower job id was submitted first. The 普通預金 page is expected to be that one.
    if (jobOf(second) < jobOf(first)) std::swap(first, second);
    EXPECT_EQ(testing::CupsPdfQueue::pageCountOf(first), 1);
    EXPECT_EQ(testing::CupsPdfQueue::pageCountOf(second), 1);

    const std::string cash = pageText(first);
    for (const char* expected :
         {"普通預金", "1000", "売上A", "雑A", "雑B", "雑C", "1,900", "次期繰越"}) {
        EXPECT_NE(cash.find(expected), std::string::npos) << expected << " in " << cash;
    }
    const std::string sales = pageText(second);
    for (const char* expected : {"売上", "300", "売上A", "当期純売上額", "1,000"}) {
        EXPECT_NE(sales.find(expected), std::string::npos) << expected << " in " << sales;
    }
    // Rows 6 and 7 stand where they stood on the first page: the emptied rows kept the
    // template's heights.
    const auto rowSix = std::pair{wordTop(first, "売上A"), wordTop(second, "売上A")};
    const auto rowSeven = std::pair{wordTop(first, "雑A"), wordTop(second, "当期純売上額")};
    for (const auto& [onFirst, onSecond] : {rowSix, rowSeven}) {
        ASSERT_TRUE(onFirst && onSecond);
        // Within half a point, the two pages put the shared rows at the same height.
        EXPECT_NEAR(*onFirst, *onSecond, 0.5);
    }
    // Nothing of the first account's longer sheet is left on the second's page.
    for (const char* leftOver : {"雑A", "雑B", "雑C", "1,900", "1,200", "次期繰越", "前月繰越"}) {
        EXPECT_EQ(sales.find(leftOver), std::string::npos) << leftOver << " in " << sales;
    }
}

}  // namespace
}  // namespace tallyleaf
