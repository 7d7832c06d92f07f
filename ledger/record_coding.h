// The binary coding that the recovery log and the change history share: little-endian integers,
// texts as their byte count and bytes, and records framed by their length and a CRC-32C that
// covers the length too, so that a record cut short or damaged is recognised.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/journal.h"
#include "ledger/ledger_document.h"

namespace tallyleaf::record_coding {

// After a record's own fields, the attributes of the rows, accounts and company it holds, in the
// order they were written (row(), accounts(), company()), behind this byte. Records of a row
// without attributes have no trailer, so they read as before; older records never have one.
inline constexpr std::uint8_t kAttributeTrailer = 0xA7;

// A record's frame: payload length (u32), then the checksum (u32) of the length's bytes and the
// payload.
inline constexpr std::size_t kFrameSize = 8;

// Eight tables, so that eight bytes are folded in at a time (slicing-by-8): a long history is
// checked as fast as it is read.
constexpr std::array<std::array<std::uint32_t, 256>, 8> makeCrcTables() {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1U) ? 0x82F63B78U : 0U);
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFFU];
        }
    }
    return tables;
}
inline constexpr auto kCrcTables = makeCrcTables();

inline std::uint32_t loadLittleEndian32(const char* bytes) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[3])) << 24;
}

// CRC-32C, over one piece or, given the first piece's result, over the next; zeros, the usual
// leftover of a write cut short, never check out.
inline std::uint32_t crc32c(std::string_view data, std::uint32_t previous = 0) {
    const auto& t = kCrcTables;
    std::uint32_t crc = ~previous;
    const char* at = data.data();
    std::size_t left = data.size();
    for (; left >= 8; at += 8, left -= 8) {
        const std::uint32_t low = loadLittleEndian32(at) ^ crc;
        const std::uint32_t high = loadLittleEndian32(at + 4);
        crc = t[7][low & 0xFFU] ^ t[6][(low >> 8) & 0xFFU] ^ t[5][(low >> 16) & 0xFFU] ^
              t[4][low >> 24] ^ t[3][high & 0xFFU] ^ t[2][(high >> 8) & 0xFFU] ^
              t[1][(high >> 16) & 0xFFU] ^ t[0][high >> 24];
    }
    for (; left > 0; ++at, --left) {
        crc = t[0][(crc ^ static_cast<unsigned char>(*at)) & 0xFFU] ^ (crc >> 8);
    }
    return ~crc;
}

// A record's checksum covers its length too, so a damaged length is caught even when it happens
// to point at the end of the file.
inline std::uint32_t recordChecksum(std::string_view lengthBytes, std::string_view payload) {
    return crc32c(payload, crc32c(lengthBytes));
}

class Encoder {
public:
    explicit Encoder(std::string& out) : out_(out) {}

    void byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void i64(std::int64_t value) { u64(static_cast<std::uint64_t>(value)); }
    void count(std::size_t value) {
        if (value > std::numeric_limits<std::uint32_t>::max()) tooLong_ = true;
        u32(static_cast<std::uint32_t>(value));
    }
    void text(std::string_view value) {
        count(value.size());
        out_.append(value);
    }

    void row(const JournalRowView& row) {
        text(row.date);
        text(row.debitAccount);
        text(row.debitAmount);
        text(row.creditAccount);
        text(row.creditAmount);
        text(row.description);
        text(row.codeDateKey);
        rowAttributes(row.attributes);
    }
    void accounts(const std::vector<AccountRow>& accounts) {
        count(accounts.size());
        for (const auto& account : accounts) {
            text(account.code);
            text(account.name);
            text(account.class1);
            text(account.class2);
            text(account.class3);
            text(account.openingBalance);
            accountAttributes(account.attributes);
        }
    }
    void company(const CompanyInfo& company) {
        text(company.companyName);
        text(company.closingPeriod);
        text(company.fiscalYear);
        taxSettings(company.tax);
    }

    // Ends the record's own fields: adds the attribute trailer when anything written has
    // attributes.
    void finish() {
        if (!anyAttributes_) return;
        byte(kAttributeTrailer);
        out_.append(attributes_);
        anyAttributes_ = false;
        attributes_.clear();
    }

