// Changes that a program ended without saving (a crash, a power cut, a kill, a logout) come back
// from the recovery log when the ledger is next opened, or, for a new ledger, when the program
// next starts.
#include <QProcess>

#include <signal.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ledger/ledger_lock.h"
#include "ledger/ledger_messages.h"
#include "ledger/recovery_log.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "workspace/application_lifecycle.h"
#include "workspace/ledger_file_commands.h"

namespace tallyleaf::testing {
namespace {

const JournalRow kUnsavedRow{"2004/02/01", "現金",         "7,000",      "売上",
                             "7,000",      "未保存の売上", "20040201101"};

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// The booking program on the ledger, in `folder`, where it remembers the ledger.
void startBooking(QProcess& child, const std::string& ledger, const std::string& folder) {
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setWorkingDirectory(QString::fromStdString(folder));
    child.start(QStringLiteral(TALLYLEAF_BOOKING_CHILD), {QString::fromStdString(ledger)});
}

// Reads the booking program's lines until it has booked `atLeast` entries or has ended; the
// number of the last entry it says it booked, else `acknowledged`.
int readBooked(QProcess& child, int acknowledged, int atLeast) {
    while (acknowledged < atLeast) {
        if (!child.canReadLine() && !child.waitForReadyRead(30000)) break;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("booked ")) acknowledged = line.mid(7).toInt();
        }
    }
    return acknowledged;
}

class RecoveryTest : public ::testing::Test {
protected:
    // A program that opens the ledger, makes the changes and ends without saving: its objects
    // go as a killed process's would, leaving the log behind (the kill itself is tested below).
    void endWithoutSaving(const std::string& path,
                          const std::function<void(LedgerModel&)>& change) {
        LedgerModel earlier;
        ScriptedMessageBoxes earlierBoxes;
        LedgerFileCommands earlierCommands(earlier, earlierBoxes);
        ASSERT_TRUE(earlierCommands.openLedger(path));
        change(earlier);
    }

    // A program that started a new ledger in `logFolder` and ended without saving it; what it
    // held.
    static LedgerDocument leaveNewLedgerBehind(const std::string& logFolder) {
        std::filesystem::create_directory(logFolder);
        LedgerModel earlier;
        earlier.session().setNewLedgerLogPath(logFolder + "/new-ledger-1.recovery");
        earlier.setCompany({"新しい会社", "3月期末", "2005年度"});
        earlier.replaceChart(sampleLedger().accounts());
        earlier.addJournalRow(kUnsavedRow);
        return earlier.document();
    }

    // Opening the ledger that a booking program left offers back every entry that it said it
    // booked, and opens for writing: no lock of the ended program is in the way.
    static void expectBookedEntriesOffered(const std::string& path, int acknowledged) {
        LedgerModel reopened;
        ScriptedMessageBoxes answers;
        LedgerFileCommands reopening{reopened, answers};
        answers.answer(MessageAnswer::yes);
        ASSERT_TRUE(reopening.openLedger(path));

        ASSERT_FALSE(answers.shown().empty());
        EXPECT_TRUE(answers.shown().front().text.startsWith(
            QString::fromUtf8(messages::kRestoreChangesQuestion)));
        EXPECT_EQ(answers.shown().size(), 1u);
        EXPECT_FALSE(reopened.isReadOnly());
        std::vector<std::string> booked;
        for (const auto row : reopened.document().journal()) {
            if (row.description.starts_with("記帳")) booked.emplace_back(row.description);
        }
        ASSERT_GE(booked.size(), static_cast<std::size_t>(acknowledged));
        std::sort(booked.begin(), booked.end());
        for (int n = 1; n <= acknowledged; ++n) {
            EXPECT_TRUE(
                std::binary_search(booked.begin(), booked.end(), "記帳" + std::to_string(n)))
                << n;
        }
    }

    bool questionShown(const char* question) const {
        return !boxes.shown().empty() &&
               boxes.shown().front().text.startsWith(QString::fromUtf8(question));
    }

    TemporaryLedgers files;
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    LedgerFileCommands commands{ledgerModel, boxes};
};

