// Starting and ending the office: it never stays behind, and a dead or hung office makes calls
// fail with notResponding instead of hanging or crashing.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/spreadsheet_error.h"
#include "tests/spreadsheet/libreoffice/office_test_support.h"

namespace tallyleaf {
namespace {

using namespace std::chrono_literals;
using testing::childProcesses;
using testing::officeTestOptions;
using testing::processExists;
using testing::ScratchDirectory;
using testing::startOffice;
using testing::stopProcess;
using testing::unreadBytesOnOwnSockets;

// Runs the call and returns the failure kind carried by the SpreadsheetError it throws; other
// exception types pass straight through. A call that returns normally is recorded as a test
// failure and reported as operationFailed, so the test fails even where the caller expected
// operationFailed.
SpreadsheetFailure failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const SpreadsheetError& error) {
        return error.failure();
    }
    ADD_FAILURE() << "no SpreadsheetError";
    return SpreadsheetFailure::operationFailed;
}

// Quitting must end the office and reap it. A second quit must be harmless, later calls must fail
// as notResponding, and destroying the object must leave no child process of this test.
TEST(OfficeLifetimeTest, QuitEndsAndReapsTheOfficeAndLaterCallsFail) {
    auto office = startOffice();
    const pid_t pid = office->processId();
    ASSERT_TRUE(processExists(pid));
    office->newWorkbook();
    EXPECT_EQ(office->sheetCount(), 1);

    office->quit();
    EXPECT_FALSE(processExists(pid));  // not even a zombie: reaped
    // Quitting an office that has already ended is expected to return quietly, since a throw here
    // would abort the test.
    office->quit();
    EXPECT_EQ(failureOf([&] { office->sheetCount(); }), SpreadsheetFailure::notResponding);
    office.reset();
    // Covers every child of the test process, so any helper the office started is caught here as
    // well as the office itself.
    EXPECT_TRUE(childProcesses().empty());
}

// Destroying the object while a workbook is still open must end the office process even though
// quit was never called.
TEST(OfficeLifetimeTest, DestructorEndsAnOfficeNotQuit) {
    auto office = startOffice();
    const pid_t pid = office->processId();
    office->newWorkbook();
    office.reset();
    EXPECT_FALSE(processExists(pid));
}

TEST(OfficeLifetimeTest, StarterStartsAnOfficeOfItsOwn) {
    const SpreadsheetStarter starter = libreOfficeStarter(officeTestOptions());
    auto first = starter();
    auto second = starter();  // two at once: each takes a profile of its own
    for (auto* started : {first.get(), second.get()}) {
        // Checks that the starter hands out LibreOfficeApplication objects; the ASSERT ends the
        // whole test on the first one that is not.
        auto* office = dynamic_cast<LibreOfficeApplication*>(started);
        ASSERT_NE(office, nullptr);
        office->newWorkbook();
        // Writing 7.0 into sheet 1, cell (1,1) and reading it back shows that each of the two
        // offices answers calls on its own.
        CellBlock one(1, 1);
        one.at(0, 0) = 7.0;
        office->writeValues(1, 1, 1, one);
        EXPECT_EQ(office->readValue(1, 1, 1), CellValue(7.0));
    }
}

// Names one way a program at options.program can fail to become an office.
struct StartFailureCase {
    const char* name;
    std::string script;  // the program's contents; empty: no program at all
};

TEST(OfficeLifetimeTest, AProgramThatDoesNotServeIsNoApplication) {
    const ScratchDirectory folder;
    const std::vector<StartFailureCase> cases{
        {"missing", ""},
        {"ends at once", "#!/bin/sh\nexit 3\n"},
        {"never accepts", "#!/bin/sh\nexec sleep 60\n"},
    };
    for (const auto& c : cases) {
        OfficeOptions options = officeTestOptions();
        // Each case gets a path of its own under the scratch folder; in the "missing" case nothing
        // is written there, so the path does not exist.
        options.program = (folder / (std::string("soffice-") + c.name)).string();
        // Bounds the wait for the "never accepts" script, so start gives up after about 1.5 s
        // instead of waiting out the script's 60 s sleep.
        options.startTimeout = 1500ms;
        if (!c.script.empty()) {
            std::ofstream(options.program) << c.script;
            // owner_all includes the execute bit, which the script needs in order to run at all.
            std::filesystem::permissions(options.program, std::filesystem::perms::owner_all);
        }
        try {
            LibreOfficeApplication::start(options);
            ADD_FAILURE() << c.name << ": started";
        } catch (const SpreadsheetError& error) {
            EXPECT_EQ(error.failure(), SpreadsheetFailure::noApplication) << c.name;
            EXPECT_EQ(error.subject(), options.program) << c.name;
        }
        // Even the still-sleeping script must be gone once start has thrown.
        EXPECT_TRUE(childProcesses().empty()) << c.name;
    }
}

