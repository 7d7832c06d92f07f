#include "ledger/change_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "ledger/change_history_text.h"
#include "ledger/record_coding.h"
#include "tests/support/in_child.h"
#include "tests/support/scratch_directory.h"

namespace tallyleaf {
namespace {

using HistoryKind = HistoryEntry::Kind;
using HistoryStep = HistoryEntry::Step;
using testing::readWholeFile;
using testing::ScratchDirectory;
using testing::writeWholeFile;

JournalRow historyRow(std::string date, std::string description) {
    return {date,
            "現金",
            "1,000",
            "売上高",
            "1,000",
            std::move(description),
            date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + "100"};
}

// One entry of every kind, with texts a naive coding would break.
std::vector<HistoryEntry> sampleEntries() {
    std::vector<HistoryEntry> entries;
    HistoryEntry added;
    added.kind = HistoryKind::added;
    added.localTime = "2026-04-02T09:00:00";
    added.utcSeconds = 1775088000;
    added.positionAfter = 0;
    added.after = historyRow("2026/03/31", std::string("NUL\0入り,\"引用\"\n改行", 27));
    added.late = true;
    entries.push_back(added);

    HistoryEntry corrected = added;
    corrected.kind = HistoryKind::corrected;
    corrected.step = HistoryStep::redone;
    corrected.late = false;
    corrected.positionBefore = 0;
    corrected.positionAfter = 7;
    corrected.before = added.after;
    corrected.after = historyRow("2026/04/01", "訂正後");
    entries.push_back(corrected);

    HistoryEntry deleted;
    deleted.kind = HistoryKind::deleted;
    deleted.step = HistoryStep::undone;
    deleted.positionBefore = 7;
    deleted.before = corrected.after;
    entries.push_back(deleted);

    HistoryEntry chart;
    chart.kind = HistoryKind::chartChanged;
    chart.chartBefore = {{"100", "現金", "資産", "", "", "0"}};
    chart.chartAfter = {{"100", "現金", "資産", "", "", "0"}, {"200", "預金", "資産", "", "", "5"}};
    entries.push_back(chart);

    HistoryEntry company;
    company.kind = HistoryKind::companyChanged;
    company.companyBefore = {"旧社", "第1期", "2025"};
    company.companyAfter = {"新社", "第2期", "2026"};
    entries.push_back(company);

    HistoryEntry closing;
    closing.kind = HistoryKind::closingDateSet;
    closing.closingDate = "2026/03/31";
    entries.push_back(closing);

    HistoryEntry withAttributes = corrected;
    withAttributes.after.attributes = {"取引先", "T1234567890123", TaxCode::exportSales, "id", 3,
                                       false};
    entries.push_back(withAttributes);
    HistoryEntry chartWithAttributes = chart;
    chartWithAttributes.chartAfter[1].attributes = {TaxCode::exemptPurchase, 2};
    entries.push_back(chartWithAttributes);
    HistoryEntry companyWithSettings = company;
    companyWithSettings.companyBefore.tax.rounding = TaxSettings::Rounding::up;
    entries.push_back(companyWithSettings);

    return entries;
}

std::string historyOf(const std::vector<HistoryEntry>& entries) {
    std::string bytes = historyHeader();
    for (const auto& entry : entries) EXPECT_TRUE(appendHistoryRecord(entry, bytes));
    return bytes;
}

// The check value of CRC-32C, through every split of the eight-byte steps.
TEST(ChangeHistoryCoding, TheChecksumIsCrc32c) {
    const std::string_view text = "123456789";
    for (std::size_t split = 0; split <= text.size(); ++split) {
        EXPECT_EQ(
            record_coding::crc32c(text.substr(split), record_coding::crc32c(text.substr(0, split))),
            0xE3069283U)
            << split;
    }
}

TEST(ChangeHistoryCoding, EveryKindReadsBackAsWritten) {
    const auto entries = sampleEntries();
    const auto history = parseChangeHistory(historyOf(entries));
    EXPECT_EQ(history.entries, HistoryEntries(entries.begin(), entries.end()));
    EXPECT_TRUE(history.damage.empty());
    EXPECT_EQ(history.closingDate(), "2026/03/31");
}

TEST(ChangeHistoryCoding, AnUnknownHeaderIsDamageFromTheFirstByteAndTheRecordsAfterItAreRead) {
    const auto entries = sampleEntries();
    auto bytes = historyOf(entries);
    bytes[9] ^= 1;  // the version
    const auto history = parseChangeHistory(bytes);
    EXPECT_EQ(history.entries, HistoryEntries(entries.begin(), entries.end()));
    ASSERT_EQ(history.damage.size(), 1U);
    EXPECT_EQ(history.damage[0], (HistoryDamage{0, 0, historyHeader().size()}));
}

// A header cut short anywhere, of a history named for its ledger or of an older unnamed one, is
// damage from the first byte, never a failure to read.
TEST(ChangeHistoryCoding, AHeaderCutShortIsDamage) {
    for (const std::string& header : {historyHeader("books.tlyb"), historyHeader()}) {
        for (std::size_t cut = 1; cut < header.size(); ++cut) {
            SCOPED_TRACE(cut);
            const auto history = parseChangeHistory(header.substr(0, cut));
            EXPECT_TRUE(history.entries.empty());
            EXPECT_EQ(history.damage, (std::vector<HistoryDamage>{{0, 0, cut}}));
        }
    }
}

// A run of zeros (a file grown by a crash, a truncate) is damage like any other: nothing is set
// aside for records it cannot hold, and the records after it are read again.
TEST(ChangeHistoryCoding, ARunOfZerosCostsNoMemoryAndHidesNothingAfterIt) {
    const auto entries = sampleEntries();
    const std::string before = historyOf(entries);
    std::string after;
    ASSERT_TRUE(appendHistoryRecord(entries[1], after));
    const std::string bytes = before + std::string(8 << 20, '\0') + after;

    const auto history = parseChangeHistory(bytes);

    HistoryEntries expected(entries.begin(), entries.end());
    expected.push_back(entries[1]);
    EXPECT_EQ(history.entries, expected);
    EXPECT_EQ(history.entries.capacity(), expected.size());
    EXPECT_EQ(
        history.damage,
        (std::vector<HistoryDamage>{{before.size(), entries.size(), bytes.size() - after.size()}}));
}

// One flipped bit or a wrong length field hides that record alone: every intact record after it
// is read, in a history that never went through a crash and so has no segment marker.
TEST(ChangeHistoryCoding, DamageInsideTheFileHidesOnlyTheDamagedRecord) {
    const auto entries = sampleEntries();
    std::vector<std::size_t> starts{historyHeader().size()};
    for (std::size_t i = 1; i <= entries.size(); ++i) {
        starts.push_back(historyOf({entries.begin(), entries.begin() + i}).size());
    }
    const std::string whole = historyOf(entries);
    struct Damage {
        const char* what;
        std::size_t offset;  // within the record
        char mask;
    };
    const Damage damages[] = {
        {"length's low byte", 0, 0x01},
        {"length's high byte", 3, 0x40},
        {"checksum", 5, 0x10},
        {"kind", 8, 0x7F},
        {"payload's last byte", 0, 0x00},
    };
    for (std::size_t victim = 0; victim < entries.size(); ++victim) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(damage.what) + " of record " + std::to_string(victim));
            std::string bytes = whole;
            if (damage.mask == 0) {
                bytes[starts[victim + 1] - 1] ^= 0x20;
            } else {
                bytes[starts[victim] + damage.offset] ^= damage.mask;
            }
            const auto history = parseChangeHistory(bytes);
            HistoryEntries expected(entries.begin(), entries.end());
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(victim));
            EXPECT_EQ(history.entries, expected);
            EXPECT_EQ(history.damage,
                      (std::vector<HistoryDamage>{{starts[victim], victim, starts[victim + 1]}}));
        }
    }
}

