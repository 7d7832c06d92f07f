// Feeds arbitrary bytes to the change history reader, and real records spliced between stretches
// of damage drawn from the input. Every record whose framing and checksum hold must be found
// whatever damage surrounds it, the heap a reading takes must follow the bytes read, and a writer
// that opens a damaged history must keep every byte of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/record_fuzzing.h"
#include "ledger/change_history.h"

namespace {

using namespace tallyleaf;
using namespace tallyleaf::fuzzing;

// A segment marker: its magic, a u64 and a checksum. Damage that ends in a part of one could hide
// the record after it.
constexpr std::string_view kSegmentMagic{"TLYBHSEG"};
constexpr std::size_t kSegmentSize = kSegmentMagic.size() + 8 + 4;

HistoryEntry entryFrom(FuzzedDataProvider& data) {
    using Kind = HistoryEntry::Kind;
    HistoryEntry entry;
    entry.kind = static_cast<Kind>(data.ConsumeIntegralInRange<int>(0, 6));
    entry.step = static_cast<HistoryEntry::Step>(data.ConsumeIntegralInRange<int>(0, 2));
    entry.utcSeconds = data.ConsumeIntegral<std::int64_t>();
    entry.localTime = textFrom(data);
    entry.late = data.ConsumeBool();
    if (data.ConsumeBool()) entry.positionBefore = data.ConsumeIntegral<std::uint64_t>();
    if (data.ConsumeBool()) entry.positionAfter = data.ConsumeIntegral<std::uint64_t>();
    // Only the kind's own fields are stored.
    switch (entry.kind) {
        case Kind::added:
        case Kind::corrected:
        case Kind::deleted:
            entry.before = rowFrom(data);
            entry.after = rowFrom(data);
            break;
        case Kind::chartChanged:
            entry.chartBefore = accountsFrom(data);
            entry.chartAfter = accountsFrom(data);
            break;
        case Kind::companyChanged:
            entry.companyBefore = companyFrom(data);
            entry.companyAfter = companyFrom(data);
            break;
        case Kind::closingDateSet:
            entry.closingDate = textFrom(data);
            break;
        case Kind::discarded:
            entry.discardedSteps = data.ConsumeIntegral<std::uint64_t>();
            break;
    }
    return entry;
}

std::string recordOf(const HistoryEntry& entry) {
    std::string record;
    check(appendHistoryRecord(entry, record));
    return record;
}

// The fewest bytes a record that decodes takes: every kind's emptiest entry, framed.
std::size_t smallestRecord() {
    static const std::size_t smallest = [] {
        std::size_t fewest = SIZE_MAX;
        for (int kind = 0; kind <= 6; ++kind) {
            HistoryEntry entry;
            entry.kind = static_cast<HistoryEntry::Kind>(kind);
            fewest = std::min(fewest, recordOf(entry).size());
        }
        return fewest;
    }();
    return smallest;
}

// Whether an entry was thrown away depends on the 破棄 entries after it, anywhere in the file.
HistoryEntries keptAsStored(HistoryEntries entries) {
    for (auto& entry : entries) entry.thrownAway = false;
    return entries;
}

ChangeHistory parseBounded(std::string_view bytes) {
    HeapPeak::start();
    auto history = parseChangeHistory(bytes);
    const auto peak = HeapPeak::peak();
    check(peak <= kHeapPerByte * bytes.size() + kHeapSlack);
    check(history.entries.size() <= bytes.size() / smallestRecord());
    // Stretches of damage are parted by records or segment markers.
    check(history.damage.size() <= bytes.size() / kSegmentSize + 1);
    check(history.unreadable == 0);
    // Damage lies in the bytes, in order, each stretch after the records before it.
    std::uint64_t damageEnd = 0;
    std::size_t recordsBefore = 0;
    for (const auto& damage : history.damage) {
        check(damageEnd <= damage.fromByte && damage.fromByte < damage.toByte &&
              damage.toByte <= bytes.size());
        check(recordsBefore <= damage.recordIndex && damage.recordIndex <= history.entries.size());
        damageEnd = damage.toByte;
        recordsBefore = damage.recordIndex;
    }
    return history;
}

// header? + damage + A + damage + B + damage, the damage being the input cut in three, after a
// header of its own unless it begins with one's magic: A and B are found where they are, and the
// damage around them reads as it reads alone. Gives the spliced bytes.
std::string checkSplicedRecords(std::string_view input, const HistoryEntry& a,
                                const HistoryEntry& b) {
    const std::string header = historyHeader();
    const bool withHeader = !input.starts_with(header.substr(0, 8));
    const auto damage = cutInThree(input, input);
    // Each stretch as one record that checks out: what damage could be behind a forged checksum.
    for (const auto stretch : damage) parseBounded(framed(header, stretch));

    std::string spliced = withHeader ? header : std::string();
    std::vector<std::size_t> damageAt;
    for (std::size_t i = 0; i < damage.size(); ++i) {
        damageAt.push_back(spliced.size());
        spliced += damage[i];
        if (i < 2) spliced += recordOf(i == 0 ? a : b);
    }
    const auto found = parseBounded(spliced);

    // Unless a frame checks out across the start of A or B (or a header does across A's), the
    // reader must be where each starts.
    const std::size_t headerSize = spliced.size() - historyRecords(spliced).size();
    if (!withHeader && damage[0].size() < headerSize) return spliced;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto end = damageAt[i] + damage[i].size();
        if (frameRunsPast(spliced, damageAt[i], end, kSegmentMagic, kSegmentSize)) return spliced;
    }

