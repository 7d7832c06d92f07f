// What the change history and recovery log fuzzers share: values drawn from the input, the
// heap a reading takes, scratch files, and where an intact frame could hide a record after it.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "ledger/journal.h"
#include "ledger/ledger_document.h"
#include "ledger/record_coding.h"

namespace tallyleaf::fuzzing {

inline void check(bool condition) {
    if (!condition) std::abort();
}

// Files cost many times what parsing does; a fixed share of inputs, picked by their bytes so
// that a crash reproduces, goes through them.
inline bool goesThroughFiles(std::string_view input, std::uint32_t oneIn) {
    std::uint32_t hash = 2166136261u;
    for (const char c : input) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % oneIn == 0;
}

// ---- values drawn from the input

inline std::string textFrom(FuzzedDataProvider& data) { return data.ConsumeRandomLengthString(24); }

inline JournalRow rowFrom(FuzzedDataProvider& data) {
    JournalRow row;
    for (auto* field : {&row.date, &row.debitAccount, &row.debitAmount, &row.creditAccount,
                        &row.creditAmount, &row.description, &row.codeDateKey}) {
        *field = textFrom(data);
    }
    return row;
}

inline std::vector<AccountRow> accountsFrom(FuzzedDataProvider& data) {
    std::vector<AccountRow> accounts(data.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (auto& account : accounts) {
        for (auto* field : {&account.code, &account.name, &account.class1, &account.class2,
                            &account.class3, &account.openingBalance}) {
            *field = textFrom(data);
        }
    }
    return accounts;
}

inline CompanyInfo companyFrom(FuzzedDataProvider& data) {
    CompanyInfo company;
    company.companyName = textFrom(data);
    company.closingPeriod = textFrom(data);
    company.fiscalYear = textFrom(data);
    return company;
}

// The bytes cut in three at two points read from the input's last four bytes: the damage that
// real records are spliced between, so that a seed's own records and damage stay whole in the
// stretches. Four zero bytes at the end leave the bytes whole in the last stretch.
inline std::vector<std::string_view> cutInThree(std::string_view bytes, std::string_view input) {
    FuzzedDataProvider cuts(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const std::size_t first = cuts.ConsumeIntegral<std::uint16_t>() % (bytes.size() + 1);
    const std::size_t second = cuts.ConsumeIntegral<std::uint16_t>() % (bytes.size() - first + 1);
    return {bytes.substr(0, first), bytes.substr(first, second), bytes.substr(first + second)};
}

// The bytes as one record's payload, framed with a checksum that holds: the record decoders see
// any payload without the fuzzer having to forge a checksum first.
inline std::string framed(std::string prefix, std::string_view payload) {
    const auto start = record_coding::openFrame(prefix);
    prefix.append(payload);
    check(record_coding::closeFrame(prefix, start));
    return prefix;
}

// ---- heap

// A reading may take this many heap bytes for each byte read, and a few pages besides: records
// decoded take several times their bytes, and a growing vector briefly holds its old and new
// arrays. Memory sized by a count read from the bytes goes far beyond.
inline constexpr std::size_t kHeapPerByte = 256;
inline constexpr std::size_t kHeapSlack = 64 * 1024;

// The peak of heap bytes live between start() and peak(), counted from zero at start(). A
// reading must use memory in proportion to the bytes it reads, never to a count found in them.
class HeapPeak {
public:
    static void start() {
        installOnce();
        live_ = 0;
        peak_ = 0;
        measuring_ = true;
    }
    static std::size_t peak() {
        measuring_ = false;
        return peak_;
    }

private:
    static void installOnce() {
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        check(installed);
    }
    static void onMalloc(const volatile void*, std::size_t size) {
        if (!measuring_) return;
        live_ += size;
        peak_ = std::max(peak_, live_);
    }
    static void onFree(const volatile void* memory) {
        if (!measuring_ || memory == nullptr) return;
        // Memory from before start() may be given back: live never goes below zero.
        const auto size = __sanitizer_get_allocated_size(const_cast<const void*>(memory));
        live_ -= std::min(live_, size);
    }

    static inline bool measuring_ = false;
    static inline std::size_t live_ = 0;
    static inline std::size_t peak_ = 0;
};

// ---- files

// A folder of this process's own in /dev/shm, where fsync is nearly free; removed at exit.
inline const std::filesystem::path& scratchFolder(const char* fuzzer) {
    static const std::filesystem::path folder = [fuzzer] {
        const std::filesystem::path root(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        auto path = root / (std::string(fuzzer) + "." + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    // Registered once the folder is made, so that it runs before the folder's destructor.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(folder, ignored);
                                      }) == 0;
    check(removedAtExit);
    return folder;
}

inline void emptyFolder(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove(entry.path());
    }
}

inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    check(!out.fail());
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    check(in.good());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- where damage can hide a record

// Whether some intact frame, or a segment marker whose magic is given, starts in [from, to) and
// runs past `to`. Only then can bytes before `to` hide a record that starts at `to`: checking
// such a frame out takes a forged checksum, which the fuzzer can learn from the comparisons it
// sees. Looser than the readers' own test of a record, so never missing one they would take.
inline bool frameRunsPast(std::string_view bytes, std::size_t from, std::size_t to,
                          std::string_view markerMagic = {}, std::size_t markerSize = 0) {
    for (std::size_t at = from; at < to; ++at) {
        const auto rest = bytes.substr(at);
        if (!markerMagic.empty() && at + markerSize > to && rest.starts_with(markerMagic)) {
            return true;
        }
        if (rest.size() < record_coding::kFrameSize) continue;
        const auto length = record_coding::littleEndian32(rest);
        if (length > rest.size() - record_coding::kFrameSize ||
            at + record_coding::kFrameSize + length <= to) {
            continue;
        }
        if (record_coding::framedPayload(rest)) return true;
    }
    return false;
}

}  // namespace tallyleaf::fuzzing
