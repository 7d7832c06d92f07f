#include "ledger/ledger_image.h"

#include <algorithm>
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

AccountRow readAccount(const LedgerRecord& record) {
    return {record.field(account::code),   record.field(account::name),
            record.field(account::class1), record.field(account::class2),
            record.field(account::class3), record.field(account::openingBalance)};
}

JournalRow readJournalRow(const LedgerRecord& record) {
    return {record.field(journal::date),         record.field(journal::debitAccount),
            record.field(journal::debitAmount),  record.field(journal::creditAccount),
            record.field(journal::creditAmount), record.field(journal::description),
            record.field(journal::codeDateKey)};
}

LedgerRecord recordAt(std::string_view bytes, std::uint64_t record) {
    return LedgerRecord::fromBytes(bytes.substr(layout::recordOffset(record), kRecordSize));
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

bool readLedgerImage(std::string_view bytes, LedgerDocument& out) {
    const auto header = readLedgerHeader(bytes);
    if (!header || bytes.size() < layout::contentSize(header->accountCount, header->journalCount)) {
        return false;
    }

    std::vector<AccountRow> accounts;
    accounts.reserve(header->accountCount);
    for (std::uint64_t i = 1; i <= header->accountCount; ++i) {
        accounts.push_back(readAccount(recordAt(bytes, layout::kAccountRecordBase + i)));
    }
    Journal::Builder rows;
    rows.reserve(header->journalCount);
    for (std::uint64_t i = 1; i <= header->journalCount; ++i) {
        rows.add(readJournalRow(recordAt(bytes, layout::kJournalRecordBase + i)));
    }

    LedgerDocument document;
    document.company = header->company;
    document.replaceChart(std::move(accounts));
    document.replaceJournal(std::move(rows).finish());
    out = std::move(document);
    return true;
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
        const auto& row = document.accounts()[i];
        auto& record = encoded.accounts[i];
        encoder.set(record, account::code, row.code);
        encoder.set(record, account::name, row.name);
        encoder.set(record, account::class1, row.class1);
        encoder.set(record, account::class2, row.class2);
        encoder.set(record, account::class3, row.class3);
        encoder.set(record, account::openingBalance, row.openingBalance);
    }

    encoded.journal.resize(document.journal().size());
    for (std::size_t i = 0; i < encoded.journal.size() && !encoder.failed(); ++i) {
        const auto& row = document.journal()[i];
        auto& record = encoded.journal[i];
        encoder.set(record, journal::date, row.date);
        encoder.set(record, journal::debitAccount, row.debitAccount);
        encoder.set(record, journal::debitAmount, row.debitAmount);
        encoder.set(record, journal::creditAccount, row.creditAccount);
        encoder.set(record, journal::creditAmount, row.creditAmount);
        encoder.set(record, journal::description, row.description);
        encoder.set(record, journal::codeDateKey, row.codeDateKey);
    }
    if (encoder.failed()) return std::nullopt;
    return encoded;
}

}  // namespace tallyleaf
