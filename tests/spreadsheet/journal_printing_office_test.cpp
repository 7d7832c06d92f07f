// The journal's way to paper, to a workbook and to a PDF with a real LibreOffice: the templates
// made at build time, tallyleaf-report journal --xls read back cell by cell, the PDF against the
// printed pages, and Form17's failures.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

#include "ledger/ledger_file.h"
#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/spreadsheet_error.h"
#include "tests/cli/process_runner.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"
#include "tests/support/child_processes.h"
#include "tests/support/cups_pdf_queue.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/scripted_printer_chooser.h"
#include "tests/support/scripted_save_file_chooser.h"
#include "ui/ledger_model.h"
#include "windows/reports/journal_print_window.h"

namespace tallyleaf {
namespace {

using testing::LedgerBuilder;
using testing::officeChildren;
using testing::ScratchDirectory;

// The build passes in the folder of generated templates, and every test reads from it.
const std::string kTemplates = TALLYLEAF_TEMPLATES_DIR;

// 取引先 on two rows, one as long as the file holds, so that its 摘要 cell must shrink.
LedgerDocument sampleLedger() {
    // Row 0 has no party. Row 1's party is the long one whose 摘要 cell must shrink, and the parties
    // are set on the rows after building.
    LedgerDocument document = LedgerBuilder()
                                  .company("株式会社テスト商会")
                                  .account("100", "現金", "資産")
                                  .account("400", "売上高", "収益")
                                  .account("500", "仕入", "費用")
                                  .entry("2004/04/01", "現金", "売上高", "12,000", "店頭売上")
                                  .entry("2004/04/20", "仕入", "現金", "3,500", "商品仕入")
                                  .entry("2005/03/31", "現金", "売上高", "1,234,567", "期末売上")
                                  .build();
    std::vector<JournalRow> rows = document.journal().toRows();
    rows[1].attributes.party = "東京中央食品卸売センター本店";
    rows[2].attributes.party = "山田商店";
    document.replaceJournal(std::move(rows));
    return document;
}

// The window reads the model, not the document, so the company, chart and rows are copied in, with
// rows kept in journal order.
void loadInto(LedgerModel& ledgerModel, const LedgerDocument& document) {
    ledgerModel.setCompany(document.company);
    ledgerModel.replaceChart(document.accounts());
    for (const auto row : document.journal()) {
        ledgerModel.addJournalRow(row.toRow());
    }
}

// A cell that comes back as a number becomes "<number>", so a heading read as a number fails
// against a readable value.
std::string text(const CellValue& value) {
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "<number>";
}

// Sheets are numbered from 1. Each case gives the sheet and row holding the headings, which start
// in column 1.
TEST(TemplatesOffice, EachTemplateHasItsSheetsAndHeadings) {
    struct Case {
        std::string file;
        std::vector<std::string> sheets;
        int headingSheet;
        int headingRow;
        std::vector<std::string> headings;
    };
    const std::vector<Case> cases{
        {"plfile.xls", {"損益計算書"}, 1, 5, {"項目", "科目", "金額", "合計"}},
        {"bsfile.xls", {"貸借対照表"}, 1, 5, {"区分", "項目", "科目", "金額", "合計"}},
        {"siwake.xls",
         {"仕訳帳"},
         1,
         5,
         {"月", "日", "借方科目", "借方金額", "貸方科目", "貸方金額", "摘要"}},
        {"tlybprintfile.xls",
         {"目次", "元帳"},
         2,
         3,
         {"月", "日", "相手科目", "摘要", "借方", "貸方", "残高"}},
    };
    auto office = testing::startOffice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        office->openTemplate(kTemplates + "/" + c.file);
        ASSERT_EQ(office->sheetCount(), static_cast<int>(c.sheets.size()));
        for (std::size_t i = 0; i < c.sheets.size(); ++i) {
            EXPECT_EQ(office->sheetName(static_cast<int>(i) + 1), c.sheets[i]);
        }
        const int columns = static_cast<int>(c.headings.size());
        CellBlock row = office->readValues(c.headingSheet,
                                           CellRange::rows(c.headingRow, c.headingRow, 1, columns));
        for (int column = 0; column < columns; ++column) {
            EXPECT_EQ(text(row.at(0, column)), c.headings[column]);
        }
        // The cells the program writes are left free.
        EXPECT_EQ(text(office->readValue(c.headingSheet, 4, 1)), "");
    }
    office->quit();
}

// The report tool runs as its own process on the saved ledger. The template's bytes are kept first
// so the end of the test can show the tool wrote only to the target.
TEST(JournalWorkbookOffice, ReportToolWritesAWorkbookThatReadsBack) {
    ScratchDirectory scratch;
    const std::string ledger = scratch.file("book.tlyb");
    LedgerDocument document = sampleLedger();
    ASSERT_EQ(saveLedgerFile(document, ledger).status, SaveStatus::saved);
    const std::string templateBefore = testing::readWholeFile(kTemplates + "/siwake.xls");
    const std::string target = scratch.file("仕訳帳 2004.xls");

    const testing::ProcessResult result = testing::runProcess(
        {TALLYLEAF_REPORT_BINARY, "journal", ledger, "--xls", target, "--templates", kTemplates});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    auto office = testing::startOffice();
    office->openTemplate(target);
    // Row 4, column 1 is the cell the template leaves free; it gets the company name and shrinks
    // to fit.
    EXPECT_EQ(text(office->readValue(1, 4, 1)), "株式会社テスト商会");
    EXPECT_TRUE(office->cellFormat(1, 4, 1).shrinkToFit);
    const CellBlock rows = office->readValues(1, CellRange::rows(6, 9, 1, 7));
    const std::vector<std::vector<CellValue>> expected{
        {4.0, 1.0, std::string("現金"), 12000.0, std::string("売上高"), 12000.0,
         std::string("店頭売上")},
        {4.0, 20.0, std::string("仕入"), 3500.0, std::string("現金"), 3500.0,
         std::string("商品仕入　／　東京中央食品卸売センター本店")},
        {3.0, 31.0, std::string("現金"), 1234567.0, std::string("売上高"), 1234567.0,
         std::string("期末売上　／　山田商店")},
        {std::string(""), std::string(""), std::string(""), std::string(""), std::string(""),
         std::string(""), std::string("")},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(rows.at(row, column), expected[row][column])
                << "row " << row + 6 << " column " << column + 1;
        }
    }
    // Row 7 holds the long party, so its 摘要 cell, column 7, must shrink. Row 8 is the last entry:
    // its cells carry the amount format and a hairline on every side, and row 9 below has no
    // bottom border.
    EXPECT_TRUE(office->cellFormat(1, 7, 7).shrinkToFit);
    const CellFormat amount = office->cellFormat(1, 8, 4);
    EXPECT_EQ(amount.numberFormat, kAmountNumberFormat);
    const CellBorderLine hairline{true, {BorderStyle::continuous, BorderWeight::hairline}};
    for (int column : {1, 4, 7}) {
        const CellFormat boxed = office->cellFormat(1, 8, column);
        EXPECT_EQ(boxed.top, hairline) << column;
        EXPECT_EQ(boxed.bottom, hairline) << column;
        EXPECT_EQ(boxed.left, hairline) << column;
        EXPECT_EQ(boxed.right, hairline) << column;
    }
    EXPECT_FALSE(office->cellFormat(1, 9, 1).bottom.present);
    office->quit();