// Does nothing; its address gives the test a handler it can recognise when it reads SIGPIPE's
// disposition back.
void noteSignal(int) {}

// The bridge writes to the office on threads of its own; once the office has died, such a write
// must fail the call, not end a program (or a test) that never thought of SIGPIPE.
TEST(OfficeLifetimeTest, StartingIgnoresSigpipeUnlessTheProgramHandlesIt) {
    const ScratchDirectory folder;
    OfficeOptions options = officeTestOptions();
    options.program = (folder / "soffice-ends").string();
    std::ofstream(options.program) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(options.program, std::filesystem::perms::owner_all);
    // First round: with the default disposition in place, start must leave SIGPIPE ignored. Second
    // round: with a handler of the program's own installed, start must leave that handler alone.
    // Both rounds hold even though the start itself fails.
    for (const auto& [before, after] : {std::pair{SIG_DFL, SIG_IGN}, {&noteSignal, &noteSignal}}) {
        std::signal(SIGPIPE, before);
        EXPECT_THROW(LibreOfficeApplication::start(options), SpreadsheetError);
        // std::signal returns the disposition it replaces, so installing SIG_IGN reads back what
        // start left behind and leaves SIGPIPE ignored afterwards.
        EXPECT_EQ(std::signal(SIGPIPE, SIG_IGN), after);
    }
}

