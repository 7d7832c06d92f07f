// Feeds arbitrary bytes to the recovery log reader, and real records, written by a RecoveryLog,
// spliced between stretches of damage drawn from the input. Every record whose framing and
// checksum hold must be found, before the damage or after it; the heap a reading takes must follow
// the bytes read; and a damaged log resumed must be kept whole beside the copy that goes on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/record_fuzzing.h"
#include "ledger/recovery_log.h"

namespace {

using namespace tallyleaf;
using namespace tallyleaf::fuzzing;

const std::filesystem::path& folder() { return scratchFolder("recovery_log_fuzzer"); }

LedgerChange changeFrom(FuzzedDataProvider& data) {
    using Kind = LedgerChange::Kind;
    LedgerChange change;
    change.kind = static_cast<Kind>(data.ConsumeIntegralInRange<int>(0, 6));
    // Only the kind's own fields are stored.
    switch (change.kind) {
        case Kind::journalRowAdded:
            change.row = rowFrom(data);
            break;
        case Kind::journalRowRemoved:
        case Kind::journalRowInsertedAt:
            change.position = data.ConsumeIntegral<std::size_t>();
            change.row = rowFrom(data);
            break;
        case Kind::chartReplaced:
            change.accounts = accountsFrom(data);
            break;
        case Kind::companyChanged:
            change.company = companyFrom(data);
            break;
        case Kind::journalEmptied:
            break;
        case Kind::snapshot:
            change.company = companyFrom(data);
            change.accounts = accountsFrom(data);
            change.rows.resize(data.ConsumeIntegralInRange<std::size_t>(0, 3));
            for (auto& row : change.rows) row = rowFrom(data);
            break;
    }
    return change;
}

RecoveryBase baseFrom(FuzzedDataProvider& data) {
    RecoveryBase base;
    base.hasFile = data.ConsumeBool();
    base.device = data.ConsumeIntegral<std::uint64_t>();
    base.inode = data.ConsumeIntegral<std::uint64_t>();
    base.size = data.ConsumeIntegral<std::uint64_t>();
    base.modifiedNs = data.ConsumeIntegral<std::int64_t>();
    return base;
}

struct TimedChange {
    LedgerChange change;
    std::int64_t time = 0;
};

struct WrittenLog {
    std::string header;
    std::vector<std::string> records;
};

// The bytes a RecoveryLog writes for the base and the changes, cut into its header and records.
WrittenLog written(const RecoveryBase& base, const std::vector<TimedChange>& changes) {
    const auto path = folder() / "written";
    WrittenLog log;
    std::vector<std::size_t> ends;
    {
        auto writer = RecoveryLog::create(path, base);
        check(writer.has_value());
        ends.push_back(std::filesystem::file_size(path));
        for (const auto& [change, time] : changes) {
            check(writer->append(change, time));
            ends.push_back(std::filesystem::file_size(path));
        }
    }
    const auto bytes = readFile(path);
    std::filesystem::remove(path);
    check(bytes.size() == ends.back());
    log.header = bytes.substr(0, ends[0]);
    for (std::size_t i = 1; i < ends.size(); ++i) {
        log.records.push_back(bytes.substr(ends[i - 1], ends[i] - ends[i - 1]));
    }
    return log;
}

// The fewest bytes a record that decodes takes: every kind's emptiest change, framed.
std::size_t smallestRecord() {
    static const std::size_t smallest = [] {
        std::vector<TimedChange> changes(7);
        for (int kind = 0; kind < 7; ++kind) {
            changes[kind].change.kind = static_cast<LedgerChange::Kind>(kind);
        }
        std::size_t fewest = SIZE_MAX;
        for (const auto& record : written(RecoveryBase::none(), changes).records) {
            fewest = std::min(fewest, record.size());
        }
        return fewest;
    }();
    return smallest;
}

std::optional<RecoveredChanges> parseBounded(std::string_view bytes) {
    const auto smallest = smallestRecord();
    HeapPeak::start();
    auto recovered = parseRecoveryLog(bytes);
    const auto peak = HeapPeak::peak();
    check(peak <= kHeapPerByte * bytes.size() + kHeapSlack);
    if (recovered) {
        check(recovered->changes.size() + recovered->changesAfterDamage.size() <=
              bytes.size() / smallest);
        check(recovered->tornTail || recovered->changesAfterDamage.empty());
        check(!recovered->changes.empty() ||
              (recovered->firstChangeTime == 0 && recovered->lastChangeTime == 0));
    }
    return recovered;
}

// What the reader finds in order, as the stretches and records of the log come: records go to
// `changes` until the first damage, and to `changesAfterDamage` from there on.
class ExpectedLog {
public:
    explicit ExpectedLog(const RecoveryBase& base) { expected_.base = base; }

    void record(const LedgerChange& change, std::int64_t time) {
        if (expected_.tornTail) {
            expected_.changesAfterDamage.push_back(change);
            return;
        }
        if (expected_.changes.empty()) expected_.firstChangeTime = time;
        expected_.changes.push_back(change);
        expected_.lastChangeTime = time;
    }
    // A stretch of the log, read as it reads alone after a header.
    void stretch(const RecoveredChanges& alone) {
        auto& after = expected_.changesAfterDamage;
        if (expected_.tornTail) {
            after.insert(after.end(), alone.changes.begin(), alone.changes.end());
        } else if (!alone.changes.empty()) {
            if (expected_.changes.empty()) expected_.firstChangeTime = alone.firstChangeTime;
            expected_.changes.insert(expected_.changes.end(), alone.changes.begin(),
                                     alone.changes.end());
            expected_.lastChangeTime = alone.lastChangeTime;
        }
        expected_.tornTail = expected_.tornTail || alone.tornTail;
        after.insert(after.end(), alone.changesAfterDamage.begin(), alone.changesAfterDamage.end());
    }