// A 破棄 marks the steps it threw away, counting back over the closing dates (which stay) and
// never past an earlier 破棄.
TEST(ChangeHistoryCoding, ADiscardMarksTheStepsItThrewAway) {
    const auto entries = sampleEntries();
    HistoryEntry closing = entries[5];
    const auto discard = [](std::uint64_t steps) {
        HistoryEntry entry;
        entry.kind = HistoryKind::discarded;
        entry.discardedSteps = steps;
        return entry;
    };
    // added, corrected, 締め日, deleted, 破棄 2, chart, company, 破棄 5
    const std::vector<HistoryEntry> written{entries[0], entries[1], closing,    entries[2],
                                            discard(2), entries[3], entries[4], discard(5)};
    const auto history = parseChangeHistory(historyOf(written));
    ASSERT_EQ(history.entries.size(), written.size());
    std::vector<bool> thrownAway;
    for (const HistoryEntry& entry : history.entries) thrownAway.push_back(entry.thrownAway);
    EXPECT_EQ(thrownAway, (std::vector<bool>{false, true, false, true, false, true, true, false}));
    EXPECT_EQ(history.entries[7].discardedSteps, 5U);
    EXPECT_EQ(historyHowText(history.entries[3]), "元に戻す・破棄");
    EXPECT_EQ(history.closingDate(), "2026/03/31");

    // The steps a log begun at a time holds: those after the last 破棄 made since then.
    HistoryEntries later(history.entries.begin(), history.entries.begin() + 5);
    for (const std::int64_t time : {100, 200, 300}) {
        HistoryEntry step = entries[0];
        step.utcSeconds = time;
        later.push_back(step);
    }
    EXPECT_EQ(stepsSince(later, 200), 2U);
    EXPECT_EQ(stepsSince(later, 0), 3U);
}

