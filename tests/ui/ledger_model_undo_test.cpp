// Undo and redo of the ledger model's steps, against the document, the signals the views follow and
// the recovery log.
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ledger/ledger_file.h"
#include "ledger/recovery_log.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temporary_ledgers.h"
#include "ui/ledger_model.h"

namespace tallyleaf::testing {
namespace {

// Three rows of one day and one debit account (equal keys), told apart only by their order.
LedgerDocument undoLedger() {
    return LedgerBuilder()
        .company("見本商店", "3月期末", "2004年度")
        .account("101", "現金", "資産")
        .account("401", "売上", "収益")
        .account("520", "仕入", "費用")
        .account("740", "消耗品費", "費用")
        .entry("2004/01/05", "仕入", "現金", "1,000", "A")
        .entry("2004/01/10", "現金", "売上", "2,000", "B1")
        .entry("2004/01/10", "現金", "売上", "2,000", "B2")
        .entry("2004/01/10", "現金", "売上", "2,000", "B3")
        .entry("2004/01/20", "現金", "売上", "3,000", "C")
        .build();
}

// Credits 現金 500. The key is passed as date digits plus debit account code, e.g. "20040116740" for
// 消耗品費 on 01/16.
JournalRow entry(const char* date, const char* debit, const char* key, const char* description) {
    return {date, debit, "500", "現金", "500", description, key};
}

// What a case expects to see: the journal by descriptions, the chart by names, the company name.
struct Seen {
    std::string journal;
    std::string chart;
    std::string company;

    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << "[" << seen.journal << "] [" << seen.chart << "] [" << seen.company << "]";
    }
};

// Joins descriptions and account names with single spaces; an empty journal or chart gives an
// empty field.
Seen seenIn(const LedgerDocument& document) {
    Seen seen;
    for (const auto row : document.journal()) {
        seen.journal += (seen.journal.empty() ? "" : " ") + std::string(row.description);
    }
    for (const std::string& name : document.accountNames()) {
        // The chart case expects 小口現金 second although it was appended last, so accountNames must
        // come in account-code order.
        seen.chart += (seen.chart.empty() ? "" : " ") + name;
    }
    seen.company = document.company.companyName;
    return seen;
}

// The state every case starts from and must return to after undo.
const Seen kOpened{"A B1 B2 B3 C", "現金 売上 仕入 消耗品費", "見本商店"};

std::string describe(const JournalChange& change) {
    // Added and removed rows print as "+n" and "-n"; reset carries no row and falls through to
    // "reset".
    switch (change.kind) {
        case JournalChange::Kind::rowAdded:
            return "+" + std::to_string(change.row);
        case JournalChange::Kind::rowRemoved:
            return "-" + std::to_string(change.row);
        case JournalChange::Kind::reset:
            break;
    }
    return "reset";
}

class LedgerModelUndoTest : public ::testing::Test {
protected:
    LedgerModelUndoTest() {
        // What the views hear, each told apart from the announcement before it.
        QObject::connect(&ledgerModel, &LedgerModel::journalAboutToChange,
                         [this](JournalChange c) { heard.push_back("about" + describe(c)); });
        QObject::connect(&ledgerModel, &LedgerModel::journalChanged, [this](JournalChange c) {
            heard.push_back("journal" + describe(c));
            expectTheLogToGiveTheDocument();
        });
        QObject::connect(&ledgerModel, &LedgerModel::chartReplaced, [this] {
            heard.push_back("chart");
            expectTheLogToGiveTheDocument();
        });
        QObject::connect(&ledgerModel, &LedgerModel::companyChanged, [this] {
            heard.push_back("company");
            expectTheLogToGiveTheDocument();
        });
        open();
    }

    void open() {
        // Opening raises signals of its own. Checking pauses during the open, and what was heard
        // is cleared, so each case hears only its own steps.
        checkingLog = false;
        EXPECT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened);
        // Copied so undo can be compared with the whole opened document, not only with what Seen
        // shows.
        opened = ledgerModel.document();
        heard.clear();
        checkingLog = true;
    }

