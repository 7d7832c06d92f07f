// The main window's status bar through opening, entering, saving and starting a new ledger.
#include <QDateTime>
#include <QLabel>
#include <QStatusBar>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ledger_builder.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/qt_text.h"
#include "tests/support/temporary_ledgers.h"

namespace tallyleaf::testing {
namespace {

// Checks the three status-bar labels of the fixture's main window, found by object name, as a
// ledger is opened, changed, saved under two names and cleared.
class StatusBarTest : public MainWindowFixture {
protected:
    // What the status bar shows, its parts in order; hidden parts are left out.
    QStringList shown() const {
        QStringList texts;
        // A missing label fails the test through EXPECT_NE but the loop carries on, so the result
        // is a shorter list rather than a crash. Hidden labels are skipped, so an empty workspace
        // yields only the count.
        for (const char* name : {"journalCountStatus", "fiscalYearStatus", "lastSaveStatus"}) {
            const auto* label = window.statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
            EXPECT_NE(label, nullptr) << name;
            if (label != nullptr && !label->isHidden()) texts << label->text();
        }
        return texts;
    }
    // A ledger file last written at 2004/05/06 07:08.
    std::string writtenEarlier(const LedgerDocument& document, const std::string& name) {
        const std::string path = files.save(document, name);
        // The seconds are never shown: 07:08:30 must come out as 07:08 in the last-save text.
        const auto seconds = QDateTime(QDate(2004, 5, 6), QTime(7, 8, 30)).toSecsSinceEpoch();
        // Access and modification times are both set to that moment, with zero nanoseconds. A
        // nonzero return would leave the real write time in place, and every later time
        // expectation would then differ.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
};

TEST_F(StatusBarTest, ShowsTheJournalRowsTheFiscalYearAndTheLastSave) {
    // Before anything is opened, only the count is visible; the year and last-save labels are
    // hidden.
    EXPECT_EQ(shown(), QStringList{q("仕訳 0 件")});

    // After opening, the last-save time comes from the file's modification time, not from the
    // clock.
    commands.openLedger(writtenEarlier(sampleLedger(), "sample.tlyb"));
    EXPECT_EQ(shown(),
              (QStringList{q("仕訳 3 件"), q("年度 2004年度"), q("最終保存 2004/05/06 07:08")}));

    ledgerModel.addJournalRow({"2004/01/11", "現金", "1", "売上", "1", "x", "20040111101"});
    EXPECT_EQ(shown().front(), q("仕訳 4 件"));

    CompanyInfo company = ledgerModel.document().company;
    company.fiscalYear = "平成17年度";
    ledgerModel.setCompany(company);
    EXPECT_EQ(shown().at(1), q("年度 平成17年度"));

    // After overwriting, the time shown is the clock's at that moment: 22:10:59 shows as 22:10.
    services.clock().setNow(QDateTime(QDate(2026, 12, 13), QTime(22, 10, 59)));
    boxes.answer(MessageAnswer::yes);
    commands.overwriteLedger();
    EXPECT_EQ(shown(),
              (QStringList{q("仕訳 4 件"), q("年度 平成17年度"), q("最終保存 2026/12/13 22:10")}));

    // Saved under another name as well, later.
    services.clock().setNow(QDateTime(QDate(2026, 12, 13), QTime(23, 0)));
    // Saving to another path also moves the last-save time to the clock's current value.
    commands.saveLedger(files.path("copy.tlyb"));
    EXPECT_EQ(shown().back(), q("最終保存 2026/12/13 23:00"));

    ledgerModel.clear();
    EXPECT_EQ(shown(), QStringList{q("仕訳 0 件")});
}

TEST_F(StatusBarTest, AFileWhoseNameIsNotUtf8ShowsItsTimeToo) {
    commands.openLedger(
        writtenEarlier(sampleLedger(), "\x92\xa0\x95\xeb.tlyb"));  // 帳簿 in Shift_JIS
    EXPECT_EQ(shown().back(), q("最終保存 2004/05/06 07:08"));
}

TEST_F(StatusBarTest, ANewLedgerFromAnEarlierFileHasNeverBeenSaved) {
    commands.openLedger(writtenEarlier(sampleLedger(), "earlier.tlyb"));
    // With the current path cleared, the last-save label hides while the fiscal year stays.
    ledgerModel.clearCurrentPath();
    ledgerModel.emptyJournal();
    EXPECT_EQ(shown(), (QStringList{q("仕訳 0 件"), q("年度 2004年度")}));
}

TEST_F(StatusBarTest, TheCountHasGroupSeparators) {
    LedgerBuilder ledger;
    ledger.account("101", "現金", "資産");
    // 1234 rows are enough to need a separator: the label shows 1,234.
    for (int i = 0; i < 1234; ++i) ledger.entry("2004/01/10", "現金", "現金", "1");
    commands.openLedger(files.save(ledger.build(), "many.tlyb"));
    EXPECT_EQ(shown().front(), q("仕訳 1,234 件"));
}

}  // namespace
}  // namespace tallyleaf::testing
