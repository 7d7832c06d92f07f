// The ledger session without any window: steps and what takes them back, the history and its
// texts, lateness, saving under another name, and a file another program holds.
#include "session/ledger_session.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ledger/change_history.h"
#include "ledger/ledger_file.h"
#include "ledger/recovery_log.h"
#include "session/ledger_steps.h"
#include "session/session_clock.h"
#include "session/step_description.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {
namespace {

// Seconds since the epoch of a local time, as a clock of the caller would give them.
std::int64_t sessionLocalSeconds(int year, int month, int day, int hour, int minute) {
    // Zeroed, so every field that is not set below, the seconds included, starts at zero.
    struct tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // A negative value lets mktime decide whether daylight saving applies at that local time.
    parts.tm_isdst = -1;
    // mktime reads the fields as local time and returns seconds since the epoch, the same kind of
    // value the session's clock supplies.
    return static_cast<std::int64_t>(std::mktime(&parts));
}

// Two journal rows, A on 2004/01/05 and C on 2004/01/20, both with debit "現金". The lateness cases
// rely on 2004/01/20 being the last journal date.
LedgerDocument sessionLedger() {
    return LedgerBuilder()
        .company("扉商店", "3月期末", "2004年度")
        .account("101", "現金", "資産")
        .account("401", "売上", "収益")
        .account("520", "消耗品費", "費用")
        .entry("2004/01/05", "現金", "売上", "1,000", "A")
        .entry("2004/01/20", "現金", "売上", "3,000", "C")
        .build();
}

// Builds a row whose key follows the key rule: "現金" maps to code "101" and any other debit account
// to "520". For example, "2004/01/25" with "現金" gives "20040125101". The fixed offsets require a
// yyyy/mm/dd date.
JournalRow sessionRow(const std::string& date, const std::string& debit,
                      const std::string& description) {
    const std::string code = debit == "現金" ? "101" : "520";
    const std::string key = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + code;
    return {date, debit, "500", "売上", "500", description, key};
}

// Descriptions in journal order. The tests use them to see where a row has moved to.
std::vector<std::string> sessionDescriptions(const LedgerDocument& document) {
    std::vector<std::string> descriptions;
    for (const JournalRowView row : document.journal()) descriptions.emplace_back(row.description);
    return descriptions;
}

// Every call of the session, as a word, in order.
class HeardCalls final : public SessionObserver {
public:
    void companyChanged() override { heard.push_back("company"); }
    void chartReplaced() override { heard.push_back("chart"); }
    void journalAboutToChange(JournalChange c) override {
        heard.push_back("about" + std::to_string(c.row));
    }
    void journalChanged(JournalChange c) override {
        heard.push_back("journal" + std::to_string(c.row));
    }
    void currentPathChanged() override { heard.push_back("path"); }
    void documentReplaced() override { heard.push_back("document"); }
    void fileStateChanged() override { heard.push_back("state"); }
    void saved() override { heard.push_back("saved"); }
    void changeHistoryChanged() override { heard.push_back("history"); }
    void changeHistoryNotWritten(const std::string&) override { heard.push_back("unwritten"); }
    void stepsForgotten() override { heard.push_back("forgotten"); }

    std::vector<std::string> heard;
};

// Members are initialised in declaration order. The folder must exist before path is built from
// it, and calls before session, which is given its address.
class LedgerSessionTest : public ::testing::Test {
protected:
    // Writes the two-row ledger to path for each test, and gives the session a clock that reads
    // the member now, so a test changes the time by assigning to now.
    LedgerSessionTest() {
        LedgerDocument book = sessionLedger();
        EXPECT_EQ(saveLedgerFile(book, path).status, SaveStatus::saved);
        session.setNow([this] { return now; });
    }

    // Applies a step's changes as a made step and returns the changes that undo it.
    std::vector<LedgerChange> make(const LedgerStep& step) {
        return session.apply(step.changes, HistoryEntry::Step::made);
    }

