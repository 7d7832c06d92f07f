/*
 * Tests for the recovery log, a private file beside a ledger that records each LedgerChange as it
 * is appended along with its time. RecoveryLog::create or resume opens the log for appending, and
 * readRecoveryLog and parseRecoveryLog turn its bytes back into RecoveredChanges. applyChanges
 * then replays those changes on a ledger opened from the base file. The tests check round trips of
 * awkward text and extreme numbers, replay matching the edited ledger, torn and damaged tails,
 * refusal of files that are not the user's own private log or not a log at all, and logs copied
 * from another ledger. They also cover holding an open log against other writers, discard, base
 * identity across saves and where the log's path lies.
 */
#include "ledger/recovery_log.h"

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger_file.h"
#include "tests/support/in_child.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

namespace fs = std::filesystem;
using Kind = LedgerChange::Kind;
using testing::readWholeFile;
using testing::ScratchDirectory;
using testing::writeWholeFile;

// The length constructor keeps the embedded NUL, which constructing from a plain C string would
// cut at.
const std::string kNul("NUL\0の後", 11);
const std::string kPrivateUse = "\xEE\x80\x80\xF3\xB0\x80\x80外字";  // U+E000, U+F0000
// Tab, LF, CR LF and the 0x1F control byte, all inside one text.
const std::string kControls = "タブ\t改行\n復帰\r\n\x1F終わり";
// Longer than a 16-bit length could say.
const std::string kLong = [] {
    // Appends until the size passes 70000 bytes, beyond the 65535 a 16-bit length can hold.
    std::string text;
    while (text.size() <= 70000) text += "長い摘要";
    return text;
}();

// With no key given, one is built from the date's digits plus "100": "2004/04/05" gives
// "20040405100". The date must be in yyyy/mm/dd form for these substr positions to work.
JournalRow row(std::string date, std::string description, std::string key = "") {
    if (key.empty()) key = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + "100";
    return {std::move(date),        "現金",        "1,000", "売上高", "1,000",
            std::move(description), std::move(key)};
}

// Every field gets a hard case: NUL, control characters, an empty text, private-use characters,
// quotes and backslash, the long text, and a key ending in a tab.
JournalRow awkwardRow() {
    return {kNul, kControls, "", kPrivateUse, "\"'\\", kLong, "20040405100\t"};
}

std::vector<JournalRow> journalOf(const LedgerDocument& document) {
    return document.journal().toRows();
}

// Each test gets a fresh scratch folder and a log path inside it.
class RecoveryLogTest : public ::testing::Test {
protected:
    // A failed create is recorded as a non-fatal failure, so the test continues and reports it.
    RecoveryLog newLog(const RecoveryBase& base = RecoveryBase::none()) {
        auto log = RecoveryLog::create(logPath_, base);
        if (!log) ADD_FAILURE() << "cannot create " << logPath_;
        return std::move(*log);
    }

    // On failure this returns an empty RecoveredChanges, so the test's later checks fail on
    // content.
    RecoveredChanges readBack() const {
        auto recovered = readRecoveryLog(logPath_);
        if (!recovered) ADD_FAILURE() << "cannot read " << logPath_;
        return recovered.value_or(RecoveredChanges{});
    }

    // Declared before logPath_ so that it is constructed first; logPath_'s initializer calls
    // scratch_.file.
    ScratchDirectory scratch_;
    std::string logPath_ = scratch_.file(".book.tlyb.recovery");
};