    // The file with its recovery log replayed: what a crash now would bring back.
    LedgerDocument replayed() const {
        // Reads the saved file into a fresh document; when no log can be read, the file alone is
        // the result.
        LedgerDocument document;
        EXPECT_EQ(openLedgerFile(document, path), OpenStatus::opened);
        if (const auto log = readRecoveryLog(recoveryPathFor(path))) {
            // A partly written last record fails the test even if the replay still matches.
            EXPECT_FALSE(log->tornTail);
            EXPECT_TRUE(applyChanges(document, log->changes));
        }
        return document;
    }

    // Every change is in the log before the views hear of it.
    void expectTheLogToGiveTheDocument() {
        if (checkingLog) {
            EXPECT_EQ(replayed(), ledgerModel.document());
        }
    }

    // Hands back what was heard and empties the list, so each check sees only the signals since
    // the previous one.
    std::vector<std::string> takeHeard() { return std::exchange(heard, {}); }

    QUndoStack& stack() { return ledgerModel.undoStack(); }

    TemporaryLedgers files;
    const std::string path = files.save(undoLedger(), "undo.tlyb");
    LedgerModel ledgerModel;
    LedgerDocument opened;
    std::vector<std::string> heard;
    // Off while opening and wherever the file and log at path no longer describe the model's
    // document.
    bool checkingLog = false;
};

using Strings = std::vector<std::string>;