    ScratchDirectory folder;
    const std::string path = folder.file("books.tlyb");
    std::int64_t now = sessionLocalSeconds(2004, 1, 20, 10, 30);
    HeardCalls calls;
    LedgerSession session{&calls};
};

TEST_F(LedgerSessionTest, AStepsUndoingChangesTakeItBackAndTheirOwnRedoIt) {
    ASSERT_EQ(session.openFile(path), OpenStatus::opened);
    calls.heard.clear();
    // Correcting row 0 to 2004/01/25 moves it after C, so the journal reports the row leaving
    // index 0 and arriving at index 1.
    const auto undoing =
        make(correctEntryStep(session.document(), 0, sessionRow("2004/01/25", "現金", "A'")));
    // The history hears first, then the journal, row by row, then the file's state.
    EXPECT_EQ(calls.heard, (std::vector<std::string>{"history", "about0", "journal0", "about1",
                                                     "journal1", "state"}));
    EXPECT_EQ(sessionDescriptions(session.document()), (std::vector<std::string>{"C", "A'"}));
    // The index where the corrected row now stands.
    EXPECT_EQ(session.lastPlacedRow(), 1u);
    // The log holds the changes made, in order.
    const auto logged = readRecoveryLog(recoveryPathFor(path));
    ASSERT_TRUE(logged.has_value());
    // Two changes are logged for one correction, matching the two journal notifications.
    EXPECT_EQ(logged->changes.size(), 2u);

    // Applying the undoing changes returns, in turn, the changes that redo them.
    const auto redoing = session.apply(undoing, HistoryEntry::Step::undone);
    EXPECT_EQ(sessionDescriptions(session.document()), (std::vector<std::string>{"A", "C"}));
    // The undo restores the journal exactly, keys included.
    EXPECT_EQ(session.document().journal().toRows(), sessionLedger().journal().toRows());
    session.apply(redoing, HistoryEntry::Step::redone);
    EXPECT_EQ(sessionDescriptions(session.document()), (std::vector<std::string>{"C", "A'"}));

    const auto history = readChangeHistory(historyPathFor(path));
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->entries, session.changeHistory().entries);
    ASSERT_EQ(history->entries.size(), 3u);
    const HistoryEntry::Step steps[] = {HistoryEntry::Step::made, HistoryEntry::Step::undone,
                                        HistoryEntry::Step::redone};
    // Position before and after for each entry: the row moves from 0 to 1 when made, back when
    // undone, and again when redone.
    const std::uint64_t positions[][2] = {{0, 1}, {1, 0}, {0, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HistoryEntry& entry = history->entries[i];
        EXPECT_EQ(entry.kind, HistoryEntry::Kind::corrected);
        EXPECT_EQ(entry.step, steps[i]);
        EXPECT_EQ(entry.positionBefore, positions[i][0]);
        EXPECT_EQ(entry.positionAfter, positions[i][1]);
        // now is 2004-01-20 10:30 local, written without a zone and with zero seconds.
        EXPECT_EQ(entry.localTime, "2004-01-20T10:30:00");
        EXPECT_EQ(entry.utcSeconds, now);
    }
}

// An import's rows: each told in the history as a step of its own, every change logged, and
// the whole taken back and remade as one.
TEST_F(LedgerSessionTest, ManyStepsAreToldOneByOneAndLoggedAsTheyWereMade) {
    ASSERT_EQ(session.openFile(path), OpenStatus::opened);
    // The correction is built before any step is applied. It still names row A as index 0, because
    // B (2004/01/10) sorts after A (2004/01/05).
    const std::vector<std::vector<LedgerChange>> steps{
        addEntryStep(sessionRow("2004/01/10", "現金", "B")).changes,
        correctEntryStep(session.document(), 0, sessionRow("2004/01/05", "現金", "A'")).changes,
        addEntryStep(sessionRow("2004/01/21", "消耗品費", "D")).changes,
    };
    // Returns one list of undoing changes for each step.
    const auto undoing = session.applySteps(steps, HistoryEntry::Step::made);
    const std::vector<std::string> booked{"A'", "B", "C", "D"};
    EXPECT_EQ(sessionDescriptions(session.document()), booked);

    const auto history = readChangeHistory(historyPathFor(path));
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->entries, session.changeHistory().entries);
    // One history entry for each step, not one for the whole batch.
    ASSERT_EQ(history->entries.size(), 3u);
    EXPECT_EQ(history->entries[1].kind, HistoryEntry::Kind::corrected);
    EXPECT_EQ(history->entries[2].after.description, "D");