    // The template is only ever read.
    EXPECT_EQ(testing::readWholeFile(kTemplates + "/siwake.xls"), templateBefore);
}

// The services point at members of this fixture, and window_ is declared last so it is destroyed
// before them. Each call to window() replaces any earlier window.
class JournalPrintWindowOffice : public ::testing::Test {
protected:
    void SetUp() override { loadInto(ledgerModel_, sampleLedger()); }

    JournalPrintWindow& window(SpreadsheetStarter start, std::string templates = kTemplates) {
        SheetOutputServices services{&printers_, std::move(start),
                                     [templates] { return templates; }, &saveFiles_};
        window_ = std::make_unique<JournalPrintWindow>(ledgerModel_, messages_, services);
        window_->present();
        return *window_;
    }

    LedgerModel ledgerModel_;
    testing::ScriptedMessageBoxes messages_;
    testing::ScriptedPrinterChooser printers_;
    testing::ScriptedSaveFileChooser saveFiles_;
    std::unique_ptr<JournalPrintWindow> window_;
};

// Success means no message, the window closed, and no office process left. The PDF then reaches
// the queue's folder with one page.
TEST_F(JournalPrintWindowOffice, PrintsTheWholeJournalOnTheChosenQueue) {
    const auto queue = testing::CupsPdfQueue::fromEnvironment();
    if (!queue) {
        GTEST_SKIP() << testing::CupsPdfQueue::kNotConfigured;
    }
    const QStringList before = queue->pdfs();
    printers_.answer(queue->printer());
    window(libreOfficeStarter(testing::officeTestOptions())).printAll();

    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(officeChildren().empty());
    const std::optional<QString> pdf = queue->waitForNewPdf(before);
    ASSERT_TRUE(pdf) << "no PDF reached the queue's folder";
    const QString printed = testing::CupsPdfQueue::textOf(*pdf);
    // Only the journal sheet: its title, the company, every row with its amounts.
    for (const char* expected :
         {"仕訳帳", "株式会社テスト商会", "店頭売上", "商品仕入", "期末売上", "12,000", "3,500",
          "1,234,567", "借方科目", "東京中央食品卸売センター本店", "山田商店"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(testing::CupsPdfQueue::pageCountOf(*pdf), 1);
}

// Sixty rows run onto a second page, so the repeated title rows and the page break are compared
// too.
TEST_F(JournalPrintWindowOffice, PdfHoldsThePagesThatPrintingGives) {
    const auto queue = testing::CupsPdfQueue::fromEnvironment();
    if (!queue) {
        GTEST_SKIP() << testing::CupsPdfQueue::kNotConfigured;
    }
    // Two pages, so that the repeated title rows and the page break count too.
    LedgerBuilder longer;
    longer.company("株式会社テスト商会")
        .account("100", "現金", "資産")
        .account("400", "売上高", "収益");
    for (int day = 1; day <= 60; ++day) {
        longer.entry("2004/05/10", "現金", "売上高", "1,000", "掛売上" + std::to_string(day));
    }
    ledgerModel_.clear();
    loadInto(ledgerModel_, longer.build());
    const QStringList before = queue->pdfs();
    printers_.answer(queue->printer());
    window(libreOfficeStarter(testing::officeTestOptions())).printAll();
    const std::optional<QString> printed = queue->waitForNewPdf(before);
    ASSERT_TRUE(printed) << "no PDF reached the queue's folder";

    ScratchDirectory scratch;
    // The chooser's answer has no extension, and the file must appear as 仕訳帳.pdf with one
    // information message.
    saveFiles_.answer(QString::fromStdString(scratch.file("仕訳帳")));
    window_->savePdf();
    const QString saved = QString::fromStdString(scratch.file("仕訳帳.pdf"));
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].icon, MessageIcon::information);
    EXPECT_TRUE(officeChildren().empty());
    // Nothing else is left beside it.
    EXPECT_EQ(
        QDir(QString::fromStdString(scratch.path().string())).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("仕訳帳.pdf")});

    // All whitespace is removed, so the two PDFs must hold the same characters in the same order
    // while their spacing may differ.
    const auto words = [](const QString& pdf) {
        return testing::CupsPdfQueue::textOf(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    EXPECT_EQ(testing::CupsPdfQueue::pageCountOf(saved), 2);
    EXPECT_EQ(testing::CupsPdfQueue::pageCountOf(saved),
              testing::CupsPdfQueue::pageCountOf(*printed));
    EXPECT_EQ(words(saved), words(*printed));

    // A folder that is not there: told, and no office left behind.
    messages_.forget();
    saveFiles_.answer(QString::fromStdString(scratch.file("無い/仕訳帳.pdf")));
    window_->savePdf();
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].icon, MessageIcon::error);
    EXPECT_TRUE(officeChildren().empty());
}

