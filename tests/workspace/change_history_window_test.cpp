/*
 * Drives ChangeHistoryWindow over a ledger whose change history the fixture builds on a fixed
 * clock, one change per day, then checks the list, the before-and-after comparison, the filters,
 * the late mark, damage reporting and the three ways of saving what the list shows. The fixture
 * opens a saved two-row ledger and moves the clock with at() before each change, so each history
 * entry carries its own day. It presents the window only after all three changes, so every test
 * starts from the same three entries. The fixture's window gets an empty set of services; tests
 * that save build their own window with printer, spreadsheet, folder and file choosers.
 */
#include "workspace/change_history_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/change_history_text.h"
#include "ledger/ledger_messages.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_text.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/scripted_printer_chooser.h"
#include "tests/support/scripted_save_file_chooser.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/window_test_support.h"
#include "ui/ledger_model.h"
#include "workspace/company_info_window.h"
#include "workspace/journal_table_model.h"
#include "workspace/ledger_file_commands.h"

namespace tallyleaf::testing {
namespace {

// Builds a 現金/売上 row of 800 whose seventh field is the date's digits followed by "101", so
// "2004/01/10" gives "20040110101". A correction that changes the date therefore changes that
// field too. The date must be in full YYYY/MM/DD form, because the digits are cut at fixed
// positions.
JournalRow rirekiRow(const char* date, const char* description) {
    const std::string d(date);
    return {d,
            "現金",
            "800",
            "売上",
            "800",
            description,
            d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2) + "101"};
}

// Three days of changes: 2004/02/01 an addition of a row dated before the last one (late),
// 2004/02/02 its correction, 2004/02/03 the deletion of the first row.
class ChangeHistoryWindowTest : public ::testing::Test {
protected:
    ChangeHistoryWindowTest() {
        ledgerModel.setClock(&clock);
        const std::string path = files.save(LedgerBuilder()
                                                .company("履歴商店", "3月期末", "2004年度")
                                                .account("101", "現金", "資産")
                                                .account("401", "売上", "収益")
                                                .entry("2004/01/05", "現金", "売上", "100", "A")
                                                .entry("2004/01/31", "現金", "売上", "300", "C")
                                                .build(),
                                            "rireki.tlyb");
        EXPECT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
        // Day 1 adds B dated 01/10 while the last row is 01/31's, which makes it late. Day 2
        // corrects that row, now index 1 between A and C, to 01/12. Day 3 removes A at index 0,
        // leaving B2 and C.
        at(1);
        ledgerModel.addJournalRow(rirekiRow("2004/01/10", "B"));
        at(2);
        ledgerModel.correctJournalRow(1, rirekiRow("2004/01/12", "B2"));
        at(3);
        ledgerModel.removeJournalRow(0);
        window.present();
    }

    // Every change made after this call is stamped with that day at 09:00, which is the time the
    // list and the saved lines show.
    void at(int day) { clock.setNow(QDateTime(QDate(2004, 2, day), QTime(9, 0))); }

    QTableView* list() const { return child<QTableView>(window, "historyList"); }
    QString cellText(int row, int column) const {
        return list()->model()->index(row, column).data().toString();
    }
    // Column 1 of each shown row, in the list's order, holds the kind name the tests compare
    // against.
    std::vector<QString> kinds() const {
        std::vector<QString> shown;
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            shown.push_back(cellText(row, 1));
        }
        return shown;
    }

    TemporaryLedgers files;
    FixedClock clock{{2004, 2, 1}};
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    ChangeHistoryWindow window{ledgerModel, boxes, {}};
};

TEST_F(ChangeHistoryWindowTest, ListsNewestFirstWithTheLateMark) {
    EXPECT_EQ(window.windowTitle(), q("修正履歴"));
    EXPECT_EQ(kinds(), (std::vector<QString>{q("削除"), q("訂正"), q("追加")}));
    EXPECT_EQ(cellText(0, 0), q("2004-02-03 09:00:00"));
    // The correction's row number before and after is 2 in both, since B stayed between A and C.
    EXPECT_EQ(cellText(1, 3), q("2→2"));
    EXPECT_EQ(cellText(2, 4), q("期末後"));
    EXPECT_EQ(cellText(1, 4), q("期末後"));  // 01/12 on 02/02, while the last row was 01/31's
    EXPECT_EQ(cellText(0, 4), q(""));        // deletions carry no mark
    EXPECT_TRUE(child<QLabel>(window, "historyDamageNotice")->isHidden());
}

TEST_F(ChangeHistoryWindowTest, ShowsBeforeAndAfterWithTheChangedFieldsHighlighted) {
    // Newest first, list row 1 is the correction.
    list()->setCurrentIndex(list()->model()->index(1, 0));
    auto* comparison = child<QTableWidget>(window, "historyComparison");
    // The comparison has one line per journal field, seven in all.
    ASSERT_EQ(comparison->rowCount(), 7);
    std::vector<QString> changed;
    for (int row = 0; row < comparison->rowCount(); ++row) {
        if (comparison->item(row, 1)->background().style() != Qt::NoBrush) {
            changed.push_back(comparison->item(row, 0)->text());
        }
    }
    EXPECT_EQ(changed, (std::vector<QString>{q("日付"), q("適用"), q("優先番号")}));
    EXPECT_EQ(comparison->item(5, 1)->text(), q("B"));
    EXPECT_EQ(comparison->item(5, 2)->text(), q("B2"));
}