    // The log brings the file to the same state after a crash.
    const auto logged = readRecoveryLog(recoveryPathFor(path));
    ASSERT_TRUE(logged.has_value());
    // The file on disk is still the unsaved original. Replaying the logged changes on it must
    // reproduce the session's journal.
    LedgerDocument recovered;
    ASSERT_EQ(openLedgerFile(recovered, path), OpenStatus::opened);
    ASSERT_TRUE(applyChanges(recovered, logged->changes));
    EXPECT_EQ(recovered.journal().toRows(), session.document().journal().toRows());

    const auto redoing = session.applySteps(undoing, HistoryEntry::Step::undone);
    EXPECT_EQ(session.document().journal().toRows(), sessionLedger().journal().toRows());
    session.applySteps(redoing, HistoryEntry::Step::redone);
    EXPECT_EQ(sessionDescriptions(session.document()), booked);
    // Nine entries: each of the three steps is told once as made, once as undone and once as
    // redone.
    EXPECT_EQ(readChangeHistory(historyPathFor(path))->entries.size(), 9u);
}

TEST_F(LedgerSessionTest, EachStepIsNamedForTheEditMenu) {
    const LedgerDocument book = sessionLedger();
    struct Case {
        LedgerStep step;
        std::string text;
    };
    // Each text is the step's caption; entry steps add a date and debit account.
    const Case cases[] = {
        {addEntryStep(sessionRow("2004/01/16", "消耗品費", "紙")),
         "仕訳の追加 2004/01/16 消耗品費"},
        // A deleted row is named as it stood, a corrected one as it becomes.
        {deleteEntryStep(book, 1), "仕訳の削除 2004/01/20 現金"},
        {correctEntryStep(book, 0, sessionRow("2004/01/06", "消耗品費", "A")),
         "仕訳の訂正 2004/01/06 消耗品費"},
        {chartStep(book.accounts()), "勘定科目の変更"},
        {companyStep(book.company), "基礎情報の変更"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.step.text, c.text);
}

// When no closing date is set, the last journal date stands in for it. A row is late when its date
// is on or before that date and it is entered on a later day. The cases check both halves.
TEST_F(LedgerSessionTest, ARowIsLateWhenDatedByTheClosingDateAndEnteredAfterIt) {
    const LedgerDocument book = sessionLedger();  // its last date 2004/01/20
    struct Case {
        const char* name;
        int changeDay;  // of January 2004, late in the evening
        std::string closingDate;
        std::string rowDate;
        bool late;
    };
    const Case cases[] = {
        {"dated before the last journal date, entered after it", 25, "", "2004/01/10", true},
        {"dated after the last journal date", 25, "", "2004/01/24", false},
        {"entered on the closing day itself", 20, "", "2004/01/10", false},
        {"a closing date set earlier than the journal's", 25, "2003/12/31", "2004/01/10", false},
        {"dated on the closing date", 25, "2003/12/31", "2003/12/31", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time is 23:59, so the "entered on the closing day itself" case shows that only the
        // day counts, not the hour.
        const HistoryEntry entry =
            describeStep(book, addEntryStep(sessionRow(c.rowDate, "現金", "x")).changes,
                         HistoryEntry::Step::made, c.closingDate,
                         sessionLocalSeconds(2004, 1, c.changeDay, 23, 59));
        EXPECT_EQ(entry.kind, HistoryEntry::Kind::added);
        EXPECT_EQ(entry.late, c.late);
    }

    // The session follows the marks as rows are corrected, and reads them back with the file.
    ASSERT_EQ(session.openFile(path), OpenStatus::opened);
    // Entered on 2004/01/25 and dated 2004/01/10, before the last journal date of 2004/01/20, the
    // added row is late and lands at index 1, between A and C.
    now = sessionLocalSeconds(2004, 1, 25, 10, 30);
    make(addEntryStep(sessionRow("2004/01/10", "現金", "late")));
    EXPECT_TRUE(session.isLateRow(session.document().journal()[1]));
    // Moved to 2004/01/22, after the last journal date, the row now stands at index 2 and is no
    // longer late.
    make(correctEntryStep(session.document(), 1, sessionRow("2004/01/22", "現金", "moved")));
    EXPECT_FALSE(session.isLateRow(session.document().journal()[2]));
    // Returns true only when the date changes, so setting the same date again returns false.
    ASSERT_TRUE(session.setClosingDate("2004/01/31"));
    EXPECT_FALSE(session.setClosingDate("2004/01/31"));
    // On 2004/02/02 a row dated 2004/01/21 falls on or before the 2004/01/31 closing date, so it
    // is late. It sorts before "moved" at index 2.
    now = sessionLocalSeconds(2004, 2, 2, 9, 0);
    make(addEntryStep(sessionRow("2004/01/21", "現金", "late again")));
    ASSERT_EQ(session.saveFile(path).status, SaveStatus::saved);

    // A second session rebuilds the closing date and the late marks from what was saved.
    LedgerSession again;
    ASSERT_EQ(again.openFile(path), OpenStatus::opened);
    EXPECT_EQ(again.closingDate(), "2004/01/31");
    EXPECT_EQ(sessionDescriptions(again.document()),
              (std::vector<std::string>{"A", "C", "late again", "moved"}));
    EXPECT_TRUE(again.isLateRow(again.document().journal()[2]));
    EXPECT_FALSE(again.isLateRow(again.document().journal()[3]));
}

TEST_F(LedgerSessionTest, SavingUnderANewNameCarriesTheHistoryAndTakesTheNewNamesLock) {
    // No holder means nobody else has the file, and open() then takes the lock the claim carries.
    FileClaim claim = session.claim(path);
    ASSERT_FALSE(claim.holder.has_value());
    ASSERT_EQ(session.open(path, std::move(claim)), OpenStatus::opened);
    EXPECT_TRUE(session.holdsLockOn(path));
    make(addEntryStep(sessionRow("2004/01/10", "現金", "B")));
    // A snapshot to show below that later steps never reach the old name's history.
    const std::string oldHistory = readWholeFile(historyPathFor(path));

    const std::string renamed = folder.file("renamed.tlyb");
    calls.heard.clear();
    const SaveOutcome outcome = session.save(renamed);
    ASSERT_TRUE(outcome.saved());
    // Saving under a new name tells the path first, then the file state, then the save.
    EXPECT_EQ(calls.heard, (std::vector<std::string>{"path", "state", "saved"}));
    EXPECT_TRUE(session.holdsLockOn(renamed));
    EXPECT_FALSE(session.holdsLockOn(path));
    // The same records, under a header that names the new ledger as their own.
    const std::string carriedBytes = readWholeFile(historyPathFor(renamed));
    EXPECT_EQ(historyRecords(carriedBytes), historyRecords(oldHistory));
    // Stripping the records from the carried bytes leaves the header, which must name the new file
    // by its base name.
    EXPECT_EQ(carriedBytes.substr(0, carriedBytes.size() - historyRecords(carriedBytes).size()),
              historyHeader("renamed.tlyb"));
    // The old name's recovery log is gone once the save succeeds.
    EXPECT_FALSE(std::filesystem::exists(recoveryPathFor(path)));

    make(deleteEntryStep(session.document(), 0));
    EXPECT_EQ(readWholeFile(historyPathFor(path)), oldHistory);
    const auto carried = readChangeHistory(historyPathFor(renamed));
    ASSERT_TRUE(carried.has_value());
    // The carried addition plus the deletion made after the rename.
    ASSERT_EQ(carried->entries.size(), 2u);
    EXPECT_EQ(carried->entries[1].kind, HistoryEntry::Kind::deleted);
}

TEST_F(LedgerSessionTest, AFileAnotherProgramHoldsOpensReadOnlyAndIsNeverWritten) {
    // Stands in for another program by holding the lock itself. The variant holds a LedgerLock
    // while the lock is kept.
    LedgerLock::Attempt other = LedgerLock::acquire(path);
    ASSERT_TRUE(std::holds_alternative<LedgerLock>(other));
    const std::string bytes = readWholeFile(path);

    FileClaim claim = session.claim(path);
    // The claim reports a non-empty holder and carries no lock, so the file opens read-only.
    ASSERT_TRUE(claim.holder.has_value());
    EXPECT_FALSE(claim.holder->empty());
    EXPECT_FALSE(claim.lock.has_value());
    ASSERT_EQ(session.open(path, std::move(claim)), OpenStatus::opened);
    EXPECT_TRUE(session.isReadOnly());

    // The edit still applies in memory. The closing date is refused, and both save and takeOver
    // report the holder.
    make(addEntryStep(sessionRow("2004/01/10", "現金", "B")));
    EXPECT_FALSE(session.setClosingDate("2004/01/31"));
    const SaveOutcome refused = session.save(path);
    EXPECT_FALSE(refused.saved());
    EXPECT_TRUE(refused.heldBy.has_value());
    EXPECT_TRUE(session.takeOver(path).heldBy.has_value());
    EXPECT_TRUE(session.isReadOnly());
    // Neither the file nor a log nor a history of the holder's was touched.
    EXPECT_EQ(readWholeFile(path), bytes);
    // Only the ledger and the other holder's lock file exist: no log or history was created.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{".books.tlyb.lock", "books.tlyb"}));

    // Once the holder lets go, the read-only session may take the file over.
    other = LedgerLock::Unavailable{};
    EXPECT_FALSE(session.takeOver(path).refused());
    EXPECT_FALSE(session.isReadOnly());
    EXPECT_TRUE(session.holdsLockOn(path));
    // Once the session holds the lock, claiming again reports it as already held.
    EXPECT_TRUE(session.claim(path).alreadyHeld);
    EXPECT_TRUE(session.save(path).saved());
}

// No save replaces a file that another program changed since this session read or wrote it;
// one rewritten with the very bytes this session read loses nothing and is saved over.
TEST_F(LedgerSessionTest, ASaveNeverReplacesWhatAnotherProgramChanged) {
    // The other program's version: the same ledger with one extra row.
    LedgerDocument changed = sessionLedger();
    changed.addJournalRow(sessionRow("2004/01/30", "現金", "the other program's"));
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool refused;
    };
    const Case cases[] = {
        {"saved over by another program",
         [&] {
             LedgerDocument other = changed;
             ASSERT_EQ(saveLedgerFile(other, path).status, SaveStatus::saved);
         },
         true},
        {"rewritten in place with the same size",
         [&] {
             std::string bytes = readWholeFile(path);
             // Flipping the lowest bit of the middle byte keeps the size, so size alone cannot
             // show the file unchanged.
             bytes[bytes.size() / 2] ^= 1;
             writeWholeFile(path, bytes);
         },
         true},
        {"rewritten with the same bytes", [&] { writeWholeFile(path, readWholeFile(path)); },
         false},
        {"removed", [&] { std::filesystem::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly written ledger and a new session.
        LedgerDocument book = sessionLedger();
        ASSERT_EQ(saveLedgerFile(book, path).status, SaveStatus::saved);
        LedgerSession reader;
        ASSERT_EQ(reader.open(path, reader.claim(path)), OpenStatus::opened);
        reader.apply(addEntryStep(sessionRow("2004/01/10", "現金", "B")).changes,
                     HistoryEntry::Step::made);
        // The first save goes through: what a later one compares with is what it wrote.
        ASSERT_TRUE(reader.save(path).saved());
        reader.apply(addEntryStep(sessionRow("2004/01/11", "現金", "B2")).changes,
                     HistoryEntry::Step::made);
        c.meanwhile();
        // Captures whatever the other program left, so a refused save can be shown not to have
        // touched it.
        const bool existed = std::filesystem::exists(path);
        const std::string there = existed ? readWholeFile(path) : std::string();

        const SaveOutcome outcome = reader.save(path);

        EXPECT_EQ(outcome.changedElsewhere, c.refused);
        EXPECT_EQ(outcome.saved(), !c.refused);
        // A refused save keeps the changes marked unsaved.
        EXPECT_EQ(reader.hasUnsavedChanges(), c.refused);
        if (c.refused) {
            EXPECT_EQ(readWholeFile(path), there);
        }
    }
}

// A session that opened the file read-only takes it over once the holder lets go, but only when
// the file is still what it read: the holder may have saved its own work before letting go.
TEST_F(LedgerSessionTest, ATakeOverAfterTheHolderSavedIsRefused) {
    LedgerLock::Attempt other = LedgerLock::acquire(path);
    ASSERT_TRUE(std::holds_alternative<LedgerLock>(other));
    // Opened while the other lock is held, so read-only.
    ASSERT_EQ(session.open(path, session.claim(path)), OpenStatus::opened);
    ASSERT_TRUE(session.isReadOnly());
    make(addEntryStep(sessionRow("2004/01/10", "現金", "mine")));

    LedgerDocument theirs = sessionLedger();
    theirs.addJournalRow(sessionRow("2004/01/12", "現金", "theirs"));
    // The holder saves different content and then lets go.
    ASSERT_EQ(saveLedgerFile(theirs, path).status, SaveStatus::saved);
    const std::string saved = readWholeFile(path);
    other = LedgerLock::Unavailable{};

    // The lock is now free, so heldBy is empty, but the bytes differ from what the session read.
    const TakeOverRefusal refusal = session.takeOver(path);
    EXPECT_TRUE(refusal.changedElsewhere);
    EXPECT_FALSE(refusal.heldBy);
    EXPECT_TRUE(session.isReadOnly());
    EXPECT_FALSE(session.holdsLockOn(path));
    EXPECT_EQ(readWholeFile(path), saved);
    // Under another name nothing is lost.
    EXPECT_TRUE(session.saveAsNew(folder.file("mine.tlyb")).saved());
}

// Changes thrown away leave a 破棄 in the history: at quitting, when another ledger is opened,
// and when the changes a crashed program left are not taken back.
TEST_F(LedgerSessionTest, ThrowingChangesAwayIsKeptInTheHistory) {
    // Renders each entry as its caption, with "(破棄)" appended when thrown away, then the
    // discarded-step count for a discard entry or the row's description otherwise.
    const auto descriptions = [](const ChangeHistory& history) {
        std::vector<std::string> lines;
        for (const HistoryEntry& entry : history.entries) {
            lines.push_back(std::string(historyKindCaption(entry.kind)) +
                            (entry.thrownAway ? "(破棄)" : "") +
                            (entry.kind == HistoryEntry::Kind::discarded
                                 ? " " + std::to_string(entry.discardedSteps)
                                 : " " + entry.after.description));
        }
        return lines;
    };
    ASSERT_EQ(session.openFile(path), OpenStatus::opened);
    make(addEntryStep(sessionRow("2004/01/10", "現金", "kept")));
    ASSERT_TRUE(session.save(path).saved());
    make(addEntryStep(sessionRow("2004/01/11", "現金", "quit")));
    ASSERT_TRUE(session.setClosingDate("2004/01/31"));
    // Two unsaved entry steps surround a closing-date change before everything unsaved is thrown
    // away.
    make(addEntryStep(sessionRow("2004/01/12", "現金", "quit too")));
    session.throwAwayUnsavedChanges();
    // Throwing the changes away also removes the recovery log.
    EXPECT_FALSE(std::filesystem::exists(recoveryPathFor(path)));

    // Only the two unsaved entry steps are marked and counted. The closing-date entry carries no
    // mark and is outside the count of 2.
    const std::vector<std::string> quitting{"追加 kept", "追加(破棄) quit", "締め日設定 ",
                                            "追加(破棄) quit too", "破棄 2"};
    EXPECT_EQ(descriptions(session.changeHistory()), quitting);
    // The history in memory and the one on disk agree.
    EXPECT_EQ(descriptions(*readChangeHistory(historyPathFor(path))), quitting);

    // A program that ends without saving leaves its steps in the log; the next one is told
    // No at the restore question.
    {
        LedgerSession crashed;
        ASSERT_EQ(crashed.openFile(path), OpenStatus::opened);
        crashed.holdFile(std::nullopt, false);
        // When the block ends, the session is destroyed without saving, so its step stays in the
        // recovery log, as the assertion after the next open shows.
        crashed.apply(addEntryStep(sessionRow("2004/01/13", "現金", "crashed")).changes,
                      HistoryEntry::Step::made);
    }
    LedgerSession next;
    ASSERT_EQ(next.openFile(path), OpenStatus::opened);
    const auto recovered = readRecoveryLog(recoveryPathFor(path));
    ASSERT_TRUE(recovered.has_value());
    // Refusing the restore appends the crashed step as thrown away plus a discard entry counting
    // 1, and removes the log.
    next.throwAwayRecovered(*recovered, recoveryPathFor(path));
    EXPECT_FALSE(std::filesystem::exists(recoveryPathFor(path)));
    std::vector<std::string> restoreRefused = quitting;
    restoreRefused.insert(restoreRefused.end(), {"追加(破棄) crashed", "破棄 1"});
    EXPECT_EQ(descriptions(*readChangeHistory(historyPathFor(path))), restoreRefused);
    EXPECT_FALSE(next.isLateRow(sessionRow("2004/01/13", "現金", "crashed")));
}

// A history that is there but cannot be read is never written to: it is left as it is.
TEST_F(LedgerSessionTest, AnUnreadableHistoryIsNeverAppendedTo) {
    // A directory in place of the history file makes reading it fail with EISDIR.
    std::filesystem::create_directory(historyPathFor(path));
    ASSERT_EQ(session.openFile(path), OpenStatus::opened);
    EXPECT_EQ(session.changeHistory().unreadable, EISDIR);
    make(addEntryStep(sessionRow("2004/01/10", "現金", "B")));
    // The directory stays empty, while the in-memory history still records the step.
    EXPECT_TRUE(std::filesystem::is_empty(historyPathFor(path)));
    EXPECT_EQ(session.changeHistory().entries.size(), 1U);
}

TEST_F(LedgerSessionTest, ANewFileNeverReplacesOneThereAndLeavesNothingWhenRefused) {
    // Steps made before the session has any file; they are written out at the first saveAsNew.
    make(companyStep(sessionLedger().company));
    make(chartStep(sessionLedger().accounts()));
    struct Case {
        const char* name;
        bool fileThere;
        bool heldElsewhere;
    };
    for (const Case c : {Case{"a file there", true, false}, Case{"held elsewhere", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string target = folder.file("taken.tlyb");
        if (c.fileThere) writeWholeFile(target, "keep me");
        std::optional<LedgerLock::Attempt> other;
        // The other holder locks a target that does not exist yet.
        if (c.heldElsewhere) other = LedgerLock::acquire(target);
        const std::vector<std::string> before = folder.entries();

        const SaveOutcome outcome = session.saveAsNew(target);
        EXPECT_FALSE(outcome.saved());
        EXPECT_EQ(outcome.exists, c.fileThere);
        EXPECT_EQ(outcome.heldBy.has_value(), c.heldElsewhere);
        // A refused saveAsNew creates nothing: no ledger, lock, log or history.
        EXPECT_EQ(folder.entries(), before);
        // The session still has no file name after either refusal.
        EXPECT_EQ(session.document().currentPath(), "");
        if (c.fileThere) {
            EXPECT_EQ(readWholeFile(target), "keep me");
            std::filesystem::remove(target);
        }
    }

    const std::string fresh = folder.file("fresh.tlyb");
    // The first successful save takes the lock, clears the unsaved state, and writes both earlier
    // steps into the new history.
    ASSERT_TRUE(session.saveAsNew(fresh).saved());
    EXPECT_EQ(session.document().currentPath(), fresh);
    EXPECT_TRUE(session.holdsLockOn(fresh));
    EXPECT_FALSE(session.hasUnsavedChanges());
    LedgerDocument opened;
    ASSERT_EQ(openLedgerFile(opened, fresh), OpenStatus::opened);
    EXPECT_EQ(opened.company, sessionLedger().company);
    const auto history = readChangeHistory(historyPathFor(fresh));
    ASSERT_TRUE(history.has_value());
    ASSERT_EQ(history->entries.size(), 2u);
    EXPECT_EQ(history->entries[0].kind, HistoryEntry::Kind::companyChanged);
    EXPECT_EQ(history->entries[1].kind, HistoryEntry::Kind::chartChanged);
}

TEST(SessionClockTest, LocalTimesAreWrittenAsTheHistoryAndTheLatenessRuleReadThem) {
    // Four seconds past 07:05 shows the seconds field is written.
    const std::int64_t time = sessionLocalSeconds(2004, 3, 9, 7, 5) + 4;
    EXPECT_EQ(localTimeText(time), "2004-03-09T07:05:04");
    // The date form matches the journal's yyyy/mm/dd, the form lateness compares with.
    EXPECT_EQ(localDateText(time), "2004/03/09");
}

}  // namespace
}  // namespace tallyleaf::testing