TEST_F(LedgerModelUndoTest, EachStepUndoesAndRedoesExactly) {
    struct Case {
        const char* name;
        std::function<void(LedgerModel&)> action;
        const char* step;  // the step's text
        Seen after;
        Strings actionHeard;  // redo hears the same
        Strings undoHeard;
    };
    // The added 小口現金 has code 102.
    auto chart = undoLedger().accounts();
    chart.push_back({"102", "小口現金", "資産", "", "", "5,000"});
    const Case cases[] = {
        {"add",
         [](LedgerModel& w) {
             w.addJournalRow(entry("2004/01/16", "消耗品費", "20040116740", "D"));
         },
         "仕訳の追加 2004/01/16 消耗品費",
         {"A B1 B2 B3 D C", kOpened.chart, kOpened.company},
         {"about+4", "journal+4"},
         {"about-4", "journal-4"}},
        {"add after equal keys",
         [](LedgerModel& w) { w.addJournalRow(entry("2004/01/10", "現金", "20040110101", "B4")); },
         "仕訳の追加 2004/01/10 現金",
         {"A B1 B2 B3 B4 C", kOpened.chart, kOpened.company},
         {"about+4", "journal+4"},
         {"about-4", "journal-4"}},
        {"delete the middle of equal keys",
         [](LedgerModel& w) { w.removeJournalRow(2); },
         "仕訳の削除 2004/01/10 現金",
         {"A B1 B3 C", kOpened.chart, kOpened.company},
         {"about-2", "journal-2"},
         {"about+2", "journal+2"}},
        {"delete the first",
         [](LedgerModel& w) { w.removeJournalRow(0); },
         "仕訳の削除 2004/01/05 仕入",
         {"B1 B2 B3 C", kOpened.chart, kOpened.company},
         {"about-0", "journal-0"},
         {"about+0", "journal+0"}},
        {"correction that moves the row",
         [](LedgerModel& w) {
             // C2 on 01/05 with key account 101 sorts before A, whose debit 仕入 is 520. The row
             // leaves 4 and enters at 0, so a correction is heard as a removal and then an add.
             w.correctJournalRow(4, entry("2004/01/05", "現金", "20040105101", "C2"));
         },
         "仕訳の訂正 2004/01/05 現金",
         {"C2 A B1 B2 B3", kOpened.chart, kOpened.company},
         {"about-4", "journal-4", "about+0", "journal+0"},
         {"about-0", "journal-0", "about+4", "journal+4"}},
        {"correction of the middle of equal keys",
         [](LedgerModel& w) {
             // Keeping its key, B2x leaves 2 and goes after the last equal key, B3, ending at 3
             // rather than back at 2.
             w.correctJournalRow(2, entry("2004/01/10", "現金", "20040110101", "B2x"));
         },
         "仕訳の訂正 2004/01/10 現金",
         {"A B1 B3 B2x C", kOpened.chart, kOpened.company},
         {"about-2", "journal-2", "about+3", "journal+3"},
         {"about-3", "journal-3", "about+2", "journal+2"}},
        {"chart",
         [&chart](LedgerModel& w) { w.replaceChart(chart); },
         "勘定科目の変更",
         {kOpened.journal, "現金 小口現金 売上 仕入 消耗品費", kOpened.company},
         {"chart"},
         {"chart"}},
        {"company",
         [](LedgerModel& w) {
             w.setCompany({"新商事", "12月期末", "2005年度"});
         },
         "基礎情報の変更",
         {kOpened.journal, kOpened.chart, "新商事"},
         {"company"},
         {"company"}},
    };
    ASSERT_EQ(seenIn(opened), kOpened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();

        c.action(ledgerModel);
        const LedgerDocument afterAction = ledgerModel.document();
        EXPECT_EQ(seenIn(afterAction), c.after);
        EXPECT_EQ(takeHeard(), c.actionHeard);
        // Each action makes exactly one step, named by c.step.
        ASSERT_EQ(stack().count(), 1);
        EXPECT_EQ(stack().undoText(), QString::fromUtf8(c.step));

        stack().undo();
        // Undo must give back the exact opened document, which covers amounts and keys as well as
        // descriptions.
        EXPECT_EQ(ledgerModel.document(), opened);
        EXPECT_EQ(takeHeard(), c.undoHeard);
        EXPECT_EQ(stack().redoText(), QString::fromUtf8(c.step));
        EXPECT_FALSE(stack().canUndo());

        stack().redo();
        EXPECT_EQ(ledgerModel.document(), afterAction);
        EXPECT_EQ(takeHeard(), c.actionHeard);

        stack().undo();
        EXPECT_EQ(ledgerModel.document(), opened);
        EXPECT_EQ(takeHeard(), c.undoHeard);
        // Even back at the opened contents after this round of undo and redo, the model still
        // reports unsaved changes.
        EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
    }
}

TEST_F(LedgerModelUndoTest, AChartOrCompanyHandedBackUnchangedMakesNoStep) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"chart", [&] { ledgerModel.replaceChart(undoLedger().accounts()); }},
        {"company", [&] { ledgerModel.setCompany(undoLedger().company); }},
    };
    for (const auto& [what, handBack] : cases) {
        SCOPED_TRACE(what);
        open();
        handBack();
        EXPECT_EQ(stack().count(), 0);
        EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
        // The views refresh all the same, as they always did.
        EXPECT_EQ(takeHeard(), Strings{what});
    }
}

TEST_F(LedgerModelUndoTest, AnotherLedgerBeginsWithNothingToUndo) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"opened", [&] { ASSERT_EQ(ledgerModel.session().openFile(path), OpenStatus::opened); }},
        {"cleared", [&] { ledgerModel.clear(); }},
        {"journal emptied for a new ledger", [&] { ledgerModel.emptyJournal(); }},
        {"new ledger without a file", [&] { ledgerModel.clearCurrentPath(); }},
        {"restored",
         [&] { ASSERT_TRUE(ledgerModel.session().restore({}, files.path("none.recovery"))); }},
    };
    for (const auto& [what, beginAnother] : cases) {
        SCOPED_TRACE(what);
        open();
        // Remove, undo, then remove again: one step to undo, and the first removal's redo is
        // dropped.
        ledgerModel.removeJournalRow(0);
        ledgerModel.undoStack().undo();
        ledgerModel.removeJournalRow(1);
        ASSERT_TRUE(stack().canUndo());
        // After beginAnother, the file and log at path no longer describe the model's document.
        checkingLog = false;

        beginAnother();
        EXPECT_EQ(stack().count(), 0);
        EXPECT_FALSE(stack().canUndo());
        EXPECT_FALSE(stack().canRedo());
    }
}