TEST_F(ChangeHistoryWindowTest, FiltersByTheDayOfTheChangeAndByRow) {
    struct Case {
        const char* from;
        const char* to;
        const char* row;
        std::vector<const char*> kinds;
    };
    // Empty boxes filter nothing, and dates are accepted padded or unpadded. The row box matches
    // row numbers, descriptions and row dates, so "2004/01/05" finds A's deletion. From 02/03 only
    // the deletion of A remains, and it does not match "B", so that case shows nothing.
    const Case cases[] = {
        {"", "", "", {"削除", "訂正", "追加"}},
        {"2004/02/02", "", "", {"削除", "訂正"}},
        {"", "2004/2/2", "", {"訂正", "追加"}},
        {"2004/02/02", "2004/02/02", "", {"訂正"}},
        {"2004/02/0", "", "", {"削除", "訂正", "追加"}},  // still being typed: no end yet
        {"", "", "1", {"削除"}},                          // row numbers before or after
        {"", "", "2", {"訂正", "追加"}},
        {"", "", "B2", {"訂正"}},
        {"", "", "2004/01/05", {"削除"}},
        {"2004/02/03", "", "B", {}},
    };
    for (const Case& c : cases) {
        // All three boxes are set for every case, so no filter carries over from the case before.
        child<QLineEdit>(window, "historyFromBox")->setText(q(c.from));
        child<QLineEdit>(window, "historyToBox")->setText(q(c.to));
        child<QLineEdit>(window, "historyRowBox")->setText(q(c.row));
        std::vector<QString> expected;
        for (const char* kind : c.kinds) expected.push_back(q(kind));
        EXPECT_EQ(kinds(), expected) << c.from << " " << c.to << " " << c.row;
    }
}

