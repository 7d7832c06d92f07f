// Finding the changes a program left behind: beside a ledger just opened, and among the logs of
// new ledgers.
#include "session/recovery_offers.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger_file.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {
namespace {

namespace fs = std::filesystem;

LedgerDocument offeredLedger() {
    return LedgerBuilder()
        .company("復元商店", "3月期末", "2004年度")
        .account("101", "現金", "資産")
        .account("401", "売上", "収益")
        .build();
}

// A log a program left behind holding one change (or none), last modified `age` minutes ago.
void leaveLog(const std::string& logPath, const RecoveryBase& base, bool withChange, int age) {
    {
        auto log = RecoveryLog::create(logPath, base);
        ASSERT_TRUE(log.has_value());
        if (withChange) {
            ASSERT_TRUE(log->append(LedgerChange::companyChanged({"残された商店", "", ""})));
        }
    }
    fs::last_write_time(logPath, fs::file_time_type::clock::now() - std::chrono::minutes(age));
}

TEST(RecoveryOffersTest, ALogBesideTheLedgerIsOfferedOnlyForTheFileAsItIsNow) {
    ScratchDirectory folder;
    const std::string path = folder.file("books.tlyb");
    LedgerDocument book = offeredLedger();
    ASSERT_EQ(saveLedgerFile(book, path).status, SaveStatus::saved);
    EXPECT_FALSE(pendingRecovery(path).has_value());

    leaveLog(recoveryPathFor(path), *RecoveryBase::ofFile(path), true, 0);
    const auto offer = pendingRecovery(path);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->logPath, recoveryPathFor(path));
    EXPECT_EQ(offer->recovered.changes.size(), 1u);
    {
        // A running program's log is its own.
        auto inUse = RecoveryLog::resume(recoveryPathFor(path));
        ASSERT_TRUE(inUse.has_value());
        EXPECT_FALSE(pendingRecovery(path).has_value());
    }
    // Saved again since: the log holds nothing the file lacks.
    ASSERT_EQ(saveLedgerFile(book, path).status, SaveStatus::saved);
    EXPECT_FALSE(pendingRecovery(path).has_value());

    discardRecoveryLogAt(recoveryPathFor(path));
    EXPECT_FALSE(fs::exists(recoveryPathFor(path)));
}

TEST(RecoveryOffersTest, TheNewestNewLedgerLogNoOtherProgramHasIsOffered) {
    ScratchDirectory folder;
    ScratchDirectory ledgers;
    const std::string ledger = ledgers.file("books.tlyb");
    LedgerDocument book = offeredLedger();
    ASSERT_EQ(saveLedgerFile(book, ledger).status, SaveStatus::saved);

    EXPECT_FALSE(abandonedNewLedger(folder.path().string()).has_value());
    leaveLog(folder.file("new-ledger-1.recovery"), RecoveryBase::none(), true, 30);
    leaveLog(folder.file("new-ledger-2.recovery"), RecoveryBase::none(), true, 20);
    // Newer, but each passed over: a log of a file, a log another program is writing, and a
    // file that is no log.
    leaveLog(folder.file(".of-a-file.recovery"), *RecoveryBase::ofFile(ledger), true, 10);
    leaveLog(folder.file("new-ledger-3.recovery"), RecoveryBase::none(), true, 5);
    auto running = RecoveryLog::resume(folder.file("new-ledger-3.recovery"));
    ASSERT_TRUE(running.has_value());
    writeWholeFile(folder / "new-ledger-4.recovery", "not a log");
    writeWholeFile(folder / "new-ledger-5.recovery.txt", "");
    fs::create_directory(folder / "folder.recovery");

    const auto offer = abandonedNewLedger(folder.path().string());
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->logPath, folder.file("new-ledger-2.recovery"));
    EXPECT_FALSE(offer->recovered.base.hasFile);
    ASSERT_EQ(offer->recovered.changes.size(), 1u);
    EXPECT_EQ(offer->recovered.changes[0].company.companyName, "残された商店");
}

TEST(RecoveryOffersTest, EachProgramKeepsItsNewLedgerLogUnderANameOfItsOwn) {
    EXPECT_EQ(newLedgerLogPathIn("/state/tallyleaf"),
              "/state/tallyleaf/new-ledger-" + std::to_string(::getpid()) + ".recovery");
}

}  // namespace
}  // namespace tallyleaf::testing