    const RecoveredChanges& get() const { return expected_; }

private:
    RecoveredChanges expected_;
};

bool operator==(const RecoveredChanges& a, const RecoveredChanges& b) {
    return a.base == b.base && a.changes == b.changes && a.tornTail == b.tornTail &&
           a.changesAfterDamage == b.changesAfterDamage && a.firstChangeTime == b.firstChangeTime &&
           a.lastChangeTime == b.lastChangeTime;
}

// The size of the header that begins the bytes, which parse as a log: its version 1 form has a
// fixed size, version 2 names the ledger.
std::size_t headerSizeOf(std::string_view log) {
    constexpr std::size_t kUnnamed = 8 + 4 + 33 + 4;
    if (log[8] == 1) return kUnnamed;
    const auto at = kUnnamed - 4;
    const std::uint32_t length =
        static_cast<unsigned char>(log[at]) | static_cast<unsigned char>(log[at + 1]) << 8 |
        static_cast<unsigned char>(log[at + 2]) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + 3])) << 24;
    return kUnnamed + 4 + length;
}

// header + damage + A + damage + B + damage, the damage being the input cut in three, after the
// input's own header when it has one: A and B are found, before or after the damage, and the
// damage around them reads as it reads alone. Gives the spliced bytes.
std::string checkSplicedRecords(std::string_view input, const WrittenLog& log,
                                const std::vector<TimedChange>& changes) {
    const auto own = parseRecoveryLog(input);
    const auto header = own ? input.substr(0, headerSizeOf(input)) : std::string_view(log.header);
    const auto damage = cutInThree(own ? input.substr(header.size()) : input, input);
    // Each stretch as one record that checks out: what damage could be behind a forged checksum.
    for (const auto stretch : damage) parseBounded(framed(std::string(header), stretch));

    std::string spliced(header);
    std::vector<std::size_t> damageAt;
    for (std::size_t i = 0; i < damage.size(); ++i) {
        damageAt.push_back(spliced.size());
        spliced += damage[i];
        if (i < 2) spliced += log.records[i];
    }
    const auto found = parseBounded(spliced);
    check(found.has_value());

    // Unless a frame checks out across the start of A or B, the reader must be where each starts.
    for (std::size_t i = 0; i < 2; ++i) {
        if (frameRunsPast(spliced, damageAt[i], damageAt[i] + damage[i].size())) return spliced;
    }
    ExpectedLog expected(parseRecoveryLog(header)->base);
    for (std::size_t i = 0; i < damage.size(); ++i) {
        const auto alone = parseRecoveryLog(std::string(header) + std::string(damage[i]));
        check(alone.has_value());
        expected.stretch(*alone);
        if (i < 2) expected.record(changes[i].change, changes[i].time);
    }
    check(*found == expected.get());
    return spliced;
}

bool isDamagedName(const std::string& name) {
    static const std::regex pattern(R"(log\.damaged-[0-9]+(-[0-9]+)?)");
    return std::regex_match(name, pattern);
}

// Resuming keeps a damaged log whole beside it and goes on from a copy of its records before the
// damage; an intact log goes on as it is; something that is no log is left alone.
void checkResume(std::string_view bytes, const TimedChange& next, std::string_view nextRecord) {
    const auto path = folder() / "log";
    writeFile(path, bytes);
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto before = parseRecoveryLog(bytes);
    // Another ledger's log is never gone on with, damaged or not.
    const bool taken = before && !madeForAnotherLedger(*before, path);
    {
        auto log = RecoveryLog::resume(path);
        check(log.has_value() == taken);
        const auto names = namesIn(folder());
        const bool setAside = taken && before->tornTail;
        check(names.size() == (setAside ? 2u : 1u) && names[0] == "log");
        if (setAside) {
            check(isDamagedName(names[1]) && readFile(folder() / names[1]) == bytes);
        } else {
            check(readFile(path) == bytes);
        }
        if (!log) {
            emptyFolder(folder());
            return;
        }
        check(log->append(next.change, next.time));
    }
    const auto resumed = readFile(path);
    emptyFolder(folder());
    check(resumed.ends_with(nextRecord));
    const auto kept = std::string_view(resumed).substr(0, resumed.size() - nextRecord.size());
    check(bytes.starts_with(kept) && (before->tornTail || kept.size() == bytes.size()));

    auto expected = *before;
    expected.changes.push_back(next.change);
    if (expected.changes.size() == 1) expected.firstChangeTime = next.time;
    expected.lastChangeTime = next.time;
    expected.tornTail = false;
    expected.changesAfterDamage.clear();
    const auto after = parseRecoveryLog(resumed);
    check(after && *after == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    parseBounded(input);

    FuzzedDataProvider data(bytes, size);
    const auto base = baseFrom(data);
    std::vector<TimedChange> changes(3);
    for (auto& [change, time] : changes) {
        change = changeFrom(data);
        time = data.ConsumeIntegral<std::int64_t>();
    }
    const auto log = written(base, changes);
    const auto logHeader = parseRecoveryLog(log.header);
    check(logHeader && logHeader->base == base && logHeader->changes.empty() &&
          !logHeader->tornTail);
    const auto spliced = checkSplicedRecords(input, log, changes);
    if (goesThroughFiles(input, 8)) {
        checkResume(spliced, changes[2], log.records[2]);
        checkResume(input, changes[2], log.records[2]);
        // Spliced bytes are rarely free of damage; a log as written always is.
        checkResume(log.header + log.records[0] + log.records[1], changes[2], log.records[2]);
    }
    return 0;
}