// Whatever is lost of the last record, at any byte, the records before it are read and the loss
// is reported where it starts.
TEST(ChangeHistoryCoding, EveryCutAndEveryFlippedByteOfTheLastRecordIsReported) {
    const auto entries = sampleEntries();
    const auto whole = historyOf(entries);
    const auto intactEnd = historyOf({entries.begin(), entries.end() - 1}).size();
    for (std::size_t cut = intactEnd + 1; cut < whole.size(); ++cut) {
        const auto history = parseChangeHistory(std::string_view(whole).substr(0, cut));
        ASSERT_EQ(history.entries.size(), entries.size() - 1) << "cut at " << cut;
        ASSERT_EQ(history.damage,
                  (std::vector<HistoryDamage>{{intactEnd, entries.size() - 1, cut}}))
            << "cut at " << cut;
    }
    for (std::size_t at = intactEnd; at < whole.size(); ++at) {
        auto damaged = whole;
        damaged[at] ^= 0x40;
        const auto history = parseChangeHistory(damaged);
        ASSERT_EQ(history.entries.size(), entries.size() - 1) << "flipped at " << at;
        ASSERT_EQ(history.damage.size(), 1U) << "flipped at " << at;
        EXPECT_EQ(history.damage[0].fromByte, intactEnd);
    }
}

TEST(ChangeHistoryLateness, OnlyARowDatedUpToTheClosingDateAndEnteredAfterItIsLate) {
    struct Case {
        const char* rowDate;
        const char* closing;
        const char* changeDate;
        bool late;
    };
    const Case cases[] = {
        {"2026/03/31", "2026/03/31", "2026/04/01", true},   // the closing day itself, a day later
        {"2025/04/01", "2026/03/31", "2026/05/20", true},   // early in the year, long after
        {"2026/03/31", "2026/03/31", "2026/03/31", false},  // entered on the closing day
        {"2026/04/01", "2026/03/31", "2026/04/02", false},  // belongs to the next year
        {"2026/03/01", "", "2026/04/02", false},            // no closing date
        {"2026/03/01", "2026/3/31", "2026-04-02", true},    // any date spelling
        {"bad", "2026/03/31", "2026/04/02", false},
    };
    for (const auto& c : cases) {
        JournalRow dated;
        dated.date = c.rowDate;
        EXPECT_EQ(isLateChange(dated, c.closing, c.changeDate), c.late)
            << c.rowDate << " " << c.closing << " " << c.changeDate;
    }
}

class ChangeHistoryFileTest : public ::testing::Test {
protected:
    ChangeHistoryFile openHistory() {
        auto file = ChangeHistoryFile::open(path_);
        if (!file) ADD_FAILURE() << "cannot open " << path_;
        return std::move(*file);
    }
    ChangeHistory readBack() const {
        auto history = readChangeHistory(path_);
        if (!history) ADD_FAILURE() << "cannot read " << path_;
        return history.value_or(ChangeHistory{});
    }

    ScratchDirectory scratch_;
    std::string path_ = scratch_.file("books.tlyb.history");
};

TEST_F(ChangeHistoryFileTest, AppendsAcrossOpeningsAndKeepsItPrivate) {
    const auto entries = sampleEntries();
    openHistory().append(entries[0]);
    auto again = openHistory();
    EXPECT_TRUE(again.append(entries[1]));
    EXPECT_EQ(readBack().entries, (HistoryEntries{entries[0], entries[1]}));
    struct stat status {};
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    EXPECT_EQ(readChangeHistory(scratch_.file("none.history")), std::nullopt);
}