TEST_F(ChangeHistoryWindowTest, TheJournalListTintsLateRowsWithATip) {
    const JournalTableModel model(ledgerModel);
    // The journal now: B2 (late, 01/12), C.
    EXPECT_EQ(model.index(0, 0).data(Qt::ToolTipRole).toString(), q("期末後の入力"));
    EXPECT_EQ(model.index(1, 0).data(Qt::ToolTipRole).toString(), q(""));
    // The clock is still on day 3. D sorts between B2 and C and takes index 1, and C moves to
    // index 2 with no tint.
    ledgerModel.addJournalRow(rirekiRow("2004/01/20", "D"));  // on 02/03, after 01/31's row
    EXPECT_EQ(model.index(1, 0).data(Qt::ToolTipRole).toString(), q("期末後の入力"));
    EXPECT_FALSE(model.index(2, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(ChangeHistoryWindowTest, DamageIsShownInTheWindowAndToldOnceOnOpening) {
    const std::string path = ledgerModel.document().currentPath();
    // Saving first puts the history file on disk beside the ledger, so that it can be cut short.
    ASSERT_EQ(ledgerModel.session().saveFile(path).status, SaveStatus::saved);
    std::string bytes = TemporaryLedgers::bytesOf(historyPathFor(path));
    // Dropping the last five bytes damages the tail of the history, where the deletion was written
    // last. The list below keeps only the correction and the addition.
    bytes.resize(bytes.size() - 5);
    files.writeBytes("rireki.tlyb.history", bytes);
    LedgerFileCommands commands(ledgerModel, boxes);
    boxes.answer(MessageAnswer::yes);  // to open another ledger in place of this one
    ASSERT_TRUE(commands.openLedger(path));
    // Exactly one message starting with the damage prefix is expected among all the boxes shown
    // while opening.
    int damageTold = 0;
    for (const ShownMessage& shown : boxes.shown()) {
        if (shown.text.startsWith(q(messages::kHistoryDamagedPrefix))) ++damageTold;
    }
    EXPECT_EQ(damageTold, 1);
    EXPECT_FALSE(child<QLabel>(window, "historyDamageNotice")->isHidden());
    EXPECT_EQ(kinds(), (std::vector<QString>{q("訂正"), q("追加")}));
}

// What the list shows, in its order, on the journal's template: a correction as two lines.
TEST_F(ChangeHistoryWindowTest, SavesTheShownChangesAsAWorkbookOrAPdfOfTheJournalTemplate) {
    struct Case {
        const char* button;
        const char* suggested;
        const char* caption;
        std::string saved;  // the recorded save, after the answer "rireki"
    };
    ScratchDirectory templates;
    // The folder lambda hands the window this directory, where the journal template siwake.xls has
    // been written.
    writeTemplateStandIn(templates / "siwake.xls");
    const std::string folder = templates.path().string();
    const std::vector<Case> cases{
        {"historyXlsButton", "修正履歴.xls", "Excelで保存",
         "save " + (templates / "rireki.xls").string()},
        {"historyPdfButton", "修正履歴.pdf", "PDFで保存",
         "pdf 1-1 " + (templates / "rireki.pdf").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ScriptedPrinterChooser printers;
        ScriptedSaveFileChooser saveFiles;
        // Each case gets a fresh log, so the call indices and cells refer to this save only.
        auto log = std::make_shared<RecordingSpreadsheet::Log>();
        ChangeHistoryWindow printing(ledgerModel, boxes,
                                     {&printers, RecordingSpreadsheet::starter(log),
                                      [folder] { return folder; }, &saveFiles});
        printing.present();
        child<QLineEdit>(printing, "historyRowBox")
            ->setText(q("2"));  // the correction, the addition
        // The answer has no extension, and the recorded save shows .xls or .pdf added to it.
        saveFiles.answer(QString::fromStdString((templates / "rireki").string()));
        press(printing, c.button);
        EXPECT_EQ(saveFiles.suggested().back().section(QLatin1Char('/'), -1), q(c.suggested));
        EXPECT_EQ(saveFiles.captions().back(), q(c.caption));
        // The save is the second-to-last recorded call.
        EXPECT_EQ(log->calls[log->calls.size() - 2], c.saved);
        // Reads a cell of sheet 1 as text, returning "<not text>" for any other value so that a
        // mismatch shows in the failure.
        const auto text = [&](int row, int column) {
            const CellValue& value = log->cells[{1, row, column}];
            const auto* held = std::get_if<std::string>(&value);
            return held != nullptr ? *held : std::string("<not text>");
        };
        EXPECT_EQ(text(1, 1), "修正履歴");
        EXPECT_EQ(text(4, 1), "履歴商店 修正履歴");
        // Row filter "2" leaves the correction, written as two lines, newest first and above the
        // addition. Column 7 holds kind, time, late mark and description.
        EXPECT_EQ(text(6, 7), "【訂正前】2004-02-02 09:00 期末後 B");
        EXPECT_EQ(text(7, 7), "【訂正後】2004-02-02 09:00 期末後 B2");
        EXPECT_EQ(text(8, 7), "【追加】2004-02-01 09:00 期末後 B");
        EXPECT_EQ(text(8, 3), "現金");
        EXPECT_EQ(boxes.shown().back().text, q("ファイルの保存に成功しました。"));
    }
}

TEST_F(ChangeHistoryWindowTest, SavesTheShownChangesAsCsvOldestFirstAskingBeforeReplacing) {
    ScratchDirectory folder;
    ScriptedSaveFileChooser saveFiles;
    // Only the save-file chooser is given, which is all the CSV save uses here.
    ChangeHistoryWindow saving(ledgerModel, boxes, {nullptr, {}, {}, &saveFiles});
    saving.present();
    child<QLineEdit>(saving, "historyRowBox")->setText(q("2"));
    saveFiles.answer(QString::fromStdString(folder.file("rireki")));
    press(saving, "historyCsvButton");
    EXPECT_TRUE(saveFiles.suggested().back().endsWith(q("/修正履歴.csv")));
    EXPECT_EQ(saveFiles.captions().back(), q("CSVで保存"));
    // The CSV holds the same two entries oldest first, the addition then the correction, although
    // the list shows them the other way round.
    const auto& all = ledgerModel.changeHistory().entries;
    const std::vector<HistoryEntry> shown{all[0], all[1]};
    EXPECT_EQ(readWholeFile(folder / "rireki.csv"), historyCsv(shown));
    EXPECT_EQ(boxes.shown().back().text, q("ファイルの保存に成功しました。"));

    // With a file already there and the answer no to the replace question, the file must stay as
    // it was and nothing may be written beside it.
    writeWholeFile(folder / "rireki.csv", "kept");
    boxes.answer(MessageAnswer::no);
    saveFiles.answer(QString::fromStdString(folder.file("rireki")));
    press(saving, "historyCsvButton");
    EXPECT_EQ(boxes.shown().back().text, q(messages::kReplaceExisting));
    EXPECT_EQ(readWholeFile(folder / "rireki.csv"), "kept");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"rireki.csv"});
}

TEST_F(ChangeHistoryWindowTest, TheClosingDateIsSetInCompanyInformation) {
    CompanyInfoWindow company(ledgerModel);
    company.setMessageBoxes(&boxes);
    company.showFor(CompanyInfoWindow::Mode::change);
    auto* box = child<QLineEdit>(company, "closingDateBox");
    // Month 13 is refused with kNotADate and the window stays open. The unpadded 2004/1/31 is then
    // stored padded.
    box->setText(q("2004/13/01"));
    press(company, "changeButton");
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].text, q(messages::kNotADate));
    EXPECT_TRUE(company.isVisible());
    box->setText(q("2004/1/31"));
    press(company, "changeButton");
    EXPECT_EQ(ledgerModel.closingDate(), "2004/01/31");
    // Setting the closing date is itself recorded, as the newest history entry.
    EXPECT_EQ(kinds().front(), q("締め日設定"));
}

}  // namespace
}  // namespace tallyleaf::testing
