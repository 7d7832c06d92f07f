/*
 * Tests for LedgerLock::acquire, which returns an Attempt variant: a LedgerLock, a HeldElsewhere
 * whose holder text describes who holds the ledger, or Unavailable. The tests check that a second
 * acquire on the same ledger is refused while the first is held. They also check that a symbolic
 * link meets the lock of the file it names, that a lock ends with its holding process, and that
 * anything at lockPathFor's path that takes no lock counts as held. Some checks run in a forked
 * child, either directly or through exitCodeInChild, so a second process does the acquiring.
 */
#include "ledger/ledger_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "tests/support/in_child.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {
namespace {

// True only for HeldElsewhere, so both a granted lock and Unavailable read as false here.
bool heldElsewhere(const LedgerLock::Attempt& attempt) {
    return std::holds_alternative<LedgerLock::HeldElsewhere>(attempt);
}

TEST(LedgerLockTest, OneHolderAtATimeAndTheOthersAreToldWho) {
    ScratchDirectory folder;
    const std::string ledger = folder.file("books.tlyb");
    {
        LedgerLock::Attempt first = LedgerLock::acquire(ledger);
        ASSERT_TRUE(std::holds_alternative<LedgerLock>(first));
        // guards reports whether the held lock covers the given path.
        EXPECT_TRUE(std::get<LedgerLock>(first).guards(ledger));

        // A second acquire in the same process is refused as well, so holding is not counted per
        // process.
        const LedgerLock::Attempt second = LedgerLock::acquire(ledger);
        ASSERT_TRUE(heldElsewhere(second));
        // The holder text carries "pid " and the holding process id, here this test's own.
        EXPECT_NE(std::get<LedgerLock::HeldElsewhere>(second).holder.find(
                      "pid " + std::to_string(::getpid())),
                  std::string::npos);
        // Another ledger in the same folder is free.
        EXPECT_FALSE(heldElsewhere(LedgerLock::acquire(folder.file("other.tlyb"))));
    }
    // Letting go leaves nothing behind and frees the ledger.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
    // Both LedgerLock objects were destroyed at the block's end; the lock files they made are gone
    // and the ledger can be taken again.
    EXPECT_TRUE(std::holds_alternative<LedgerLock>(LedgerLock::acquire(ledger)));
}

TEST(LedgerLockTest, ASymbolicLinkMeetsTheLockOfTheFileItNames) {
    ScratchDirectory folder;
    const std::string ledger = folder.file("books.tlyb");
    // The ledger must exist so that the link made next resolves to it.
    writeWholeFile(ledger, "x");
    std::filesystem::create_symlink(ledger, folder / "link.tlyb");

    LedgerLock::Attempt held = LedgerLock::acquire(ledger);
    ASSERT_TRUE(std::holds_alternative<LedgerLock>(held));
    // Acquiring through the link meets the lock already taken through the real path.
    EXPECT_TRUE(heldElsewhere(LedgerLock::acquire(folder.file("link.tlyb"))));
    EXPECT_TRUE(std::get<LedgerLock>(held).guards(folder.file("link.tlyb")));
}

// The child takes the lock and reports over a pipe, so the parent checks only once the child
// really holds it.
TEST(LedgerLockTest, ALockDiesWithItsProcess) {
    ScratchDirectory folder;
    const std::string ledger = folder.file("books.tlyb");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child waits in pause until it is killed; _exit skips atexit handlers and static
    // destructors inherited from the test process.
    if (child == 0) {
        LedgerLock::Attempt mine = LedgerLock::acquire(ledger);
        const char flag = std::holds_alternative<LedgerLock>(mine) ? 'y' : 'n';
        (void)!::write(ready[1], &flag, 1);
        ::pause();
        ::_exit(0);
    }
    char flag = 0;
    // This read blocks until the child has written its one-byte verdict.
    ASSERT_EQ(::read(ready[0], &flag, 1), 1);
    ASSERT_EQ(flag, 'y');
    EXPECT_TRUE(heldElsewhere(LedgerLock::acquire(ledger)));

    ::kill(child, SIGKILL);
    // SIGKILL gives the child no chance to run LedgerLock's destructor, and waitpid makes sure it
    // is gone before the ledger is tried again.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);

    // The killed holder's lock file stays, but it locks nothing any more.
    EXPECT_TRUE(std::holds_alternative<LedgerLock>(LedgerLock::acquire(ledger)));
}

// Whatever stands at the lock file's name and takes no lock may be another program's way of
// holding the ledger: it is held by someone unknown, never opened unguarded.
TEST(LedgerLockTest, SomethingAtTheLockNameThatTakesNoLockHoldsTheLedger) {
    // A way to put something at the lock path; the second argument is a spare path that serves as
    // a link target.
    struct Shape {
        const char* what;
        void (*make)(const std::string& lockPath, const std::string& elsewhere);
    };
    const Shape shapes[] = {
        {"a folder", [](const std::string& p, const std::string&) { ::mkdir(p.c_str(), 0700); }},
        {"a link to a file",
         [](const std::string& p, const std::string& e) {
             // The target is created so this link resolves, unlike the dangling one below.
             writeWholeFile(e, "");
             (void)!::symlink(e.c_str(), p.c_str());
         }},
        {"a dangling link", [](const std::string& p,
                               const std::string& e) { (void)!::symlink(e.c_str(), p.c_str()); }},
        {"a pipe", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0600); }},
    };
    // Each shape gets its own scratch folder, so no leftover from one shape affects the next.
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        ScratchDirectory folder;
        const std::string ledger = folder.file("books.tlyb");
        writeWholeFile(ledger, "x");
        shape.make(lockPathFor(ledger), folder.file("elsewhere"));
        // acquire runs in a child whose exit code carries the verdict: 0 only when the ledger is
        // reported held and the holder text names the lock path.
        const int exitCode = exitCodeInChild([&] {
            const LedgerLock::Attempt attempt = LedgerLock::acquire(ledger);
            const auto* held = std::get_if<LedgerLock::HeldElsewhere>(&attempt);
            return held && held->holder.find(lockPathFor(ledger)) != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 0);
    }
}

TEST(LedgerLockTest, AFolderThatTakesNoLockFileLeavesTheLedgerUnguarded) {
    // Root ignores permission bits and would create the lock file anyway.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ScratchDirectory folder;
    std::filesystem::create_directory(folder / "readonly");
    ::chmod((folder / "readonly").c_str(), 0555);

    // When no lock file can be made, acquire gives Unavailable rather than a lock or
    // HeldElsewhere.
    EXPECT_TRUE(std::holds_alternative<LedgerLock::Unavailable>(
        LedgerLock::acquire(folder.file("readonly/books.tlyb"))));
}

}  // namespace
}  // namespace tallyleaf::testing