    ChangeHistory expected;
    for (std::size_t i = 0; i < damage.size(); ++i) {
        // The first stretch reads as the start of the file; the others after a header.
        const auto alone = i == 0 ? parseChangeHistory(std::string_view(spliced).substr(
                                        0, damageAt[0] + damage[0].size()))
                                  : parseChangeHistory(header + std::string(damage[i]));
        const std::size_t shift = i == 0 ? 0 : damageAt[i] - header.size();
        for (const auto& stretch : alone.damage) {
            expected.damage.push_back({stretch.fromByte + shift,
                                       stretch.recordIndex + expected.entries.size(),
                                       stretch.toByte + shift});
        }
        expected.entries.insert(expected.entries.end(), alone.entries.begin(), alone.entries.end());
        if (i < 2) expected.entries.push_back(i == 0 ? a : b);
    }
    check(keptAsStored(found.entries) == keptAsStored(expected.entries));
    check(found.damage == expected.damage);
    return spliced;
}

// Opening the history for appending keeps every byte there; the entry appended is read back last,
// after a segment marker when the file ended in damage.
void checkAppend(std::string_view original, const HistoryEntry& entry) {
    const auto path = scratchFolder("change_history_fuzzer") / "ledger.tlyb.history";
    writeFile(path, original);
    const std::string header = historyHeader("ledger.tlyb");
    // Appended to: an empty file, or a history of this ledger or of none named.
    const std::size_t headerSize = original.size() - historyRecords(original).size();
    const std::string named = parseChangeHistory(original).ledgerName;
    const bool takes =
        original.empty() || (headerSize > 0 && (named.empty() || named == "ledger.tlyb"));
    {
        auto file = ChangeHistoryFile::open(path);
        check(file.has_value() == takes);
        if (!file) {
            check(readFile(path) == original);
            std::filesystem::remove(path);
            return;
        }
        check(file->append(entry));
    }
    const auto bytes = readFile(path);
    std::filesystem::remove(path);
    check(bytes.starts_with(original));
    const auto record = recordOf(entry);
    check(bytes.ends_with(record) && bytes.size() >= original.size() + record.size());
    if (original.empty()) {
        check(bytes == header + record);
        return;
    }
    const auto before = parseChangeHistory(original);
    const bool endedInDamage =
        !before.damage.empty() && before.damage.back().toByte == original.size();
    const auto between = std::string_view(bytes).substr(
        original.size(), bytes.size() - original.size() - record.size());
    check(between.empty() != endedInDamage);
    if (endedInDamage) {
        check(between.size() == kSegmentSize && between.starts_with(kSegmentMagic));
        const auto marker = parseChangeHistory(header + std::string(between));
        check(marker.entries.empty() && marker.damage.empty());
    }

    if (frameRunsPast(bytes, headerSize, original.size(), kSegmentMagic, kSegmentSize)) return;
    const auto after = parseChangeHistory(bytes);
    auto expected = before.entries;
    expected.push_back(entry);
    check(keptAsStored(after.entries) == keptAsStored(expected));
    check(after.damage == before.damage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    parseBounded(input);

    FuzzedDataProvider data(bytes, size);
    const auto a = entryFrom(data);
    const auto b = entryFrom(data);
    const auto appended = entryFrom(data);
    const bool throughFiles = goesThroughFiles(input, 8);
    const auto spliced = checkSplicedRecords(input, a, b);
    if (throughFiles) {
        checkAppend(spliced, appended);
        checkAppend(input, appended);
    }
    return 0;
}