TEST_F(RecoveryTest, ChangesLeftBehindAreOfferedWhenTheLedgerIsOpenedAgain) {
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restored" : "thrown away");
        const std::string path = files.save(sampleLedger(), restore ? "yes.tlyb" : "no.tlyb");
        const std::string savedBytes = TemporaryLedgers::bytesOf(path);
        endWithoutSaving(path, [](LedgerModel& w) {
            w.addJournalRow(kUnsavedRow);
            w.removeJournalRow(0);
            w.setCompany({"変更後の会社", "3月期末", "2004年度"});
        });
        ASSERT_TRUE(fileExists(recoveryPathFor(path)));
        EXPECT_TRUE(TemporaryLedgers::bytesOf(path) == savedBytes) << "the ledger was saved";

        LedgerDocument expected = sampleLedger();
        expected.addJournalRow(kUnsavedRow);
        expected.removeJournalRow(0);
        expected.company.companyName = "変更後の会社";
        expected.setCurrentPath(path);

        ledgerModel.clear();
        boxes.forget();
        boxes.answer(restore ? MessageAnswer::yes : MessageAnswer::no);
        ASSERT_TRUE(commands.openLedger(path));

        EXPECT_TRUE(questionShown(messages::kRestoreChangesQuestion));
        EXPECT_EQ(boxes.shown().front().defaultButton, MessageAnswer::yes);
        if (restore) {
            EXPECT_EQ(ledgerModel.document(), expected);
            EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
            // The log goes on: a change after the restore is kept too, and a save ends it.
            ledgerModel.removeJournalRow(0);
            EXPECT_EQ(readRecoveryLog(recoveryPathFor(path))->changes.size(), 4u);
            ASSERT_TRUE(commands.saveLedger(path));
        } else {
            EXPECT_EQ(ledgerModel.document().journal().size(), sampleLedger().journal().size());
            EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
            // The history says that the three steps never reached the file.
            const auto& entries = ledgerModel.changeHistory().entries;
            ASSERT_EQ(entries.size(), 4u);
            EXPECT_EQ(entries.back().kind, HistoryEntry::Kind::discarded);
            EXPECT_EQ(entries.back().discardedSteps, 3u);
            EXPECT_TRUE(entries[0].thrownAway && entries[1].thrownAway && entries[2].thrownAway);
        }
        EXPECT_FALSE(fileExists(recoveryPathFor(path)));
    }
}

TEST_F(RecoveryTest, ALogOfTheFileAsItWasBeforeALaterSaveIsNotOffered) {
    const std::string path = files.save(sampleLedger(), "books.tlyb");
    endWithoutSaving(path, [](LedgerModel& w) { w.addJournalRow(kUnsavedRow); });
    // Saved since, by whatever means: the log's changes would apply to another state.
    files.save(sampleLedger(), "books.tlyb");

    ASSERT_TRUE(commands.openLedger(path));

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ledgerModel.document().journal().size(), sampleLedger().journal().size());
}

// A log copied beside another ledger is told, naming both files, and never offered back there.
TEST_F(RecoveryTest, ALogOfAnotherLedgerIsToldAndNotOffered) {
    const std::string source = files.save(sampleLedger(), "source.tlyb");
    endWithoutSaving(source, [](LedgerModel& w) { w.addJournalRow(kUnsavedRow); });
    const std::string path = files.save(sampleLedger(), "books.tlyb");
    std::filesystem::copy_file(recoveryPathFor(source), recoveryPathFor(path));

    ASSERT_TRUE(commands.openLedger(path));

    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString told = boxes.shown()[0].text;
    EXPECT_TRUE(told.startsWith(QString::fromUtf8(messages::kRecoveryLogOfAnotherLedger)));
    EXPECT_TRUE(told.contains(QString::fromStdString(recoveryPathFor(path))));
    EXPECT_TRUE(told.contains(QStringLiteral("source.tlyb")));
    EXPECT_EQ(ledgerModel.document().journal().size(), sampleLedger().journal().size());
    EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
}

TEST_F(RecoveryTest, EveryWayTheChangesAreSettledRemovesTheLog) {
    const std::string path = files.save(sampleLedger(), "books.tlyb");
    ASSERT_TRUE(commands.openLedger(path));
    const std::string log = recoveryPathFor(path);
    // Nothing to recover before the first change.
    EXPECT_FALSE(fileExists(log));
    ledgerModel.addJournalRow(kUnsavedRow);
    EXPECT_TRUE(fileExists(log));

    const std::string other = files.save(sampleLedger(), "other.tlyb");
    boxes.answer(MessageAnswer::no);  // open the other, throwing the change away
    ASSERT_TRUE(commands.openLedger(other));
    EXPECT_FALSE(fileExists(log));
}

TEST_F(RecoveryTest, ANewLedgerLeftBehindComesBackWhenTheProgramStarts) {
    const std::string logFolder = files.path("state");
    const LedgerDocument expected = leaveNewLedgerBehind(logFolder);
    const std::string remembered = files.save(sampleLedger(), "remembered.tlyb");
    files.writeBytes("jidouload.dat", "\"" + remembered + "\"\r\n");

    FixedClock clock{{2005, 4, 1}};
    TestServices services{boxes, clock.today()};
    MainWindow window{ledgerModel, commands, services};
    ApplicationLifecycle lifecycle{window, ledgerModel, commands,
                                   boxes,  clock,       {files.directory(), [] {}, logFolder, {}}};
    boxes.answer(MessageAnswer::yes);
    lifecycle.start();

    EXPECT_TRUE(questionShown(messages::kRestoreNewLedgerQuestion));
    EXPECT_EQ(ledgerModel.document(), expected);
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("*Tallyleaf"));
}

