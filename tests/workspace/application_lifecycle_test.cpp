/*
 * Tests the startup and shutdown of ApplicationLifecycle. At startup it reopens the ledger
 * remembered in jidouload.dat in the working directory, or a ledger named on the command line. On
 * quitting it asks for confirmation, writes the current path back and calls an end callback. The
 * fixture wires one ledger model, scripted boxes, a clock fixed at 2024/04/01 and a main window
 * into one lifecycle, whose end callback counts programEnds. Tables that need a fresh program per
 * case build a Program and a lifecycle of their own. The evidence throughout is the bytes of the
 * remembered file and the log of shown messages.
 */
#include "workspace/application_lifecycle.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ledger/change_history.h"
#include "ledger/ledger_messages.h"
#include "ledger/recovery_log.h"
#include "ledger/startup_arguments.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temporary_ledgers.h"
#include "tests/support/test_services.h"
#include "tests/support/unsaved_changes_answers.h"

namespace tallyleaf::testing {
namespace {

// A program of its own for one case of a table: its ledger model, message boxes and main window.
struct Program {
    // Members are built in declaration order, so boxes exists before services uses it, and
    // commands and services exist before the window takes them.
    explicit Program(CalendarDate today) : services{boxes, today} {}

    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    LedgerFileCommands commands{ledgerModel, boxes};
    TestServices services;
    MainWindow window{ledgerModel, commands, services};
};

class ApplicationLifecycleTest : public ::testing::Test {
protected:
    // Writes raw bytes, so each test controls the quoting and CRLF exactly.
    void remember(const std::string& line) { files.writeBytes("jidouload.dat", line); }
    std::string remembered() const {
        // Tests expect "<missing>" for a file that was never written.
        return TemporaryLedgers::bytesOf(files.path("jidouload.dat"));
    }
    QString boxText(const char* objectName) const {
        return window.findChild<QLineEdit*>(objectName)->text();
    }
    QStringList pickList(const char* objectName) const {
        const auto* chooser = window.findChild<QComboBox*>(objectName);
        QStringList items;
        for (int i = 0; i < chooser->count(); ++i) items << chooser->itemText(i);
        return items;
    }