    // A count or a text too long for its u32.
    bool tooLong() const { return tooLong_; }

private:
    // Each holder's attributes in the trailer: a 0 byte for none, else 1 and their fields.
    void rowAttributes(const RowAttributesView& a) {
        Encoder trailer(attributes_);
        if (a.empty()) return trailer.byte(0);
        anyAttributes_ = true;
        // 2: the counter identity follows, which records written before it lack.
        trailer.byte(a.counterImportId.empty() ? 1 : 2);
        trailer.text(a.party);
        trailer.text(a.registrationNumber);
        trailer.byte(static_cast<std::uint8_t>(a.taxCode));
        trailer.text(a.importId);
        trailer.u32(a.taxLink);
        trailer.byte(a.isTaxRow ? 1 : 0);
        if (!a.counterImportId.empty()) trailer.text(a.counterImportId);
        tooLong_ = tooLong_ || trailer.tooLong();
    }
    void accountAttributes(const AccountAttributes& a) {
        Encoder trailer(attributes_);
        if (a.empty()) return trailer.byte(0);
        anyAttributes_ = true;
        trailer.byte(1);
        trailer.byte(a.taxCode ? 1 : 0);
        trailer.byte(static_cast<std::uint8_t>(a.taxCode.value_or(TaxCode::none)));
        trailer.byte(a.businessType);
    }
    void taxSettings(const TaxSettings& t) {
        Encoder trailer(attributes_);
        if (t.empty()) return trailer.byte(0);
        anyAttributes_ = true;
        trailer.byte(1);
        trailer.byte(static_cast<std::uint8_t>(t.bookkeeping));
        trailer.byte(static_cast<std::uint8_t>(t.rounding));
        trailer.byte(static_cast<std::uint8_t>(t.purchaseTax));
        trailer.byte(t.defaultBusinessType);
        trailer.byte(static_cast<std::uint8_t>(t.entity));
    }

    std::string& out_;
    std::string attributes_;
    bool anyAttributes_ = false;
    bool tooLong_ = false;
};

// Reads what Encoder wrote; once anything is missing every read fails and ok() is false.
class Decoder {
public:
    explicit Decoder(std::string_view in) : in_(in) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return in_.empty(); }

    std::uint8_t byte() {
        if (!take(1)) return 0;
        return static_cast<std::uint8_t>(taken_[0]);
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(taken_[i]);
        return value;
    }
    std::uint64_t u64() {
        if (!take(8)) return 0;
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(taken_[i]);
        return value;
    }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    std::string text() {
        const auto size = u32();
        if (!take(size)) return {};
        return std::string(taken_);
    }

    JournalRow row() {
        JournalRow row;
        row.date = text();
        row.debitAccount = text();
        row.debitAmount = text();
        row.creditAccount = text();
        row.creditAmount = text();
        row.description = text();
        row.codeDateKey = text();
        return row;
    }
    std::vector<AccountRow> accounts() {
        const auto size = u32();
        std::vector<AccountRow> accounts;
        // A damaged count must not reserve more than the bytes left could hold.
        accounts.reserve(std::min<std::size_t>(size, in_.size() / 24));
        for (std::uint32_t i = 0; i < size && ok_; ++i) {
            AccountRow account;
            account.code = text();
            account.name = text();
            account.class1 = text();
            account.class2 = text();
            account.class3 = text();
            account.openingBalance = text();
            accounts.push_back(std::move(account));
        }
        return accounts;
    }
    std::vector<JournalRow> rows() {
        const auto size = u32();
        std::vector<JournalRow> rows;
        rows.reserve(std::min<std::size_t>(size, in_.size() / 28));
        for (std::uint32_t i = 0; i < size && ok_; ++i) rows.push_back(row());
        return rows;
    }
    CompanyInfo company() {
        CompanyInfo company;
        company.companyName = text();
        company.closingPeriod = text();
        company.fiscalYear = text();
        return company;
    }

    // After the record's own fields: whether an attribute trailer follows. The attributesOf
    // calls then give each holder its attributes in the order the record wrote them; without a
    // trailer they leave them empty.
    void startTrailer() {
        if (atEnd() || !ok_) return;
        trailer_ = byte() == kAttributeTrailer;
        if (!trailer_) ok_ = false;
    }
    void attributesOf(JournalRow& row) {
        if (!trailer_) return;
        const std::uint8_t kind = byte();
        if (kind > 2) ok_ = false;
        if (kind == 0 || kind > 2) return;
        auto& a = row.attributes;
        a.party = text();
        a.registrationNumber = text();
        a.taxCode = code(byte());
        a.importId = text();
        a.taxLink = u32();
        a.isTaxRow = flag(byte());
        if (kind == 2) a.counterImportId = text();
    }
    void attributesOf(AccountRow& account) {
        if (!trailer_ || byte() == 0) return;
        auto& a = account.attributes;
        const bool hasCode = flag(byte());
        const auto stored = code(byte());
        if (hasCode) a.taxCode = stored;
        a.businessType = byte();
        if (a.businessType > kLastBusinessType) ok_ = false;
    }
    void attributesOf(std::vector<AccountRow>& accounts) {
        for (auto& account : accounts) attributesOf(account);
    }
    void attributesOf(CompanyInfo& company) {
        if (!trailer_ || byte() == 0) return;
        auto& t = company.tax;
        t.bookkeeping = enumOf<TaxSettings::Bookkeeping>(byte(), 1);
        t.rounding = enumOf<TaxSettings::Rounding>(byte(), 2);
        t.purchaseTax = enumOf<TaxSettings::PurchaseTax>(byte(), 1);
        t.defaultBusinessType = byte();
        if (t.defaultBusinessType > kLastBusinessType) ok_ = false;
        t.entity = enumOf<TaxSettings::Entity>(byte(), 2);
    }