TEST_F(RecoveryTest, ALedgerNamedOnTheCommandLineIsOpenedAfterTheNewLedgerIsOffered) {
    const std::string logFolder = files.path("state");
    leaveNewLedgerBehind(logFolder);
    const std::string named = files.save(sampleLedger(), "named.tlyb");

    FixedClock clock{{2005, 4, 1}};
    TestServices services{boxes, clock.today()};
    MainWindow window{ledgerModel, commands, services};
    ApplicationLifecycle lifecycle{
        window, ledgerModel, commands, boxes, clock, {files.directory(), [] {}, logFolder, named}};
    boxes.answer(MessageAnswer::yes);  // restore the new ledger
    boxes.answer(MessageAnswer::no);   // and throw it away for the named one after all
    lifecycle.start();

    EXPECT_TRUE(questionShown(messages::kRestoreNewLedgerQuestion));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1], choice(messages::kSaveBeforeOpening, MessageAnswer::yes));
    EXPECT_EQ(ledgerModel.document().currentPath(), named);
    EXPECT_FALSE(ledgerModel.hasUnsavedChanges());
}

// The real thing: a program booking through its main window is killed with SIGKILL, and every
// entry whose 追加 had returned is offered back.
TEST_F(RecoveryTest, EntriesBookedBeforeASigkillAreRestored) {
    const std::string path = files.save(sampleLedger(), "books.tlyb");
    QProcess child;
    startBooking(child, path, files.directory());
    ASSERT_TRUE(child.waitForStarted());
    const int acknowledged = readBooked(child, 0, 25);
    // Killed in the middle of booking the next entries.
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_GE(acknowledged, 25);

    // The dead program's lock died with it: the ledger opens for writing, no read-only question.
    expectBookedEntriesOffered(path, acknowledged);
}

// A logout or shutdown ends the program as 終了 does but asks nothing: it exits normally, lets go
// of the ledger and remembers it, and leaves every unsaved entry in the recovery log.
TEST_F(RecoveryTest, ALogoutEndsTheProgramAndKeepsEveryEntryBooked) {
    const std::pair<int, const char*> endings[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [number, name] : endings) {
        SCOPED_TRACE(name);
        const std::string path = files.save(sampleLedger(), std::string(name) + ".tlyb");
        const std::string savedBytes = TemporaryLedgers::bytesOf(path);
        QProcess child;
        startBooking(child, path, files.directory());
        ASSERT_TRUE(child.waitForStarted());
        int acknowledged = readBooked(child, 0, 25);
        ::kill(static_cast<pid_t>(child.processId()), number);
        // Entries booked before the program saw the signal count too.
        acknowledged = readBooked(child, acknowledged, INT_MAX);
        // Reading may already have seen the end.
        if (child.state() != QProcess::NotRunning) {
            ASSERT_TRUE(child.waitForFinished());
        }
        ASSERT_GE(acknowledged, 25);

        // The child's status 0 also says that it showed no message box.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_FALSE(fileExists(lockPathFor(path)));
        EXPECT_TRUE(TemporaryLedgers::bytesOf(path) == savedBytes) << "the ledger was saved";
        EXPECT_EQ(TemporaryLedgers::bytesOf(files.path("jidouload.dat")), "\"" + path + "\"\r\n");
        ASSERT_TRUE(fileExists(recoveryPathFor(path)));
        expectBookedEntriesOffered(path, acknowledged);
    }
}

}  // namespace
}  // namespace tallyleaf::testing

namespace tallyleaf::testing {
namespace {

// Program A opens the ledger; this program, B, opens it too, read-only. A books an entry, saves
// and quits; B books one and presses 上書き保存. B takes the file over only if it is still what
// B read: A's entry stays, and B is offered 名前をつけて保存 instead.
TEST_F(RecoveryTest, AReadOnlyProgramNeverSavesOverTheOthersSavedWork) {
    const std::string path = files.save(sampleLedger(), "books.tlyb");
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.setWorkingDirectory(QString::fromStdString(files.directory()));
    other.start(QStringLiteral(TALLYLEAF_BOOKING_CHILD),
                {QString::fromStdString(path), QStringLiteral("--save-when-told")});
    ASSERT_TRUE(other.waitForReadyRead(30000));
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("opened"));

    boxes.answer(MessageAnswer::yes);  // 読み取り専用で開きますか？
    ASSERT_TRUE(commands.openLedger(path));
    ASSERT_TRUE(ledgerModel.isReadOnly());
    ledgerModel.addJournalRow(kUnsavedRow);

    other.write("go\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(other.exitCode(), 0);
    const QByteArray said = other.readAll();
    EXPECT_EQ(said.trimmed(), QByteArray("saved")) << said.toStdString();
    const std::string saved = TemporaryLedgers::bytesOf(path);

    boxes.forget();
    boxes.answer(MessageAnswer::no);  // 名前をつけて保存しますか？
    EXPECT_EQ(commands.overwriteLedger(), LedgerFileCommands::OverwriteOutcome::handled);

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(messages::kChangedElsewhere));
    EXPECT_EQ(TemporaryLedgers::bytesOf(path), saved);
    LedgerDocument reread;
    ASSERT_EQ(openLedgerFile(reread, path), OpenStatus::opened);
    bool othersEntry = false;
    for (const auto row : reread.journal()) othersEntry |= row.description == "記帳1";
    EXPECT_TRUE(othersEntry);
    EXPECT_TRUE(ledgerModel.isReadOnly());
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
}

}  // namespace
}  // namespace tallyleaf::testing
