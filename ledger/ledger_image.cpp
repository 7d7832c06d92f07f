#include "ledger/ledger_image.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "ledger/cp932_codec.h"
#include "ledger/ledger_layout.h"

namespace tallyleaf {
namespace {

using layout::kRecordSize;
namespace header = layout::header;
namespace account = layout::account;
namespace journal = layout::journal;

// A count is a whole number: digits, with blanks around them at most.
std::optional<std::uint64_t> parseCount(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > layout::kCountLimit) return std::nullopt;
    }
    return value;
}

// Which field of a record holds which member of a row: one table serves reading and writing.
template <typename Row>
struct FieldOfRow {
    int field;
    std::string Row::*member;
};

constexpr std::array<FieldOfRow<AccountRow>, 6> kAccountFields{{
    {account::code, &AccountRow::code},
    {account::name, &AccountRow::name},
    {account::class1, &AccountRow::class1},
    {account::class2, &AccountRow::class2},
    {account::class3, &AccountRow::class3},
    {account::openingBalance, &AccountRow::openingBalance},
}};

constexpr std::array<FieldOfRow<JournalRow>, 7> kJournalFields{{
    {journal::date, &JournalRow::date},
    {journal::debitAccount, &JournalRow::debitAccount},
    {journal::debitAmount, &JournalRow::debitAmount},
    {journal::creditAccount, &JournalRow::creditAccount},
    {journal::creditAmount, &JournalRow::creditAmount},
    {journal::description, &JournalRow::description},
    {journal::codeDateKey, &JournalRow::codeDateKey},
}};

template <typename Row, std::size_t N>
Row readRow(const LedgerRecord& record, const std::array<FieldOfRow<Row>, N>& fields) {
    Row row;
    for (const auto& [field, member] : fields) row.*member = record.field(field);
    return row;
}

// Records read in one go: large enough that reading costs no more than reading the file whole,
// small enough to stay unnoticed beside the document.
constexpr std::size_t kRecordsPerRead = 4096;

bool isHole(std::string_view record) {
    return record.find_first_not_of('\0') == std::string_view::npos;
}

// Calls `take` with records first..first+count-1 in order; false as soon as one cannot be read or
// is a hole.
template <typename Take>
bool forEachRecord(const ImageReader& read, std::uint64_t first, std::uint64_t count, Take take) {
    for (std::uint64_t done = 0; done < count;) {
        const auto records =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kRecordsPerRead));
        const auto bytes = read(layout::recordOffset(first + done), records * kRecordSize);
        if (!bytes || bytes->size() != records * kRecordSize) return false;
        for (std::size_t i = 0; i < records; ++i) {
            const auto record = bytes->substr(i * kRecordSize, kRecordSize);
            if (isHole(record)) return false;
            take(LedgerRecord::fromBytes(record));
        }
        done += records;
    }
    return true;
}

// Once a text fails, the remaining fields are skipped: the save is refused whatever they hold.
class RecordEncoder {
public:
    explicit RecordEncoder(UnencodableText& failure) : failure_(failure) {}

    void set(LedgerRecord& record, int field, std::string_view text) {
        if (failed()) return;
        auto encoded = cp932::encode(text);
        if (!encoded.bytes) {
            failure_ = {std::string(text), std::move(encoded.firstUnencodable)};
            failed_ = true;
            return;
        }
        record.setFieldBytes(field, *encoded.bytes);
    }
    bool failed() const { return failed_; }

    template <typename Row, std::size_t N>
    void setRow(LedgerRecord& record, const Row& row,
                const std::array<FieldOfRow<Row>, N>& fields) {
        for (const auto& [field, member] : fields) set(record, field, row.*member);
    }

private:
    UnencodableText& failure_;
    bool failed_ = false;
};

}  // namespace

std::optional<LedgerHeader> readLedgerHeader(std::string_view bytes) {
    if (bytes.size() < kRecordSize) return std::nullopt;
    const auto record = LedgerRecord::fromBytes(bytes);
    const auto accounts = parseCount(record.field(header::accountCount));
    const auto rows = parseCount(record.field(header::journalCount));
    if (!accounts || !rows || *accounts > kMaxAccounts) return std::nullopt;
    return LedgerHeader{{record.field(header::companyName), record.field(header::closingPeriod),
                         record.field(header::fiscalYear)},
                        *accounts,
                        *rows};
}

bool readLedgerRecords(const LedgerHeader& header, const ImageReader& read, LedgerDocument& out) {
    std::vector<AccountRow> accounts;
    accounts.reserve(header.accountCount);
    if (!forEachRecord(read, layout::kAccountRecordBase + 1, header.accountCount,
                       [&](const LedgerRecord& record) {
                           accounts.push_back(readRow(record, kAccountFields));
                       })) {
        return false;
    }
    Journal::Builder rows;
    rows.reserve(header.journalCount);
    if (!forEachRecord(
            read, layout::kJournalRecordBase + 1, header.journalCount,
            [&](const LedgerRecord& record) { rows.add(readRow(record, kJournalFields)); })) {
        return false;
    }

    LedgerDocument document;
    document.company = header.company;
    document.replaceChart(std::move(accounts));
    document.replaceJournal(std::move(rows).finish());
    out = std::move(document);
    return true;
}

bool readLedgerImage(std::string_view bytes, LedgerDocument& out) {
    const auto header = readLedgerHeader(bytes);
    if (!header || bytes.size() < layout::contentSize(header->accountCount, header->journalCount)) {
        return false;
    }
    return readLedgerRecords(
        *header,
        [bytes](std::uint64_t offset, std::size_t size) -> std::optional<std::string_view> {
            return bytes.substr(static_cast<std::size_t>(offset), size);
        },
        out);
}

std::uint64_t EncodedLedger::size() const {
    return layout::contentSize(accounts.size(), journal.size());
}

void EncodedLedger::placeInto(std::string& image) const {
    const auto place = [&image](std::uint64_t record, const LedgerRecord& content) {
        const auto bytes = content.bytes();
        std::copy(bytes.begin(), bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(layout::recordOffset(record)));
    };
    place(layout::kHeaderRecord, header);
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        place(layout::kAccountRecordBase + 1 + i, accounts[i]);
    }
    for (std::size_t i = 0; i < journal.size(); ++i) {
        place(layout::kJournalRecordBase + 1 + i, journal[i]);
    }
}

std::optional<EncodedLedger> encodeLedger(const LedgerDocument& document,
                                          UnencodableText& failure) {
    RecordEncoder encoder(failure);
    EncodedLedger encoded;
    const auto& company = document.company;
    encoder.set(encoded.header, header::companyName, company.companyName);
    encoder.set(encoded.header, header::closingPeriod, company.closingPeriod);
    encoder.set(encoded.header, header::fiscalYear, company.fiscalYear);
    encoder.set(encoded.header, header::accountCount, std::to_string(document.accounts().size()));
    encoder.set(encoded.header, header::journalCount, std::to_string(document.journal().size()));

    encoded.accounts.resize(document.accounts().size());
    for (std::size_t i = 0; i < encoded.accounts.size() && !encoder.failed(); ++i) {
        encoder.setRow(encoded.accounts[i], document.accounts()[i], kAccountFields);
    }

    encoded.journal.resize(document.journal().size());
    for (std::size_t i = 0; i < encoded.journal.size() && !encoder.failed(); ++i) {
        encoder.setRow(encoded.journal[i], document.journal()[i], kJournalFields);
    }
    if (encoder.failed()) return std::nullopt;
    return encoded;
}

}  // namespace tallyleaf
