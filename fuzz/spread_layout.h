// How the ledger file fuzzer lays a short input over a ledger image. A file's journal starts
// 252,000 bytes in, far beyond what the fuzzer tries; so the input's first record becomes the
// header, the next three records 11 to 13, and the rest the journal from record 1001.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "ledger/ledger_layout.h"

namespace tallyleaf::fuzzing {

using layout::kRecordSize;

struct SpreadPart {
    std::size_t inputOffset;
    std::size_t imageOffset;
    std::size_t length;  // npos: to the end of the input
};

inline constexpr std::size_t kJournalOffset = layout::recordOffset(layout::kJournalRecordBase + 1);
inline constexpr std::size_t kSpreadAccounts = 3;
inline constexpr std::size_t kSpreadAccountBytes = kSpreadAccounts * kRecordSize;

inline constexpr std::array<SpreadPart, 3> kSpreadParts{{
    {0, layout::recordOffset(layout::kHeaderRecord), kRecordSize},
    {kRecordSize, layout::recordOffset(layout::kAccountRecordBase + 1), kSpreadAccountBytes},
    {kRecordSize + kSpreadAccountBytes, kJournalOffset, std::string_view::npos},
}};

// Every record before the journal is there, so that the counts alone decide what is read.
constexpr std::size_t spreadSize(std::size_t inputSize) {
    const auto journalStart = kSpreadParts.back().inputOffset;
    return kJournalOffset + (inputSize > journalStart ? inputSize - journalStart : 0);
}

// `image` holds spreadSize(input.size()) zero bytes.
inline void spreadInto(std::string_view input, std::string& image) {
    for (const auto& part : kSpreadParts) {
        if (part.inputOffset >= input.size()) break;
        const auto bytes = input.substr(part.inputOffset, part.length);
        std::copy(bytes.begin(), bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(part.imageOffset));
    }
}

// The input that spreads into this image (of at least the records before the journal): how the
// seeds are made from real files.
inline std::string gatherSpread(std::string_view image) {
    std::string input;
    for (const auto& part : kSpreadParts) {
        auto bytes = image.substr(std::min(part.imageOffset, image.size()), part.length);
        input.append(bytes);
        if (part.length != std::string_view::npos) input.append(part.length - bytes.size(), '\0');
    }
    return input;
}

}  // namespace tallyleaf::fuzzing
