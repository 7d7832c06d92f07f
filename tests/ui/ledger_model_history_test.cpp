// The change history the ledger model keeps: read back from its file after every step, across
// undo, redo, saves, a new name, a crash and a read-only session.
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/recovery_log.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temporary_ledgers.h"
#include "ui/ledger_model.h"

namespace tallyleaf::testing {
namespace {

// Rows dated 01/05 (A) and 01/20 (C), so an add on 01/10 lands at position 1 between them.
LedgerDocument historyLedger() {
    return LedgerBuilder()
        .company("履歴商店", "3月期末", "2004年度")
        .account("101", "現金", "資産")
        .account("401", "売上", "収益")
        .entry("2004/01/05", "現金", "売上", "1,000", "A")
        .entry("2004/01/20", "現金", "売上", "3,000", "C")
        .build();
}

JournalRow historyRow(const char* date, const char* description) {
    // Key is the date's digits plus account code 101: "2004/01/10" gives "20040110101". The fixed
    // substr offsets need dates written exactly as yyyy/mm/dd.
    std::string key = std::string(date).substr(0, 4) + std::string(date).substr(5, 2) +
                      std::string(date).substr(8, 2) + "101";
    return {date, "現金", "500", "売上", "500", description, key};
}

// One entry as a line: kind, step, positions, the rows' descriptions, late mark.
std::string summaryOf(const HistoryEntry& entry) {
    // historyHowText, when not empty, adds how the entry came about in parentheses: 元に戻す for an
    // undo, やり直し for a redo, 破棄 for a discarded step.
    std::string line = historyKindCaption(entry.kind);
    if (const std::string how = historyHowText(entry); !how.empty()) line += "(" + how + ")";
    // A missing position prints as "-", so "->1" is an add at 1 and "0>-" a removal from 0.
    line += " " + (entry.positionBefore ? std::to_string(*entry.positionBefore) : "-") + ">" +
            (entry.positionAfter ? std::to_string(*entry.positionAfter) : "-");
    // Chart, company and discard entries carry no row descriptions, so they print no empty ">"
    // pair.
    if (!entry.before.description.empty() || !entry.after.description.empty()) {
        line += " " + entry.before.description + ">" + entry.after.description;
    }
    // Only account counts are shown: "2>3" after 仕入 joins the two-account chart.
    if (entry.kind == HistoryEntry::Kind::chartChanged) {
        line += " " + std::to_string(entry.chartBefore.size()) + ">" +
                std::to_string(entry.chartAfter.size());
    }
    if (entry.kind == HistoryEntry::Kind::companyChanged) {
        line += " " + entry.companyBefore.companyName + ">" + entry.companyAfter.companyName;
    }
    if (entry.kind == HistoryEntry::Kind::closingDateSet) line += " " + entry.closingDate;
    if (entry.kind == HistoryEntry::Kind::discarded) {
        line += " " + std::to_string(entry.discardedSteps);
    }
    if (entry.late) line += " 期末後";
    return line;
}

std::vector<std::string> summariesOf(std::span<const HistoryEntry> entries) {
    std::vector<std::string> lines;
    for (const auto& entry : entries) lines.push_back(summaryOf(entry));
    return lines;
}

std::vector<std::string> fileSummaries(const std::string& historyPath) {
    // Returns the single line "<missing>" when no history can be read, so a comparison fails
    // plainly. Reported damage fails the test, but the entries read are still summarised.
    const auto history = readChangeHistory(historyPath);
    if (!history) return {"<missing>"};
    EXPECT_TRUE(history->damage.empty());
    return summariesOf(history->entries);
}

using Lines = std::vector<std::string>;

class LedgerModelHistoryTest : public ::testing::Test {
protected:
    LedgerModelHistoryTest() {
        // The day of the ledger's last row: nothing entered today is late.
        clock.setNow(QDateTime(QDate(2004, 1, 20), QTime(10, 30)));
        // The model keeps this pointer. clock is declared before ledgerModel, so it is destroyed
        // after the model and outlives it.
        ledgerModel.setClock(&clock);
    }