TEST_F(LedgerModelUndoTest, UndoAfterASaveMakesTheDocumentUnsavedAgain) {
    ledgerModel.addJournalRow(entry("2004/01/16", "消耗品費", "20040116740", "D"));
    ledgerModel.setCompany({"新商事", "", ""});
    ASSERT_EQ(ledgerModel.session().saveFile(path).status, SaveStatus::saved);
    const LedgerDocument saved = ledgerModel.document();
    ASSERT_FALSE(ledgerModel.hasUnsavedChanges());
    // Saving keeps both steps on the stack, so they can still be undone.
    EXPECT_EQ(stack().count(), 2);

    stack().undo();
    // One undo past the save point marks the document unsaved again.
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
    EXPECT_EQ(seenIn(ledgerModel.document()).company, "見本商店");
    stack().undo();
    EXPECT_EQ(seenIn(ledgerModel.document()).journal, kOpened.journal);

    // The log after the save starts from the saved file and takes both steps back.
    EXPECT_EQ(replayed(), ledgerModel.document());
    stack().redo();
    stack().redo();
    EXPECT_EQ(ledgerModel.document(), saved);
    // Redoing both steps gives back the saved contents, yet the model still reports unsaved
    // changes.
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
}

// Changes to a ledger that another program holds are allowed but not logged; so are their undos.
TEST_F(LedgerModelUndoTest, AReadOnlyLedgerUndoesWithoutWritingALog) {
    ledgerModel.session().holdFile(std::nullopt, true);
    checkingLog = false;
    // The session holds the ledger read-only, so no log is written and replayed() cannot match.
    ledgerModel.removeJournalRow(2);
    stack().undo();
    EXPECT_EQ(ledgerModel.document(), opened);
    stack().redo();
    EXPECT_EQ(seenIn(ledgerModel.document()).journal, "A B1 B3 C");
    // Neither the removal nor its undo and redo create a recovery log.
    EXPECT_FALSE(std::filesystem::exists(recoveryPathFor(path)));
}

TEST_F(LedgerModelUndoTest, ALongSessionReplaysFromTheLogAsTheUserSawIt) {
    ledgerModel.removeJournalRow(2);                                                     // B2
    ledgerModel.addJournalRow(entry("2004/01/10", "現金", "20040110101", "B4"));         // after B3
    ledgerModel.correctJournalRow(0, entry("2004/01/10", "現金", "20040110101", "A2"));  // after B4
    ledgerModel.setCompany({"新商事", "", ""});
    const LedgerDocument done = ledgerModel.document();
    ASSERT_EQ(seenIn(done).journal, "B1 B3 B4 A2 C");

    // Undoes the company change, the correction of A, and the add of B4, in that order.
    stack().undo();
    stack().undo();
    stack().undo();
    EXPECT_EQ(seenIn(ledgerModel.document()).journal, "A B1 B3 C");
    stack().redo();
    EXPECT_EQ(seenIn(ledgerModel.document()).journal, "A B1 B3 B4 C");
    // A new step drops the ones undone after it.
    ledgerModel.removeJournalRow(1);
    EXPECT_FALSE(stack().canRedo());
    while (stack().canUndo()) stack().undo();
    EXPECT_EQ(ledgerModel.document(), opened);
    while (stack().canRedo()) stack().redo();
    EXPECT_EQ(seenIn(ledgerModel.document()).journal, "A B3 B4 C");

    // The same document again after a crash, here and now.
    EXPECT_EQ(replayed(), ledgerModel.document());
}

}  // namespace
}  // namespace tallyleaf::testing
