/*
 * Tests RecentLedgers, which keeps the ledgers most recently noted, newest first, with no
 * duplicates and at most five entries, along with the folder of the last absolute path noted. The
 * list is saved to the settings file named at construction. Each test gets a fresh temporary
 * folder. A second RecentLedgers opened on the same file stands for the next run of the program
 * and must read back exactly what the first one wrote.
 */
#include "ui/recent_ledgers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyleaf::testing {
namespace {

using Paths = std::vector<std::string>;

class LedgerHistoryTest : public ::testing::Test {
protected:
    // The config subfolder does not exist in the fresh temporary folder, so saving has to create
    // it.
    QString file() const { return folder.filePath(QStringLiteral("config/tallyleaf.conf")); }

    // Declared before recentLedgers so that it is constructed first: recentLedgers's initializer
    // calls file(), which reads this folder.
    QTemporaryDir folder;
    RecentLedgers recentLedgers{file()};
};

TEST_F(LedgerHistoryTest, TheMostRecentComesFirstOnceAndOnlyTheLastFiveStay) {
    EXPECT_EQ(recentLedgers.recentLedgers(), Paths{});
    EXPECT_EQ(recentLedgers.lastFolder(), "");

    // Trace: 1; 2,1; 3,2,1; noting 1 again moves it to the front, giving 1,3,2; then 4,1,3,2 and
    // 5,4,1,3,2. Noting 6 drops 2 and noting 7 drops 3, which leaves the five checked below.
    for (const char* path : {"/a/1.tlyb", "/b/2.tlyb", "/a/3.tlyb", "/a/1.tlyb", "/c/4.tlyb",
                             "/d/5.tlyb", "/e/6.tlyb", "/f/7.tlyb"}) {
        recentLedgers.noteLedger(path);
    }

    EXPECT_EQ(recentLedgers.recentLedgers(),
              (Paths{"/f/7.tlyb", "/e/6.tlyb", "/d/5.tlyb", "/c/4.tlyb", "/a/1.tlyb"}));
    EXPECT_EQ(recentLedgers.lastFolder(), "/f");

    // Noting a path that is already listed moves it to the front and drops nothing.
    recentLedgers.noteLedger("/d/5.tlyb");
    EXPECT_EQ(recentLedgers.recentLedgers(),
              (Paths{"/d/5.tlyb", "/f/7.tlyb", "/e/6.tlyb", "/c/4.tlyb", "/a/1.tlyb"}));
}

TEST_F(LedgerHistoryTest, AForgottenLedgerLeavesTheListButNotItsFolder) {
    recentLedgers.noteLedger("/a/1.tlyb");
    recentLedgers.noteLedger("/b/2.tlyb");
    // The spy is made after the two notes, so only the forgets are counted.
    QSignalSpy changes(&recentLedgers, &RecentLedgers::recentLedgersChanged);

    recentLedgers.forgetLedger("/b/2.tlyb");
    // Forgetting a path that was never listed emits no change signal, which is why the count below
    // is one.
    recentLedgers.forgetLedger("/never/noted.tlyb");

    EXPECT_EQ(recentLedgers.recentLedgers(), Paths{"/a/1.tlyb"});
    EXPECT_EQ(recentLedgers.lastFolder(), "/b");
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(LedgerHistoryTest, EveryPathComesBackByteForByteInTheNextRun) {
    // Every path has to survive the settings file unaltered: bytes that are not UTF-8, separators
    // and quote characters, a newline, and text that looks like the settings format's own
    // byte-array marker.
    const Paths paths = {
        "/home/経理/2004年度.tlyb",
        "/media/usb/\x82\xa0\x82\xa2.tlyb",  // Shift_JIS file name bytes, no UTF-8
        "/tmp/\xff\xfe\x80.tlyb",
        "/x/a,b;c=d#e\"f'g\\h\ti.tlyb",
        "/x/line\nbreak.tlyb",
        "/x/@ByteArray(y).tlyb",
    };
    // Noted in reverse so that paths[0] ends up first. With six paths, the first one noted,
    // paths[5], falls off the end.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) recentLedgers.noteLedger(*path);
    // paths[1] moves to the front, giving 1,0,2,3,4, and it also sets the last folder.
    recentLedgers.noteLedger("/media/usb/\x82\xa0\x82\xa2.tlyb");

    const RecentLedgers nextRun(file());

    // Read through a separate instance on the same file, so the order and the bytes come from disk
    // and not from memory.
    EXPECT_EQ(nextRun.recentLedgers(), (Paths{paths[1], paths[0], paths[2], paths[3], paths[4]}));
    EXPECT_EQ(nextRun.lastFolder(), "/media/usb");
}

TEST_F(LedgerHistoryTest, OnlyAnAbsolutePathNamesTheLastFolder) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A relative path leaves the last folder where the previous absolute path put it. A file at
    // the root yields "/".
    const Case cases[] = {
        {"/top.tlyb", "/"},
        {"/a/b/c.tlyb", "/a/b"},
        {"relative/c.tlyb", "/a/b"},
        {"c.tlyb", "/a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        recentLedgers.noteLedger(c.path);
        EXPECT_EQ(recentLedgers.lastFolder(), c.folder);
    }
}

}  // namespace
}  // namespace tallyleaf::testing