private:
    TaxCode code(std::uint8_t value) {
        const auto found = taxCodeFromByte(value);
        if (!found) ok_ = false;
        return found.value_or(TaxCode::none);
    }
    bool flag(std::uint8_t value) {
        if (value > 1) ok_ = false;
        return value == 1;
    }
    template <typename Enum>
    Enum enumOf(std::uint8_t value, std::uint8_t last) {
        if (value > last) ok_ = false;
        return static_cast<Enum>(value > last ? 0 : value);
    }

    bool take(std::size_t size) {
        if (!ok_ || in_.size() < size) {
            ok_ = false;
            return false;
        }
        taken_ = in_.substr(0, size);
        in_.remove_prefix(size);
        return true;
    }

    std::string_view in_;
    std::string_view taken_;
    bool ok_ = true;
    bool trailer_ = false;
};

inline std::uint32_t littleEndian32(std::string_view bytes) {
    Decoder decoder(bytes);
    return decoder.u32();
}

inline void putLittleEndian32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

// Opens a frame at the end of `out`; the payload follows, then closeFrame with the same `start`.
inline std::size_t openFrame(std::string& out) {
    const auto start = out.size();
    out.append(kFrameSize, '\0');
    return start;
}

// Fills in the frame opened at `start`; false when the payload is too long to frame.
inline bool closeFrame(std::string& out, std::size_t start) {
    const auto payload = out.size() - start - kFrameSize;
    if (payload > std::numeric_limits<std::uint32_t>::max()) return false;
    putLittleEndian32(out, start, static_cast<std::uint32_t>(payload));
    const std::string_view written(out);
    putLittleEndian32(out, start + 4,
                      recordChecksum(written.substr(start, 4), written.substr(start + kFrameSize)));
    return true;
}

// The longest ledger file name a header of the history or the recovery log holds: no file
// system the program runs on has longer names.
inline constexpr std::uint32_t kLongestLedgerName = 1024;

// Whether the first `size` bytes are all there and end in the CRC-32C of those before: a header
// that checks out.
inline bool endsInItsChecksum(std::string_view bytes, std::size_t size) {
    return size >= 4 && bytes.size() >= size &&
           littleEndian32(bytes.substr(size - 4)) == crc32c(bytes.substr(0, size - 4));
}

// The payload of the whole, intact record at the start of `bytes`; nullopt when there is none.
inline std::optional<std::string_view> framedPayload(std::string_view bytes) {
    if (bytes.size() < kFrameSize) return std::nullopt;
    const auto length = littleEndian32(bytes);
    if (length > bytes.size() - kFrameSize) return std::nullopt;
    const auto payload = bytes.substr(kFrameSize, length);
    if (littleEndian32(bytes.substr(4)) != recordChecksum(bytes.substr(0, 4), payload)) {
        return std::nullopt;
    }
    return payload;
}

}  // namespace tallyleaf::record_coding