    // Declared first so its directory exists before the lifecycle is given it. The lifecycle is
    // declared last because it takes every other member by reference.
    TemporaryLedgers files;  // stands for the working directory too
    LedgerModel ledgerModel;
    ScriptedMessageBoxes boxes;
    FixedClock clock{{2024, 4, 1}};
    TestServices services{boxes, clock.today()};
    LedgerFileCommands commands{ledgerModel, boxes};
    MainWindow window{ledgerModel, commands, services};
    int programEnds = 0;
    // The options are the working directory, the end callback and two empty fields. The fourth
    // field holds a ledger named on the command line, as the command-line test shows.
    ApplicationLifecycle lifecycle{
        window, ledgerModel, commands,
        boxes,  clock,       {files.directory(), [this] { ++programEnds; }, {}, {}}};
};

TEST_F(ApplicationLifecycleTest, StartsEmptyAndSilentWhenNoLedgerIsRemembered) {
    struct Case {
        const char* name;
        std::optional<std::string> rememberedFile;
    };
    // Each case means no path: no file, an empty quoted path, or a line too short to hold two
    // quotes.
    const Case cases[] = {
        {"no jidouload.dat", std::nullopt},
        {"two double quotes", "\"\"\r\n"},
        {"a line shorter than two characters", "\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one fixture. The first case writes nothing, later cases overwrite the file,
        // and each case hides the window at its end so the next start is seen afresh.
        if (c.rememberedFile) remember(*c.rememberedFile);

        lifecycle.start();

        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(ledgerModel.document(), LedgerDocument());
        EXPECT_TRUE(window.isVisible());
        // Both date boxes default to the clock's date.
        EXPECT_EQ(boxText("entryDateBox"), "2024/04/01");
        EXPECT_EQ(boxText("inquiryDateBox"), "2024/04/01");
        EXPECT_EQ(boxText("currentPathLine"), "");
        window.hide();
    }
}

TEST_F(ApplicationLifecycleTest, ReopensTheRememberedLedger) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    // The remembered path is quoted and ends in CRLF, the same form quitting writes.
    remember("\"" + path + "\"\r\n");

    lifecycle.start();

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.findChild<QLabel*>("companyNameValue")->text(),
              QString::fromUtf8("株式会社見本商店"));
    EXPECT_EQ(window.findChild<QLabel*>("fiscalYearValue")->text(), QString::fromUtf8("2004年度"));
    EXPECT_EQ(window.findChild<QLabel*>("closingPeriodValue")->text(),
              QString::fromUtf8("3月期末"));
    // The sample ledger holds three journal rows, and every account chooser lists its chart in the
    // ledger's order.
    EXPECT_EQ(window.findChild<QTableView*>("journalList")->model()->rowCount(), 3);
    const QStringList chart = QString::fromUtf8("普通預金 現金 売上 仕入").split(' ');
    for (const char* chooser :
         {"debitAccountChooser", "creditAccountChooser", "inquiryAccountChooser"}) {
        SCOPED_TRACE(chooser);
        EXPECT_EQ(pickList(chooser), chart);
    }
    EXPECT_EQ(boxText("currentPathLine"), QString::fromStdString(path));
    EXPECT_EQ(boxText("entryDateBox"), "2024/04/01");
}

TEST_F(ApplicationLifecycleTest, ARememberedLedgerThatIsGoneIsReportedOnceAndTheProgramGoesOn) {
    remember("\"" + files.path("gone.tlyb") + "\"\r\n");

    lifecycle.start();

    // The missing file is reported once with an error icon. programEnds staying 0 shows that
    // startup goes on.
    EXPECT_EQ(boxes.shown(), std::vector{okMessage(messages::kFileMissing, MessageIcon::error)});
    EXPECT_EQ(ledgerModel.document(), LedgerDocument());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ApplicationLifecycleTest, ALedgerNamedOnTheCommandLineIsOpenedInsteadOfTheRememberedOne) {
    struct Case {
        const char* name;
        std::string argument;
        std::string opened;  // empty: none
    };
    const std::string named =
        files.save(LedgerBuilder().company("指定した会社").build(), "指定.tlyb");
    remember("\"" + files.save(sampleLedger(), "sample.tlyb") + "\"\r\n");
    // The relative argument is resolved against the given directory, and its dot segments cancel
    // out to the named file. In the gone case the remembered sample is not opened in its place.
    const Case cases[] = {
        {"absolute", named, named},
        {"relative to the caller's folder", "./sub/../指定.tlyb", named},
        {"gone", files.path("gone.tlyb"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Program per case, so the boxes, the model and the recent list start clean.
        Program run(clock.today());
        const std::string ledger = readStartupArguments({c.argument}, files.directory()).ledger;
        ApplicationLifecycle caseLifecycle(run.window, run.ledgerModel, run.commands, run.boxes,
                                           clock, {files.directory(), [] {}, {}, ledger});

        caseLifecycle.start();

        EXPECT_TRUE(run.window.isVisible());
        EXPECT_EQ(run.ledgerModel.document().currentPath(), c.opened);
        if (c.opened.empty()) {
            EXPECT_EQ(run.boxes.shown(),
                      std::vector{okMessage(messages::kFileMissing, MessageIcon::error)});
            EXPECT_EQ(run.ledgerModel.document(), LedgerDocument());
        } else {
            EXPECT_TRUE(run.boxes.shown().empty());
            EXPECT_EQ(run.ledgerModel.document().company.companyName, "指定した会社");
            // A successful open puts exactly that path in the recent ledger list.
            EXPECT_EQ(run.services.recentLedgers().recentLedgers(), std::vector{c.opened});
        }
    }
}

TEST_F(ApplicationLifecycleTest, EveryWayOfClosingAsksAndNoKeepsEverything) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    lifecycle.start();
    ASSERT_TRUE(commands.openLedger(path));
    const LedgerDocument before = ledgerModel.document();

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"close box", [&] { window.close(); }},
        {"menu 終了", [&] { window.findChild<QAction*>("end")->trigger(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        // Clears the log left by the previous way of closing, then scripts No.
        boxes.forget();
        boxes.answer(MessageAnswer::no);

        close();

        EXPECT_EQ(boxes.shown(), std::vector{question(messages::kConfirmQuit, MessageAnswer::yes)});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(ledgerModel.document(), before);
        // Answering No leaves jidouload.dat unwritten.
        EXPECT_EQ(remembered(), "<missing>");
        EXPECT_EQ(programEnds, 0);
    }
}

TEST_F(ApplicationLifecycleTest, YesRemembersTheCurrentPathAndEndsTheProgram) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    remember("\"" + path + "\"\r\n");
    lifecycle.start();
    // Overwritten so the test shows that quitting writes the path again, rather than leaving the
    // file from startup.
    remember("stale");

    boxes.answer(MessageAnswer::yes);
    EXPECT_TRUE(window.close());

    EXPECT_EQ(remembered(), "\"" + path + "\"\r\n");
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(window.isVisible());
    // Whatever else closes on the way out asks nothing more.
    EXPECT_TRUE(lifecycle.confirmQuit());
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(ApplicationLifecycleTest, AfterANewLedgerQuittingRemembersNoPath) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    remember("\"" + path + "\"\r\n");
    lifecycle.start();
    // Clearing leaves a ledger with no path, so quitting writes empty quotes, the form startup
    // treats as nothing remembered.
    ledgerModel.clear();

    boxes.answer(MessageAnswer::yes);
    window.close();

    EXPECT_EQ(remembered(), "\"\"\r\n");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(ApplicationLifecycleTest, QuittingWithUnsavedChangesAsksToSaveThemInstead) {
    for (const UnsavedChangesAnswer& c : kUnsavedChangesAnswers) {
        SCOPED_TRACE(c.name);
        Program run(clock.today());
        int ends = 0;
        ApplicationLifecycle caseLifecycle(run.window, run.ledgerModel, run.commands, run.boxes,
                                           clock, {files.directory(), [&] { ++ends; }, {}, {}});
        // One file per case keeps each case's change history separate.
        const std::string path = files.save(sampleLedger(), std::string(c.name) + ".tlyb");
        ASSERT_TRUE(run.commands.openLedger(path));
        run.ledgerModel.addJournalRow(
            {"2004/02/01", "現金", "1", "売上", "1", "未保存の行", "20040201101"});
        // The leading asterisk marks unsaved changes. It goes away only when the row is saved.
        EXPECT_EQ(run.window.windowTitle(), QStringLiteral("*Tallyleaf"));

        run.boxes.answer(c.answer);
        // confirmQuit returns whether quitting goes ahead, which is also when the end callback
        // runs.
        EXPECT_EQ(caseLifecycle.confirmQuit(), c.goesOn);

        ASSERT_FALSE(run.boxes.shown().empty());
        EXPECT_EQ(run.boxes.shown().front(),
                  choice(messages::kSaveBeforeQuitting, MessageAnswer::yes));
        EXPECT_EQ(ends, c.goesOn ? 1 : 0);
        // Rereading from disk shows whether the added row was written: the journal grows by
        // exactly 1 only when the answer saved it.
        LedgerDocument reread;
        ASSERT_EQ(openLedgerFile(reread, path), OpenStatus::opened);
        EXPECT_EQ(reread.journal().size(), sampleLedger().journal().size() + (c.rowSaved ? 1 : 0));
        if (c.rowSaved) {
            EXPECT_EQ(run.window.windowTitle(), QStringLiteral("Tallyleaf"));
        }
        // Only a step thrown away is marked so in the history, followed by the 破棄 itself.
        const auto history = readChangeHistory(historyPathFor(path));
        ASSERT_TRUE(history.has_value());
        // Going on without saving gives two entries, e.g. the added row marked thrown away and
        // then a discarded entry. Any other answer leaves only the added row, unmarked.
        const bool discarded = c.goesOn && !c.rowSaved;
        ASSERT_EQ(history->entries.size(), discarded ? 2u : 1u);
        EXPECT_EQ(history->entries[0].thrownAway, discarded);
        if (discarded) {
            EXPECT_EQ(history->entries[1].kind, HistoryEntry::Kind::discarded);
        }
    }
}

// A logout while a question is open: ending its event loop would read as an answer (No to a
// restore throws the recovery log away), so the program ends, asking nothing more, once the
// question has gone.
TEST_F(ApplicationLifecycleTest, EndingWithoutQuestionsWaitsForAnOpenQuestion) {
    const std::string path = files.save(sampleLedger(), "sample.tlyb");
    lifecycle.start();
    ASSERT_TRUE(commands.openLedger(path));
    ledgerModel.addJournalRow(
        {"2004/02/01", "現金", "1", "売上", "1", "未保存の行", "20040201101"});
    {
        // A modal dialog stands in for an open question.
        QDialog question(&window);
        question.setModal(true);
        question.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &question);

        lifecycle.endWithoutQuestions();

        EXPECT_EQ(programEnds, 0);
        EXPECT_TRUE(window.isVisible());
        // Nothing has ended and no path has been written while the question is open.
        EXPECT_EQ(remembered(), "<missing>");
    }
    // The bound only keeps a fault from hanging the run.
    const QDeadlineTimer patience(30000);
    // Wakes the loop every 100 ms, so WaitForMoreEvents returns and the loop can recheck
    // programEnds and the deadline.
    QTimer wake;
    wake.start(100);
    while (programEnds == 0 && !patience.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(window.isVisible());
    // Ending without questions still remembers the path. It neither saves nor discards, so the
    // recovery log and the unsaved changes remain.
    EXPECT_EQ(remembered(), "\"" + path + "\"\r\n");
    EXPECT_TRUE(std::filesystem::exists(recoveryPathFor(path)));
    EXPECT_TRUE(ledgerModel.hasUnsavedChanges());
}

}  // namespace
}  // namespace tallyleaf::testing