// Appending after a damaged tail must leave the damage on record, and the new records readable.
TEST_F(ChangeHistoryFileTest, AppendingAfterADamagedTailKeepsTheDamageVisible) {
    const auto entries = sampleEntries();
    const auto whole = historyOf(entries);
    const auto intactEnd = historyOf({entries.begin(), entries.end() - 1}).size();
    for (std::size_t cut = intactEnd + 1; cut < whole.size(); ++cut) {
        writeWholeFile(path_, whole.substr(0, cut));
        {
            auto file = openHistory();
            ASSERT_TRUE(file.append(entries[0]));
            ASSERT_TRUE(file.append(entries[2]));
        }
        // And once more, from a later session: the second opening must not add a marker.
        openHistory().append(entries[3]);
        const auto history = readBack();
        ASSERT_EQ(history.damage,
                  (std::vector<HistoryDamage>{{intactEnd, entries.size() - 1, cut}}))
            << "cut at " << cut;
        HistoryEntries expected(entries.begin(), entries.end() - 1);
        expected.insert(expected.end(), {entries[0], entries[2], entries[3]});
        ASSERT_EQ(history.entries, expected) << "cut at " << cut;
        EXPECT_EQ(readWholeFile(path_).substr(0, cut), whole.substr(0, cut));
    }
}

TEST_F(ChangeHistoryFileTest, ANonHistoryFileIsNeverAppendedTo) {
    writeWholeFile(path_, "someone else's notes\n");
    EXPECT_FALSE(ChangeHistoryFile::open(path_).has_value());
    EXPECT_EQ(readWholeFile(path_), "someone else's notes\n");
}

// Something at the history's name that is no history file of the user's is told as unreadable,
// never read as an empty history, and never appended to.
TEST_F(ChangeHistoryFileTest, WhatCannotBeReadIsToldAndLeftAlone) {
    struct Shape {
        const char* what;
        std::function<void(const std::string&)> make;
        int error;
    };
    const Shape shapes[] = {
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, EISDIR},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, EINVAL},
        {"a link to a device", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
         EINVAL},
        {"a dangling link",
         [this](const std::string& p) { ::symlink(scratch_.file("gone").c_str(), p.c_str()); },
         ELOOP},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::filesystem::remove_all(path_);
        shape.make(path_);
        const int exitCode = testing::exitCodeInChild([&] {
            const auto history = readChangeHistory(path_);
            const bool told = history && history->unreadable == shape.error &&
                              history->entries.empty() &&
                              !historyProblemText(path_, *history).empty();
            return told && !ChangeHistoryFile::open(path_).has_value() ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 0);
        std::error_code error;
        EXPECT_FALSE(std::filesystem::is_regular_file(path_, error));
    }
}

// A history names the ledger it was made for: one copied beside another ledger is refused,
// named, and left as it is; one made before histories named their ledger is read and kept.
TEST_F(ChangeHistoryFileTest, AHistoryCopiedFromAnotherLedgerIsRefused) {
    const auto entries = sampleEntries();
    std::string copied = historyHeader("other.tlyb");
    ASSERT_TRUE(appendHistoryRecord(entries[0], copied));
    writeWholeFile(path_, copied);

    const auto history = readChangeHistory(path_);
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->otherLedger, "other.tlyb");
    EXPECT_TRUE(history->entries.empty());
    const std::string told = historyProblemText(path_, *history);
    EXPECT_NE(told.find(path_), std::string::npos);
    EXPECT_NE(told.find("other.tlyb"), std::string::npos);
    EXPECT_FALSE(ChangeHistoryFile::open(path_).has_value());
    EXPECT_EQ(readWholeFile(path_), copied);

    // Made for this very ledger, or before histories named one: its own.
    for (const std::string& header : {historyHeader("books.tlyb"), historyHeader()}) {
        std::string own = header;
        ASSERT_TRUE(appendHistoryRecord(entries[0], own));
        writeWholeFile(path_, own);
        EXPECT_TRUE(openHistory().append(entries[1]));
        EXPECT_EQ(readBack().entries, (HistoryEntries{entries[0], entries[1]}));
    }
}

TEST_F(ChangeHistoryFileTest, ReplacingSetsTheEarlierHistoryAsideAndAppendsToTheCopy) {
    const auto entries = sampleEntries();
    const auto earlier = historyOf({entries[4]});
    writeWholeFile(path_, earlier);
    auto file = ChangeHistoryFile::replaceWith(path_, historyOf({entries[0]}));
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->append(entries[1]));
    EXPECT_EQ(readBack().entries, (HistoryEntries{entries[0], entries[1]}));
    const auto names = scratch_.entries();
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[1].rfind("books.tlyb.history.replaced-", 0), 0U) << names[1];
    EXPECT_EQ(readWholeFile(scratch_ / names[1]), earlier);
}

}  // namespace
}  // namespace tallyleaf