TEST(OfficeLifetimeTest, AnOfficeKilledWhileStartingSaysSoNotThatItIsMissing) {
    const ScratchDirectory folder;
    OfficeOptions options = officeTestOptions();
    // One that never accepts: the kill is sure to come while it is starting.
    options.program = (folder / "soffice-starting").string();
    std::ofstream(options.program) << "#!/bin/sh\nexec sleep 60\n";
    std::filesystem::permissions(options.program, std::filesystem::perms::owner_all);

    // Lets the killer thread stop if start throws before any child process has appeared.
    std::atomic<bool> startEnded{false};
    // Polls every millisecond for the first child process and sends it SIGKILL once, while start
    // is still waiting for it to accept.
    std::thread killer([&] {
        for (;;) {
            if (startEnded) return;
            if (const auto started = childProcesses(); !started.empty()) {
                ::kill(started.front(), SIGKILL);
                return;
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    try {
        LibreOfficeApplication::start(options);
        ADD_FAILURE() << "started";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::endedWhileStarting) << error.what();
        // The notice text is compared as written, character for character.
        EXPECT_EQ(
            noticeFor(error).text,
            "表計算ソフト（LibreOffice Calc）が起動の途中で終了したため、処理を中止しました。");
    }
    // Set only after start has returned, so the killer stops even if it never found a child; join
    // must come before the check that no child remains.
    startEnded = true;
    killer.join();
    EXPECT_TRUE(childProcesses().empty());
}

// The template path lies in a fresh scratch folder and is never created, so opening it must fail
// as templateMissing with that path as subject.
TEST(OfficeLifetimeTest, MissingTemplateLeavesNoOfficeBehind) {
    const ScratchDirectory folder;
    const std::string path = (folder / "なし.xls").string();
    auto office = startOffice();
    const pid_t pid = office->processId();
    try {
        office->openTemplate(path);
        ADD_FAILURE() << "opened";
    } catch (const SpreadsheetError& error) {
        EXPECT_EQ(error.failure(), SpreadsheetFailure::templateMissing);
        EXPECT_EQ(error.subject(), path);
    }
    office.reset();
    EXPECT_FALSE(processExists(pid));
}

// The three ways an office can stop answering that OfficeDeathTest runs through.
enum class Death { killedBetweenCalls, killedDuringACall, callRunsPastTheTimeout };

class OfficeDeathTest : public ::testing::TestWithParam<Death> {};

TEST_P(OfficeDeathTest, LaterCallsFailAsNotRespondingAndNothingStays) {
    OfficeOptions options = officeTestOptions();
    // Only the time-out case shortens the call time-out to 100 ms; the kill cases keep the
    // default, so a failure there comes from the dead office rather than the clock.
    if (GetParam() == Death::callRunsPastTheTimeout) options.callTimeout = 100ms;
    auto office = startOffice(options);
    const pid_t pid = office->processId();

    switch (GetParam()) {
        case Death::killedBetweenCalls:
            office->newWorkbook();
            ::kill(pid, SIGKILL);
            EXPECT_EQ(failureOf([&] { office->sheetCount(); }), SpreadsheetFailure::notResponding);
            break;
        case Death::killedDuringACall: {
            office->newWorkbook();
            // Stopped, the office cannot answer: the call cannot end before the kill, however
            // fast or loaded the machine. It is killed once the call's request waits unread.
            stopProcess(pid);
            // calling marks that the write is under way, callEnded that it has returned;
            // killedInTheCall is read only after join.
            std::atomic<bool> calling{false};
            std::atomic<bool> callEnded{false};
            bool killedInTheCall = false;
            // Waits until the write has started and bytes sit unread on the test's own sockets,
            // meaning the request went out but the stopped office has not read it. The office is
            // then killed, unless the call had already ended.
            std::thread killer([&] {
                while (!callEnded && !(calling && unreadBytesOnOwnSockets() > 0))
                    std::this_thread::sleep_for(1ms);
                killedInTheCall = !callEnded;
                if (killedInTheCall) ::kill(pid, SIGKILL);
            });
            EXPECT_EQ(failureOf([&] {
                          // Set inside the call, right before the request, so bytes counted by the
                          // killer belong to this write.
                          calling = true;
                          office->writeValues(1, 1, 1, CellBlock(1, 1));
                      }),
                      SpreadsheetFailure::notResponding);
            callEnded = true;
            killer.join();
            EXPECT_TRUE(killedInTheCall);  // not the watchdog
            break;
        }
        case Death::callRunsPastTheTimeout:
            // The office is stopped, not killed: it stays alive, and quit and the destructor must
            // still get rid of it.
            EXPECT_EQ(failureOf([&] {
                          office->newWorkbook();
                          // Stopped, it cannot answer within any time-out.
                          ::kill(pid, SIGSTOP);
                          office->sheetCount();
                      }),
                      SpreadsheetFailure::notResponding);
            break;
    }
    // Whichever way the office stopped answering, every later call must also fail as notResponding
    // instead of hanging.
    EXPECT_EQ(failureOf([&] { office->readValue(1, 1, 1); }), SpreadsheetFailure::notResponding);
    const ScratchDirectory folder;
    EXPECT_EQ(failureOf([&] { office->saveAs((folder / "never.xls").string()); }),
              SpreadsheetFailure::notResponding);
    // A save that fails as notResponding must leave neither the workbook nor any temporary file in
    // the folder.
    EXPECT_TRUE(folder.entries().empty());
    // Quit must not throw on a dead or stopped office, and the destructor must leave the process
    // gone, including the one only stopped with SIGSTOP.
    office->quit();
    office.reset();
    EXPECT_FALSE(processExists(pid));
}

INSTANTIATE_TEST_SUITE_P(Deaths, OfficeDeathTest,
                         ::testing::Values(Death::killedBetweenCalls, Death::killedDuringACall,
                                           Death::callRunsPastTheTimeout),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Death::killedBetweenCalls:
                                     return "KilledBetweenCalls";
                                 case Death::killedDuringACall:
                                     return "KilledDuringACall";
                                 case Death::callRunsPastTheTimeout:
                                     return "CallRunsPastTimeout";
                             }
                             // Reached only for values outside the three enumerators, so every
                             // path of the name function returns a string.
                             return "";
                         });

}  // namespace
}  // namespace tallyleaf