// A queue that does not exist is reported by name. The window stays open and no office is left
// running.
TEST_F(JournalPrintWindowOffice, UnknownQueueIsReportedNotPrintedElsewhere) {
    printers_.answer(QStringLiteral("NoSuchQueue"));
    window(libreOfficeStarter(testing::officeTestOptions())).printAll();

    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_TRUE(messages_.shown()[0].text.contains(QStringLiteral("NoSuchQueue")));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(officeChildren().empty());
}

// The template folder is empty, so the error names siwake.xls. The queue answer is never used.
TEST_F(JournalPrintWindowOffice, MissingTemplateIsReportedAndStartsNoOffice) {
    ScratchDirectory empty;
    printers_.answer(QStringLiteral("TallyleafPDF"));
    window(libreOfficeStarter(testing::officeTestOptions()), empty.path().string()).printAll();

    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_TRUE(messages_.shown()[0].text.contains(QStringLiteral("ひな形ファイル「siwake.xls」")))
        << messages_.shown()[0].text.toStdString();
    EXPECT_EQ(messages_.shown()[0].icon, MessageIcon::error);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(officeChildren().empty());
}

// The starter kills the office just after starting it. The first call into it then fails, and the
// window must report that the spreadsheet stopped answering, stay open, and leave no child
// process.
TEST_F(JournalPrintWindowOffice, OfficeKilledInTheMiddleIsReportedAndLeavesNothingRunning) {
    const SpreadsheetStarter start = [] {
        std::unique_ptr<LibreOfficeApplication> office = testing::startOffice();
        ::kill(office->processId(), SIGKILL);
        return std::unique_ptr<SpreadsheetApplication>(std::move(office));
    };
    printers_.answer(QStringLiteral("TallyleafPDF"));
    window(start).printAll();

    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text,
              QStringLiteral("表計算ソフトが応答しなくなったため、処理を中止しました。"));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(officeChildren().empty());
}

}  // namespace
}  // namespace tallyleaf
