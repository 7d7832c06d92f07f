#include "ledger/ledger_image.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ledger/attribute_coding.h"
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

// A journal row's texts, each in its field. Account names go through the name table instead.
struct JournalText {
    int field;
    std::string_view JournalRowView::*member;
};

constexpr std::array<JournalText, 5> kJournalTexts{{
    {journal::date, &JournalRowView::date},
    {journal::debitAmount, &JournalRowView::debitAmount},
    {journal::creditAmount, &JournalRowView::creditAmount},
    {journal::description, &JournalRowView::description},
    {journal::codeDateKey, &JournalRowView::codeDateKey},
}};

// A field of a stored record without its trailing blanks. 0x20 is never the second byte of a
// double-byte character, so trimming bytes is safe. Most fields are mostly blanks: eight at a time.
std::string_view trimmedField(std::string_view record, int field) {
    const auto [offset, width] = LedgerRecord::span(field);
    const char* start = record.data() + offset;
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    std::size_t end = width;
    for (std::uint64_t word = 0; end >= sizeof word; end -= sizeof word) {
        std::memcpy(&word, start + end - sizeof word, sizeof word);
        if (word != kBlanks) break;
    }
    while (end > 0 && start[end - 1] == ' ') --end;
    return {start, end};
}

// Reads journal records into a builder without a string per field, and decodes each account
// name's bytes once, however many rows hold them.
class JournalReader {
public:
    explicit JournalReader(Journal::Builder& rows) : rows_(rows) {}

    void read(std::string_view record) {
        // Every text of a record, decoded: at most three bytes of UTF-8 for each byte.
        std::array<char, 3 * LedgerRecord::kSize> text;
        char* end = text.data();
        JournalRowView row;
        for (const auto& [field, member] : kJournalTexts) {
            char* const start = end;
            end = cp932::decodeTo(trimmedField(record, field), start);
            row.*member = std::string_view(start, static_cast<std::size_t>(end - start));
        }
        RowAttributes attributes;
        const auto attributeField = LedgerRecord::span(journal::attributes);
        const auto field = record.substr(attributeField.offset, attributeField.width);
        if (mayHoldAttributes(field)) {
            attributes = decodeRowAttributes(field);
            row.attributes = attributes;
        }
        const AccountNameId debit = nameOf(record, journal::debitAccount);
        rows_.addNamed(row, debit, nameOf(record, journal::creditAccount));
    }

private:
    // The field is looked up with its blanks: comparing them costs less than trimming them.
    AccountNameId nameOf(std::string_view record, int field) {
        const auto [offset, width] = LedgerRecord::span(field);
        const AccountNameId seen = encodedNames_.intern(record.substr(offset, width));
        if (seen == names_.size()) {
            names_.push_back(rows_.internName(cp932::decode(trimmedField(record, field))));
        }
        return names_[seen];
    }

    Journal::Builder& rows_;
    AccountNameTable encodedNames_;     // account fields as the file holds them
    std::vector<AccountNameId> names_;  // the journal's id for each of those
};

AccountRow readAccount(const LedgerRecord& record) {
    AccountRow row;
    for (const auto& [field, member] : kAccountFields) row.*member = record.field(field);
    row.attributes = decodeAccountAttributes(record.fieldBytes(account::attributes));
    return row;
}

// Records read in one go: large enough that reading costs no more than reading the file whole,
// small enough to stay unnoticed beside the document.
constexpr std::size_t kRecordsPerRead = 8192;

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
            take(record);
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

    void setAccount(LedgerRecord& record, const AccountRow& row) {
        for (const auto& [field, member] : kAccountFields) set(record, field, row.*member);
        record.setFieldRaw(account::attributes, encodeAccountAttributes(row.attributes));
    }

    void setJournalRow(LedgerRecord& record, const JournalRowView& row) {
        // In the order of the fields, so that the first text that fails is the one named.
        set(record, journal::date, row.date);
        set(record, journal::debitAccount, row.debitAccount);
        set(record, journal::debitAmount, row.debitAmount);
        set(record, journal::creditAccount, row.creditAccount);
        set(record, journal::creditAmount, row.creditAmount);
        set(record, journal::description, row.description);
        set(record, journal::codeDateKey, row.codeDateKey);
        if (row.attributes.empty() || failed()) return;
        const auto attributes = encodeRowAttributes(row.attributes);
        if (attributes) {
            record.setFieldRaw(journal::attributes, *attributes);
        } else {
            set(record, journal::attributes, row.attributes.party);  // names what fails
        }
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
                         record.field(header::fiscalYear),
                         decodeTaxSettings(record.fieldBytes(header::taxSettings))},
                        *accounts,
                        *rows};
}

bool readLedgerRecords(const LedgerHeader& header, const ImageReader& read, LedgerDocument& out) {
    std::vector<AccountRow> accounts;
    accounts.reserve(header.accountCount);
    if (!forEachRecord(read, layout::kAccountRecordBase + 1, header.accountCount,
                       [&](std::string_view record) {
                           accounts.push_back(readAccount(LedgerRecord::fromBytes(record)));
                       })) {
        return false;
    }
    Journal::Builder rows;
    rows.reserve(static_cast<std::size_t>(header.journalCount));
    JournalReader reader(rows);
    if (!forEachRecord(read, layout::kJournalRecordBase + 1, header.journalCount,
                       [&](std::string_view record) { reader.read(record); })) {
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

void EncodedLedger::placeInto(char* image) const {
    placeHeadInto(image);
    const auto journal = journalBytes();
    if (!journal.empty()) {
        std::memcpy(image + layout::recordOffset(layout::kJournalRecordBase + 1), journal.data(),
                    journal.size());
    }
}

std::uint64_t EncodedLedger::headSize() const {
    return std::min(size(), layout::recordOffset(layout::kJournalRecordBase + 1));
}

void EncodedLedger::placeHeadInto(char* head) const {
    const auto place = [head](std::uint64_t record, const LedgerRecord& content) {
        const auto bytes = content.bytes();
        std::memcpy(head + layout::recordOffset(record), bytes.data(), bytes.size());
    };
    place(layout::kHeaderRecord, header);
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        place(layout::kAccountRecordBase + 1 + i, accounts[i]);
    }
}

// Records lie back to back in the vector, exactly as in the file.
static_assert(sizeof(LedgerRecord) == LedgerRecord::kSize);

std::string_view EncodedLedger::journalBytes() const {
    return {reinterpret_cast<const char*>(journal.data()), journal.size() * LedgerRecord::kSize};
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
    encoded.header.setFieldRaw(header::taxSettings, encodeTaxSettings(company.tax));

    encoded.accounts.resize(document.accounts().size());
    for (std::size_t i = 0; i < encoded.accounts.size() && !encoder.failed(); ++i) {
        encoder.setAccount(encoded.accounts[i], document.accounts()[i]);
    }

    encoded.journal.resize(document.journal().size());
    for (std::size_t i = 0; i < encoded.journal.size() && !encoder.failed(); ++i) {
        encoder.setJournalRow(encoded.journal[i], document.journal()[i]);
    }
    if (encoder.failed()) return std::nullopt;
    return encoded;
}

}  // namespace tallyleaf