    // What the file says and what the window would show must agree.
    std::vector<std::string> recorded(const std::string& ledgerPath) {
        // Every call checks that the file and the model's in-memory entries agree, not just the
        // file.
        const auto lines = fileSummaries(historyPathFor(ledgerPath));
        EXPECT_EQ(lines, summariesOf(ledgerModel.changeHistory().entries));
        return lines;
    }

    TemporaryLedgers files;
    // Members initialise in declaration order, so files exists before this save and the ledger is
    // on disk before the constructor body runs.
    const std::string path = files.save(historyLedger(), "books.tlyb");
    // Reset to 01/20 by the constructor; only the late-row test moves it back to 01/25.
    FixedClock clock{{2004, 1, 25}};
    LedgerModel ledgerModel;
};

TEST_F(LedgerModelHistoryTest, EveryStepIsAppendedAsWhatItDid) {
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    // Copied before any step; the chart step hands back this copy plus 仕入.
    auto chart = ledgerModel.document().accounts();
    chart.push_back({"520", "仕入", "費用", "", "", ""});
    struct Step {
        const char* name;
        std::function<void()> act;
        Lines appended;
    };
    // Each step lists only the lines it appends. expected accumulates them, so after every step
    // the whole history is compared.
    const Step steps[] = {
        {"add", [&] { ledgerModel.addJournalRow(historyRow("2004/01/10", "B")); }, {"追加 ->1 >B"}},
        {"correct",
         [&] { ledgerModel.correctJournalRow(1, historyRow("2004/01/21", "B'")); },
         {"訂正 1>2 B>B'"}},
        {"delete", [&] { ledgerModel.removeJournalRow(0); }, {"削除 0>- A>"}},
        {"undo delete", [&] { ledgerModel.undoStack().undo(); }, {"追加(元に戻す) ->0 >A"}},
        {"undo correct", [&] { ledgerModel.undoStack().undo(); }, {"訂正(元に戻す) 2>1 B'>B"}},
        {"redo correct", [&] { ledgerModel.undoStack().redo(); }, {"訂正(やり直し) 1>2 B>B'"}},
        {"undo twice",
         [&] {
             // The first undo reverses the redone correction. The second undoes the add of B,
             // which is recorded as a deletion marked 元に戻す: entries say what happened to the
             // journal, not which command was undone.
             ledgerModel.undoStack().undo();
             ledgerModel.undoStack().undo();
         },
         {"訂正(元に戻す) 2>1 B'>B", "削除(元に戻す) 1>- B>"}},
        {"chart", [&] { ledgerModel.replaceChart(chart); }, {"勘定科目変更 ->- 2>3"}},
        {"company",
         [&] {
             CompanyInfo company = ledgerModel.document().company;
             company.companyName = "新商店";
             ledgerModel.setCompany(company);
         },
         {"基礎情報変更 ->- 履歴商店>新商店"}},
        {"undo company",
         [&] { ledgerModel.undoStack().undo(); },
         {"基礎情報変更(元に戻す) ->- 新商店>履歴商店"}},
        {"save",
         [&] { ASSERT_EQ(ledgerModel.session().saveFile(path).status, SaveStatus::saved); },
         {}},
        {"add after save",
         [&] { ledgerModel.addJournalRow(historyRow("2004/01/22", "D")); },
         {"追加 ->2 >D"}},
    };
    Lines expected;
    // The journal traced: A C, then A B C, A C B', C B', A C B', A B C, A C B', A B C, and finally
    // A C, so D on 01/22 is added at position 2.
    for (const Step& step : steps) {
        step.act();
        expected.insert(expected.end(), step.appended.begin(), step.appended.end());
        ASSERT_EQ(recorded(path), expected) << "after " << step.name;
    }
    // Opening again throws the unsaved step away, and the history says so.
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    // The add of D now reads with 破棄 as how it ended, and a discard entry counting one step
    // follows. The model and the file both say so.
    expected.back() = "追加(破棄) ->2 >D";
    expected.push_back("破棄 ->- 1");
    EXPECT_EQ(summariesOf(ledgerModel.changeHistory().entries), expected);
    EXPECT_EQ(fileSummaries(historyPathFor(path)), expected);
}

TEST_F(LedgerModelHistoryTest, ANewNameCarriesTheHistoryAndTheOldOneStaysAsItWas) {
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    ledgerModel.addJournalRow(historyRow("2004/01/10", "B"));
    // Bytes of the old history taken after one add and before saving under the new name.
    const std::string oldHistory = TemporaryLedgers::bytesOf(historyPathFor(path));
    const std::string renamed = files.path("renamed.tlyb");
    ASSERT_EQ(ledgerModel.session().saveFile(renamed).status, SaveStatus::saved);
    // Compared record by record through historyRecords, so the renamed history starts with the
    // same records as the old one.
    EXPECT_EQ(historyRecords(TemporaryLedgers::bytesOf(historyPathFor(renamed))),
              historyRecords(oldHistory));
    ledgerModel.removeJournalRow(0);
    EXPECT_EQ(recorded(renamed), (Lines{"追加 ->1 >B", "削除 0>- A>"}));
    // The later removal goes only to the new name's history; the old file stays byte for byte as
    // it was.
    EXPECT_EQ(TemporaryLedgers::bytesOf(historyPathFor(path)), oldHistory);
}

TEST_F(LedgerModelHistoryTest, ANewLedgersHistoryWaitsBesideItsLogUntilTheFirstSave) {
    const std::string log = files.path("new-ledger-1.recovery");
    // With no ledger file yet, the history is kept at historyPathFor of this log path.
    ledgerModel.session().setNewLedgerLogPath(log);
    ledgerModel.clear();
    ledgerModel.replaceChart(historyLedger().accounts());
    ledgerModel.addJournalRow(historyRow("2004/01/10", "B"));
    // The chart grows from 0 to 2 accounts, and B is added at 0 into the empty journal.
    EXPECT_EQ(fileSummaries(historyPathFor(log)), (Lines{"勘定科目変更 ->- 0>2", "追加 ->0 >B"}));
    const std::string saved = files.path("first.tlyb");
    ASSERT_EQ(ledgerModel.session().saveFile(saved).status, SaveStatus::saved);
    // After the first save, the history beside the log is gone and the saved ledger's history
    // carries on. C on 01/11 follows B at 1.
    EXPECT_FALSE(std::filesystem::exists(historyPathFor(log)));
    ledgerModel.addJournalRow(historyRow("2004/01/11", "C"));
    EXPECT_EQ(recorded(saved), (Lines{"勘定科目変更 ->- 0>2", "追加 ->0 >B", "追加 ->1 >C"}));
}

// A crash after some changes: the restored ones are in the history once, and later changes
// follow them.
TEST_F(LedgerModelHistoryTest, RestoringAfterACrashRecordsNothingTwice) {
    struct Case {
        const char* name;
        bool newLedger;
    };
    for (const Case c : {Case{"file", false}, Case{"new ledger", true}}) {
        SCOPED_TRACE(c.name);
        // A file-backed ledger logs to recoveryPathFor(path); a new ledger logs to the path set by
        // hand.
        const std::string log =
            c.newLedger ? files.path(std::string(c.name) + ".recovery") : recoveryPathFor(path);
        {
            LedgerModel crashed;
            crashed.setClock(&clock);
            if (c.newLedger) {
                crashed.session().setNewLedgerLogPath(log);
            } else {
                ASSERT_EQ(crashed.session().openFile(path), OpenStatus::opened);
            }
            crashed.addJournalRow(historyRow("2004/01/10", "B"));
            crashed.removeJournalRow(0);
        }
        LedgerModel again;
        again.setClock(&clock);
        if (!c.newLedger) {
            ASSERT_EQ(again.session().openFile(path), OpenStatus::opened);
        }
        const auto recovered = readRecoveryLog(log);
        ASSERT_TRUE(recovered.has_value());
        // Replaying the log must not append B and its removal to the history a second time.
        ASSERT_TRUE(again.session().restore(*recovered, log));
        again.addJournalRow(historyRow("2004/01/11", "E"));
        const std::string historyPath = c.newLedger ? historyPathFor(log) : historyPathFor(path);
        // New ledger: B at 0, removed from 0, then E at 0. File: B at 1 between A and C, A removed
        // from 0, then E on 01/11 at 1 between B and C.
        const Lines expected = c.newLedger ? Lines{"追加 ->0 >B", "削除 0>- B>", "追加 ->0 >E"}
                                           : Lines{"追加 ->1 >B", "削除 0>- A>", "追加 ->1 >E"};
        EXPECT_EQ(fileSummaries(historyPath), expected);
        EXPECT_EQ(summariesOf(again.changeHistory().entries), expected);
        again.session().discardRecoveryLog();
    }
}

TEST_F(LedgerModelHistoryTest, AHistoryThatCannotBeWrittenIsToldOnceAndKeptInMemory) {
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    // A directory at the history's path makes every write of the history file fail.
    std::filesystem::create_directory(historyPathFor(path));  // in the file's way
    std::vector<QString> told;
    QObject::connect(&ledgerModel, &LedgerModel::changeHistoryNotWritten,
                     [&told](const QString& where) { told.push_back(where); });
    ledgerModel.addJournalRow(historyRow("2004/01/10", "B"));
    ledgerModel.removeJournalRow(0);
    // Two failed writes, but the path is reported only once.
    EXPECT_EQ(told, std::vector<QString>{QString::fromStdString(historyPathFor(path))});
    // The entries still reach the in-memory history after the writes fail.
    EXPECT_EQ(summariesOf(ledgerModel.changeHistory().entries),
              (Lines{"追加 ->1 >B", "削除 0>- A>"}));
}

TEST_F(LedgerModelHistoryTest, AReadOnlySessionWritesNothing) {
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    ledgerModel.session().holdFile(std::nullopt, true);
    ledgerModel.addJournalRow(historyRow("2004/01/10", "B"));
    ledgerModel.undoStack().undo();
    // The closing date is refused in this session, and nothing is written for it.
    EXPECT_FALSE(ledgerModel.setClosingDate("2004/01/31"));
    EXPECT_FALSE(std::filesystem::exists(historyPathFor(path)));
    // Not even memory keeps entries for the add and its undo here.
    EXPECT_TRUE(ledgerModel.changeHistory().entries.empty());
}

TEST_F(LedgerModelHistoryTest, RowsEnteredAfterTheClosingDateAreMarkedLate) {
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    clock.setNow(QDateTime(QDate(2004, 1, 25), QTime(10, 30)));
    // The last journal date (01/20) stands for the closing date until one is set.
    ledgerModel.addJournalRow(historyRow("2004/01/10", "late"));
    ledgerModel.addJournalRow(historyRow("2004/01/24", "current"));
    const Journal& journal = ledgerModel.document().journal();
    EXPECT_TRUE(ledgerModel.isLateRow(journal[1]));
    EXPECT_FALSE(ledgerModel.isLateRow(journal[3]));

    ASSERT_TRUE(ledgerModel.setClosingDate("2003/12/31"));
    // Once the closing date is 2003/12/31, a row moved to 01/11 is no longer late, and its
    // correction entry carries no mark.
    ledgerModel.correctJournalRow(1, historyRow("2004/01/11", "corrected"));
    EXPECT_FALSE(ledgerModel.isLateRow(ledgerModel.document().journal()[1]));
    // 2003/12/28 sorts first and falls before the closing date, so it is late.
    ledgerModel.addJournalRow(historyRow("2003/12/28", "last year"));
    EXPECT_TRUE(ledgerModel.isLateRow(ledgerModel.document().journal()[0]));

    // Each mark is fixed when its step is recorded: the first add keeps 期末後 even though its row
    // was later corrected and is no longer late.
    EXPECT_EQ(recorded(path),
              (Lines{"追加 ->1 >late 期末後", "追加 ->3 >current", "締め日設定 ->- 2003/12/31",
                     "訂正 1>1 late>corrected", "追加 ->0 >last year 期末後"}));
    // The closing date and the marks come back with the ledger.
    ASSERT_EQ(ledgerModel.session().saveFile(path).status, SaveStatus::saved);
    ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
    EXPECT_EQ(ledgerModel.closingDate(), "2003/12/31");
    EXPECT_TRUE(ledgerModel.isLateRow(ledgerModel.document().journal()[0]));
    EXPECT_FALSE(ledgerModel.isLateRow(ledgerModel.document().journal()[1]));
}

}  // namespace
}  // namespace tallyleaf::testing