TEST_F(RecoveryLogTest, EveryKindOfChangeComesBackAsWritten) {
    LedgerDocument document = testing::workedExampleLedger();
    document.addJournalRow(awkwardRow());
    const AccountRow awkwardAccount{kPrivateUse, kNul, kControls, "", kLong, "-1,000"};
    JournalRow attributed = awkwardRow();
    // Attribute fields get NUL-bearing and control texts, the largest 32-bit value, true and the
    // long text.
    attributed.attributes = {kNul,      "T1234567890123", TaxCode::taxableSales8Reduced,
                             kControls, 0xFFFF'FFFFU,     true, kLong};
    AccountRow attributedAccount = awkwardAccount;
    attributedAccount.attributes = {TaxCode::none, 6};
    CompanyInfo taxedCompany{"社", "期", "年"};
    taxedCompany.tax.bookkeeping = TaxSettings::Bookkeeping::taxExcluded;
    taxedCompany.tax.entity = TaxSettings::Entity::corporation;
    // A copy that also carries attributes, so its snapshot differs from the plain one.
    LedgerDocument attributedDocument = document;
    attributedDocument.addJournalRow(attributed);
    attributedDocument.replaceChart({attributedAccount, awkwardAccount});
    attributedDocument.company = taxedCompany;
    struct Case {
        const char* name;
        LedgerChange change;
    };
    const Case cases[] = {
        {"row added", LedgerChange::journalRowAdded(awkwardRow())},
        {"row added, all texts empty", LedgerChange::journalRowAdded({})},
        {"row removed", LedgerChange::journalRowRemoved(document, 1)},
        {"row put back", LedgerChange::journalRowInsertedAt(7, awkwardRow())},
        {"chart replaced", LedgerChange::chartReplaced({awkwardAccount, {}, awkwardAccount})},
        {"chart emptied", LedgerChange::chartReplaced({})},
        {"company changed", LedgerChange::companyChanged({kControls, kNul, kPrivateUse})},
        {"journal emptied", LedgerChange::journalEmptied()},
        {"snapshot", LedgerChange::snapshotOf(document)},
        {"snapshot of an empty ledger", LedgerChange::snapshotOf(LedgerDocument())},
        {"row with attributes added", LedgerChange::journalRowAdded(attributed)},
        {"row with attributes put back", LedgerChange::journalRowInsertedAt(3, attributed)},
        {"chart with attributes", LedgerChange::chartReplaced({awkwardAccount, attributedAccount})},
        {"company with tax settings", LedgerChange::companyChanged(taxedCompany)},
        {"snapshot with attributes", LedgerChange::snapshotOf(attributedDocument)},
    };
    ASSERT_EQ(cases[2].change.row, awkwardRow());
    ASSERT_EQ(cases[2].change.position, 1U);

    // Extreme base values, including the largest 64-bit number and a negative one, to check that
    // every field of the header round-trips.
    const RecoveryBase base{true, 0xFFFF'FFFF'FFFF'FFFFU, 42, 1U << 20, -5};
    auto log = newLog(base);
    // The time starts at a fixed value and rises by one per append, so after the 15 cases the last
    // change time is 1,100,000,015.
    std::int64_t time = 1'100'000'000;
    for (const auto& c : cases) ASSERT_TRUE(log.append(c.change, ++time)) << c.name;

    const auto recovered = readBack();
    EXPECT_EQ(recovered.base, base);
    // No torn tail: the file ends exactly after the last whole record.
    EXPECT_FALSE(recovered.tornTail);
    EXPECT_EQ(recovered.lastChangeTime, time);
    ASSERT_EQ(recovered.changes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(recovered.changes[i], cases[i].change);
    }
}

// Without a time argument, append stamps std::time; the before and after readings bracket it to
// the second.
TEST_F(RecoveryLogTest, AppendStampsTheCurrentTime) {
    auto log = newLog();
    const auto before = std::time(nullptr);
    ASSERT_TRUE(log.append(LedgerChange::journalEmptied()));
    const auto after = std::time(nullptr);
    const auto recovered = readBack();
    EXPECT_GE(recovered.lastChangeTime, before);
    EXPECT_LE(recovered.lastChangeTime, after);
}

// Makes each change as the windows do and logs it as they will.
class LoggedSession {
public:
    // Holds references only: the document and the log must outlive the session.
    LoggedSession(LedgerDocument& document, RecoveryLog& log) : document_(document), log_(log) {}

    // Each method changes the document first and then logs the change that was made, mirroring the
    // editing windows.
    void add(const JournalRow& row) {
        document_.addJournalRow(row);
        EXPECT_TRUE(log_.append(LedgerChange::journalRowAdded(row)));
    }
    void remove(std::size_t position) {
        // The change is built before the removal because it reads the row at that position, which
        // is gone afterwards.
        const auto change = LedgerChange::journalRowRemoved(document_, position);
        document_.removeJournalRow(position);
        EXPECT_TRUE(log_.append(change));
    }
    // As undoing a removal does: exactly where the row stood, whatever its key says.
    void putBack(std::size_t position, const JournalRow& row) {
        document_.insertJournalRowAt(position, row);
        EXPECT_TRUE(log_.append(LedgerChange::journalRowInsertedAt(position, row)));
    }
    void replaceChart(const std::vector<AccountRow>& accounts) {
        document_.replaceChart(accounts);
        EXPECT_TRUE(log_.append(LedgerChange::chartReplaced(accounts)));
    }
    void changeCompany(const CompanyInfo& company) {
        document_.company = company;
        EXPECT_TRUE(log_.append(LedgerChange::companyChanged(company)));
    }
    void emptyJournal() {
        // Emptying is logged as a single journalEmptied change, not as one removal per row.
        document_.replaceJournal(std::vector<JournalRow>{});
        EXPECT_TRUE(log_.append(LedgerChange::journalEmptied()));
    }

private:
    LedgerDocument& document_;
    RecoveryLog& log_;
};

TEST_F(RecoveryLogTest, ReplayingTheLogOnItsFileGivesTheEditedLedger) {
    const auto ledgerPath = scratch_.file("book.tlyb");
    auto edited = testing::workedExampleLedger();
    ASSERT_EQ(saveLedgerFile(edited, ledgerPath).status, SaveStatus::saved);
    // The base identifies this saved file, so the log is tied to exactly this save.
    const auto base = RecoveryBase::ofFile(ledgerPath);
    ASSERT_TRUE(base);

    auto log = newLog(*base);
    LoggedSession session(edited, log);
    // Rows with the same key as each other and as the worked example's first row, two of them
    // identical: only their order tells them apart.
    session.add(row("2004/04/05", "a"));
    session.add(row("2004/04/05", "b"));
    session.add(row("2004/04/05", "a"));
    session.add(row("2004/04/05", "c"));
    // The first "a" lands at index 1, after the worked example's row with the same key, so a new
    // row goes after existing rows with an equal key.
    ASSERT_EQ(edited.journal()[1].description, "a");
    // Journal before this: 1 a, 2 b, 3 a, 4 c. After the two removals it is 1 a, 2 c; putBack
    // gives 1 b, 2 a, 3 c; remove(1) leaves 1 a, 2 c.
    session.remove(3);                           // the second "a", between "b" and "c"
    session.remove(2);                           // "b"
    session.putBack(1, row("2004/04/05", "b"));  // before the first "a": not where a key puts it
    session.remove(1);
    session.add(awkwardRow());
    // The earliest date sorts to index 0 and shifts the rest down one, which is why "a" and "c"
    // are checked at 2 and 3 below.
    session.add(row("2003/12/31", "before everything"));
    session.changeCompany({"新商事", "12月期末", "2005年度"});
    auto chart = edited.accounts();
    chart.push_back({"050", "小口現金", "資産", "", "", "5,000"});
    chart.erase(chart.begin() + 1);
    session.replaceChart(chart);
    // Removes the last row, whichever one sorting has put there.
    session.remove(edited.journal().size() - 1);

    LedgerDocument replayed;
    // The ledger is reopened from the base file and the whole log is replayed on it, as recovery
    // would do after a crash.
    ASSERT_EQ(openLedgerFile(replayed, ledgerPath), OpenStatus::opened);
    const auto recovered = readBack();
    EXPECT_EQ(recovered.base, *base);
    ASSERT_TRUE(applyChanges(replayed, recovered.changes));
    EXPECT_EQ(replayed, edited);
    EXPECT_EQ(journalOf(replayed)[2].description, "a");
    EXPECT_EQ(journalOf(replayed)[3].description, "c");
}

TEST_F(RecoveryLogTest, ANewLedgersLogBeginsWithItsSnapshot) {
    auto edited = testing::workedExampleLedger();
    auto log = newLog();
    // With no base file, the first change is a snapshot, so replay can start from an empty
    // LedgerDocument.
    ASSERT_TRUE(log.append(LedgerChange::snapshotOf(edited)));
    LoggedSession session(edited, log);
    session.emptyJournal();
    session.add(row("2004/06/01", "after emptying"));
    // Position 0 is "after emptying", the only row at that point.
    session.remove(0);
    session.add(row("2004/06/02", "kept"));

    const auto recovered = readBack();
    EXPECT_EQ(recovered.base, RecoveryBase::none());
    LedgerDocument replayed;
    ASSERT_TRUE(applyChanges(replayed, recovered.changes));
    EXPECT_EQ(replayed, edited);
}

// A removed row not where the log says is found by its content; a row put back goes exactly
// where the log says, whatever its key.
TEST_F(RecoveryLogTest, RowsAreTakenOutByContentAndPutBackByPosition) {
    const auto a = row("2004/04/05", "a");
    const auto b = row("2004/04/05", "b");
    const auto x = row("2004/04/05", "x");
    // A damaged file's stale key: "late" stands first in the file but its key sorts it last.
    const auto late = row("2004/04/01", "late", "20040405999");
    constexpr auto removed = Kind::journalRowRemoved;
    constexpr auto putBack = Kind::journalRowInsertedAt;
    struct Case {
        const char* name;
        std::vector<JournalRow> journal;
        Kind kind;
        std::size_t position;
        JournalRow row;
        // nullopt means applyChanges must return false.
        std::optional<std::vector<JournalRow>> result;  // nullopt: the change does not fit
    };
    // Traced: with {a, x, b, a, x} and position 4, the a at 3 is nearer than the a at 0, so it is
    // the one removed. A row with a different key never matches, because the key is part of the
    // content compared.
    const Case cases[] = {
        {"removed where the log says", {a, b, a}, removed, 2, a, {{a, b}}},
        {"removed, moved on by a row before it", {x, a, b}, removed, 0, a, {{x, b}}},
        {"removed, moved back", {b, a}, removed, 5, b, {{a}}},
        {"removed, nearest of equal rows", {a, x, b, a, x}, removed, 4, a, {{a, x, b, x}}},
        {"removed, not there", {a, x}, removed, 0, b, std::nullopt},
        {"removed, another row's key",
         {a},
         removed,
         0,
         row("2004/04/05", "a", "20040405110"),
         std::nullopt},
        {"removed from an empty journal", {}, removed, 0, a, std::nullopt},
        {"put back among equal keys", {a, a}, putBack, 1, b, {{a, b, a}}},
        {"put back first", {a, a}, putBack, 0, b, {{b, a, a}}},
        {"put back at the end", {a}, putBack, 1, b, {{a, b}}},
        {"put back before a row its key puts it after", {a}, putBack, 0, late, {{late, a}}},
        {"put back beyond the end", {a}, putBack, 2, b, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerDocument document;
        // addJournalRow places rows by key; since every key is the same here, they stay in the
        // listed order.
        for (const auto& r : c.journal) document.addJournalRow(r);
        LedgerChange change;
        change.kind = c.kind;
        change.position = c.position;
        change.row = c.row;
        // Only kind, position and row are filled in; that is all that removal and put-back read.
        const bool applied = applyChanges(document, {change});
        EXPECT_EQ(applied, c.result.has_value());
        if (c.result) {
            EXPECT_EQ(journalOf(document), *c.result);
        }
    }
}

TEST_F(RecoveryLogTest, AFailedChangeStopsTheReplay) {
    LedgerDocument document;
    LedgerChange removal;
    removal.kind = Kind::journalRowRemoved;
    removal.row = row("2004/04/05", "never booked");
    // The removal fails on an empty journal, and replay stops there: it returns false and the
    // company change after it is never applied.
    EXPECT_FALSE(applyChanges(
        document, {removal, LedgerChange::companyChanged({"after the failure", "", ""})}));
    EXPECT_EQ(document.company.companyName, "");
}

TEST_F(RecoveryLogTest, ATornTailIsLeftOutAndResumeAppendsAfterTheCut) {
    std::uintmax_t wholeSize = 0;
    {
        auto log = newLog();
        ASSERT_TRUE(log.append(LedgerChange::companyChanged({"商店", "3月期末", "2004年度"})));
        ASSERT_TRUE(log.append(LedgerChange::journalRowAdded(row("2004/04/05", "whole"))));
        // Size of the two whole records; the third record then lies between wholeSize and the end
        // of the file.
        wholeSize = fs::file_size(logPath_);
        ASSERT_TRUE(log.append(LedgerChange::journalRowAdded(row("2004/04/06", kNul, "k"))));
    }
    const auto full = readWholeFile(logPath_);
    // The whole file parses to three changes; kept is the first two, the ones that survive any cut
    // inside the third.
    const auto whole = *parseRecoveryLog(full);
    ASSERT_EQ(whole.changes.size(), 3U);
    const std::vector<LedgerChange> kept(whole.changes.begin(), whole.changes.end() - 1);
    const auto next = LedgerChange::journalRowAdded(row("2004/04/07", "after the cut"));

    // Cutting exactly at wholeSize leaves a clean end with no torn tail; every longer cut leaves
    // part of the third record.
    for (auto cut = wholeSize; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        writeWholeFile(logPath_, full.substr(0, cut));
        const auto torn = readBack();
        EXPECT_EQ(torn.changes, kept);
        EXPECT_EQ(torn.tornTail, cut > wholeSize);

        // resume cuts the file back to the last whole record before appending, so the new record
        // follows the second one directly.
        auto resumed = RecoveryLog::resume(logPath_);
        ASSERT_TRUE(resumed);
        EXPECT_EQ(fs::file_size(logPath_), wholeSize);
        ASSERT_TRUE(resumed->append(next));
        const auto after = readBack();
        EXPECT_FALSE(after.tornTail);
        ASSERT_EQ(after.changes.size(), kept.size() + 1);
        EXPECT_EQ(after.changes.back(), next);
    }
}

TEST_F(RecoveryLogTest, DamageLeavesOutTheDamagedRecordAndFindsButNeverAppliesTheRecordsAfter) {
    std::size_t firstEnd = 0;
    std::size_t secondEnd = 0;
    {
        // Fixed times of 7, 8 and 9, so first and last change times can be checked against each
        // case.
        auto log = newLog();
        ASSERT_TRUE(log.append(LedgerChange::companyChanged({"商店", "", ""}), 7));
        firstEnd = fs::file_size(logPath_);
        ASSERT_TRUE(log.append(LedgerChange::journalRowAdded(row("2004/04/05", "second")), 8));
        secondEnd = fs::file_size(logPath_);
        ASSERT_TRUE(log.append(LedgerChange::journalRowAdded(row("2004/04/06", "third")), 9));
    }
    const auto intact = readWholeFile(logPath_);

    // Flips one bit of a single byte at the given offset.
    const auto flipped = [&](std::size_t at) {
        auto bytes = intact;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t changesKept;
        std::int64_t lastTime;
        std::size_t foundAfter;
    };
    const Case cases[] = {
        {"a byte of the second record's text", flipped(secondEnd - 3), 1, 7, 1},
        {"the second record's length", flipped(firstEnd), 1, 7, 1},
        {"the second record's checksum", flipped(firstEnd + 5), 1, 7, 1},
        {"zeros after the first record",
         intact.substr(0, firstEnd) + std::string(1 << 20, '\0') + intact.substr(firstEnd), 1, 7,
         2},
        {"zeros after the last record", intact + std::string(64, '\0'), 3, 9, 0},
        {"a length past the end", intact + std::string("\xFF\xFF\xFF\x0F", 4), 3, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recovered = parseRecoveryLog(c.bytes);
        ASSERT_TRUE(recovered);
        // Every case counts as a torn tail, including trailing zeros.
        EXPECT_TRUE(recovered->tornTail);
        EXPECT_EQ(recovered->changes.size(), c.changesKept);
        EXPECT_EQ(recovered->firstChangeTime, 7);
        EXPECT_EQ(recovered->lastChangeTime, c.lastTime);
        EXPECT_EQ(recovered->changesAfterDamage.size(), c.foundAfter);

        // Going on after damage keeps the damaged log whole beside the one that goes on.
        writeWholeFile(logPath_, c.bytes);
        auto resumed = RecoveryLog::resume(logPath_);
        ASSERT_TRUE(resumed);
        const auto goingOn = readBack();
        EXPECT_FALSE(goingOn.tornTail);
        EXPECT_EQ(goingOn.changes, recovered->changes);
        std::vector<std::string> kept;
        for (const auto& name : scratch_.entries()) {
            if (name.find(".damaged-") != std::string::npos) kept.push_back(name);
        }
        ASSERT_EQ(kept.size(), 1U);
        EXPECT_EQ(readWholeFile(scratch_ / kept[0]), c.bytes);
        // The resumed log is closed first: an open log refuses another resume, which the next case
        // needs. Removing the copy keeps the count of copies at one for the next case.
        resumed.reset();
        fs::remove(scratch_ / kept[0]);
    }
}

// Only a regular file of the user's own that nobody else may write is a log: a pipe would hang
// the program that opens the ledger, another user's file could put anything into the books.
TEST_F(RecoveryLogTest, OnlyTheUsersOwnPrivateFileIsReadAsALog) {
    {
        auto log = newLog();
        ASSERT_TRUE(log.append(LedgerChange::journalEmptied()));
    }
    const std::string intact = readWholeFile(logPath_);
    struct Shape {
        const char* what;
        std::function<void()> make;
    };
    // Each shape leaves at logPath_ something that must not be read as a log, or nothing at all.
    const Shape shapes[] = {
        {"a pipe", [&] { ::mkfifo(logPath_.c_str(), 0600); }},
        {"writable by others",
         [&] {
             writeWholeFile(logPath_, intact);
             ::chmod(logPath_.c_str(), 0622);
         }},
        {"writable by the group",
         [&] {
             writeWholeFile(logPath_, intact);
             ::chmod(logPath_.c_str(), 0620);
         }},
        {"another user's",
         [&] {
             writeWholeFile(logPath_, intact);
             ::chmod(logPath_.c_str(), 0600);
             // Only root can give the file to another user; otherwise the file is removed and the
             // case checks that a missing log is refused.
             if (::chown(logPath_.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
                 ::unlink(logPath_.c_str());  // not root: nothing to try
             }
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Each shape starts from an empty path.
        fs::remove(logPath_);
        shape.make();
        // Runs in a child; exit code 0 only when reading, resuming and the in-use check all refuse
        // the file.
        const int exitCode = exitCodeInChild([&] {
            const bool refused = !readRecoveryLog(logPath_) && !RecoveryLog::resume(logPath_) &&
                                 !recoveryLogInUse(logPath_);
            return refused ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 0);
    }
}

TEST_F(RecoveryLogTest, AFileThatIsNotARecoveryLogIsRefusedAndLeftAlone) {
    auto intact = [&] {
        // A genuine log with a known base and one change, which the damage cases below corrupt.
        auto log = newLog(RecoveryBase{true, 1, 2, 3, 4});
        EXPECT_TRUE(log.append(LedgerChange::journalEmptied()));
        return readWholeFile(logPath_);
    }();
    auto ledger = testing::workedExampleLedger();
    ASSERT_EQ(saveLedgerFile(ledger, scratch_.file("book.tlyb")).status, SaveStatus::saved);

    // Flips the lowest bit of one byte, enough to spoil the header field at that offset.
    const auto damaged = [&](std::size_t at) {
        auto bytes = intact;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"a ledger file", readWholeFile(scratch_ / "book.tlyb")},
        {"text", "TLYBRLOG is not enough\n"},
        {"header cut short", intact.substr(0, 30)},
        {"magic damaged", damaged(0)},
        {"version damaged", damaged(8)},
        {"base damaged", damaged(20)},
        {"header checksum damaged", damaged(45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(logPath_, c.bytes);
        EXPECT_FALSE(readRecoveryLog(logPath_));
        EXPECT_FALSE(RecoveryLog::resume(logPath_));
        // Refusing never rewrites or truncates the file.
        EXPECT_EQ(readWholeFile(logPath_), c.bytes);
    }
    fs::remove(logPath_);
    // A missing log is refused the same way.
    EXPECT_FALSE(readRecoveryLog(logPath_));
    EXPECT_FALSE(RecoveryLog::resume(logPath_));
}

// A log names the ledger it was made for: one copied beside another ledger is never applied
// there, and the ledger's own log, when it begins, keeps the copy whole under another name.
TEST_F(RecoveryLogTest, ALogCopiedFromAnotherLedgerIsNeverAppliedAndKept) {
    const std::string otherLog = scratch_.file(".other.tlyb.recovery");
    {
        auto log = RecoveryLog::create(otherLog, RecoveryBase::none());
        ASSERT_TRUE(log);
        ASSERT_TRUE(log->append(LedgerChange::journalEmptied()));
    }
    const std::string copied = readWholeFile(otherLog);
    writeWholeFile(logPath_, copied);

    const auto recovered = readBack();
    // The name comes from the file's content, not from where it now lies: the copy at logPath_
    // still says "other.tlyb".
    EXPECT_EQ(recovered.ledgerName, "other.tlyb");
    // The recorded ledger name is compared with the one that the given log path belongs to.
    EXPECT_TRUE(madeForAnotherLedger(recovered, logPath_));
    EXPECT_FALSE(madeForAnotherLedger(recovered, otherLog));
    // Resuming is refused, so nothing is ever appended to a log made for another ledger.
    EXPECT_FALSE(RecoveryLog::resume(logPath_));

    // Creating the ledger's own log moves the copy aside under a name containing ".other-ledger-"
    // rather than overwriting it.
    auto own = newLog();
    ASSERT_TRUE(own.append(LedgerChange::journalEmptied()));
    EXPECT_EQ(readBack().ledgerName, "book.tlyb");
    std::vector<std::string> kept;
    for (const auto& name : scratch_.entries()) {
        if (name.find(".other-ledger-") != std::string::npos) kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(readWholeFile(scratch_ / kept[0]), copied);
}

TEST_F(RecoveryLogTest, CreateMakesAPrivateEmptyLogInPlaceOfAnOldOne) {
    {
        auto old = newLog();
        ASSERT_TRUE(old.append(LedgerChange::journalEmptied()));
    }
    ::chmod(logPath_.c_str(), 0644);
    const RecoveryBase base{true, 9, 8, 7, 6};
    auto log = newLog(base);
    struct stat status {};
    ASSERT_EQ(::stat(logPath_.c_str(), &status), 0);
    // Only the owner's read and write bits, whatever the old file had.
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    const auto recovered = readBack();
    EXPECT_EQ(recovered.base, base);
    EXPECT_TRUE(recovered.changes.empty());
    // No changes have been written yet, so the last change time reads as 0.
    EXPECT_EQ(recovered.lastChangeTime, 0);
}

TEST_F(RecoveryLogTest, CreateRefusesWhatItCannotMakeALogOf) {
    const auto target = scratch_.file("target");
    writeWholeFile(target, "not to be touched");
    // The log path is a symbolic link to an ordinary file.
    ASSERT_EQ(::symlink(target.c_str(), logPath_.c_str()), 0);
    fs::create_directory(scratch_ / "folder");

    // Neither create nor resume follows the link, and the target keeps its bytes.
    EXPECT_FALSE(RecoveryLog::create(logPath_, RecoveryBase::none()));
    EXPECT_FALSE(RecoveryLog::resume(logPath_));
    EXPECT_EQ(readWholeFile(target), "not to be touched");
    // A folder at the log path, or a folder that does not exist, cannot be made into a log.
    EXPECT_FALSE(RecoveryLog::create(scratch_.file("folder"), RecoveryBase::none()));
    EXPECT_FALSE(
        RecoveryLog::create(scratch_.file("missing/.a.tlyb.recovery"), RecoveryBase::none()));
}

TEST_F(RecoveryLogTest, AnOpenLogIsHeldAgainstAnyOtherWriter) {
    EXPECT_FALSE(recoveryLogInUse(logPath_));
    auto log = newLog();
    ASSERT_TRUE(log.append(LedgerChange::journalEmptied()));
    // Holding begins while the RecoveryLog is open; it does not wait for the log to be closed.
    EXPECT_TRUE(recoveryLogInUse(logPath_));
    EXPECT_FALSE(RecoveryLog::create(logPath_, RecoveryBase::none()));
    EXPECT_FALSE(RecoveryLog::resume(logPath_));
    // A reader can still read the held log; only writers are kept out.
    EXPECT_EQ(readBack().changes.size(), 1U);

    // Moving the log moves the hold with it, and the moved-from object no longer counts.
    auto moved = std::move(log);
    EXPECT_TRUE(moved.append(LedgerChange::journalEmptied()));
    EXPECT_TRUE(recoveryLogInUse(logPath_));
    { auto gone = std::move(moved); }
    EXPECT_FALSE(recoveryLogInUse(logPath_));
    auto resumed = RecoveryLog::resume(logPath_);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(readBack().changes.size(), 2U);
}

TEST_F(RecoveryLogTest, DiscardRemovesTheLog) {
    auto log = newLog();
    ASSERT_TRUE(log.append(LedgerChange::journalEmptied()));
    // discard deletes the file and leaves the object unusable, and a later append fails without
    // making the file again.
    log.discard();
    EXPECT_FALSE(fs::exists(logPath_));
    EXPECT_FALSE(log.usable());
    EXPECT_FALSE(log.append(LedgerChange::journalEmptied()));
    EXPECT_FALSE(fs::exists(logPath_));
}

TEST(RecoveryBaseTest, ASaveMakesAnotherBaseEvenWithTheSameContent) {
    const ScratchDirectory scratch;
    const auto path = scratch.file("book.tlyb");
    auto ledger = testing::workedExampleLedger();
    ASSERT_EQ(saveLedgerFile(ledger, path).status, SaveStatus::saved);
    const auto before = RecoveryBase::ofFile(path);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->hasFile);
    EXPECT_EQ(RecoveryBase::ofFile(path), before);
    EXPECT_NE(*before, RecoveryBase::none());

    const auto bytes = readWholeFile(path);
    // Saving again gives identical bytes but a different base, so the base is not taken from the
    // file's content alone.
    ASSERT_EQ(saveLedgerFile(ledger, path).status, SaveStatus::saved);
    ASSERT_EQ(readWholeFile(path), bytes);
    EXPECT_NE(RecoveryBase::ofFile(path), before);
    // A missing file gives an empty result, not a base.
    EXPECT_FALSE(RecoveryBase::ofFile(scratch.file("missing.tlyb")));
}

TEST(RecoveryPathTest, IsAHiddenNameBesideTheLedger) {
    // The path keeps its folder, puts "." before the file name and ".recovery" after it; a name
    // that is already hidden gets a second dot.
    EXPECT_EQ(recoveryPathFor("/home/山田/帳簿.tlyb"), "/home/山田/.帳簿.tlyb.recovery");
    EXPECT_EQ(recoveryPathFor("/book.tlyb"), "/.book.tlyb.recovery");
    EXPECT_EQ(recoveryPathFor("book.tlyb"), ".book.tlyb.recovery");
    EXPECT_EQ(recoveryPathFor("sub/.hidden.tlyb"), "sub/..hidden.tlyb.recovery");
}

}  // namespace
}  // namespace tallyleaf
