// Where everything sits in a ledger file, in one place so that reading and writing cannot
// disagree: which record holds what, and which field of each kind of record holds which item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ledger/ledger_record.h"

namespace tallyleaf::layout {

inline constexpr std::size_t kRecordSize = LedgerRecord::kSize;
inline constexpr std::uint64_t kHeaderRecord = 1;
inline constexpr std::uint64_t kAccountRecordBase = 10;    // account i is record 10 + i
inline constexpr std::uint64_t kJournalRecordBase = 1000;  // row i is record 1000 + i
// Far beyond any real journal, yet small enough that record offsets cannot overflow.
inline constexpr std::uint64_t kCountLimit = 1'000'000'000'000;

namespace header {
inline constexpr int closingPeriod = 2, accountCount = 5, fiscalYear = 6, journalCount = 7,
                     companyName = 8;
inline constexpr int taxSettings = 4;  // unused by the base format (attribute_coding.h)
}  // namespace header
namespace account {
inline constexpr int class1 = 2, openingBalance = 3, class2 = 4, class3 = 6, code = 7, name = 8;
inline constexpr int attributes = 5;  // unused by the base format (attribute_coding.h)
}  // namespace account
namespace journal {
inline constexpr int date = 1, debitAccount = 2, debitAmount = 3, creditAccount = 4,
                     creditAmount = 5, description = 6, codeDateKey = 7;
inline constexpr int attributes = 8;  // unused by the base format (attribute_coding.h)
}  // namespace journal

// Records are numbered from 1.
constexpr std::uint64_t recordOffset(std::uint64_t record) { return (record - 1) * kRecordSize; }

// The bytes a file needs for the records the counts name; a file is never shorter than its
// header.
constexpr std::uint64_t contentSize(std::uint64_t accountCount, std::uint64_t journalCount) {
    if (journalCount > 0) return (kJournalRecordBase + journalCount) * kRecordSize;
    if (accountCount > 0) return (kAccountRecordBase + accountCount) * kRecordSize;
    return kRecordSize;
}

}  // namespace tallyleaf::layout
