/*
 * Packs row attributes, account attributes and tax settings into one text field each. Each field
 * is framed as marker, version byte, payload length byte, payload, and a little-endian CRC-32C of
 * everything before it. Each decoder accepts a field only when payloadOf confirms every part of
 * the frame, reads the payload through PayloadReader, and returns a default-built value on any
 * failure. An empty value encodes to an empty string, which decodes back to defaults because it
 * lacks the marker.
 */
#include "ledger/attribute_coding.h"

#include <cstdint>

#include "ledger/cp932_codec.h"
#include "ledger/record_coding.h"

namespace tallyleaf {
namespace {

// Two bytes no text of the base format starts with: a record separator and "A".
constexpr std::string_view kMarker =
    "\x1E"
    "A";
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kChecksumSize = 4;
// Example: a 7-byte payload makes a field of 2 + 2 + 7 + 4 = 15 bytes.
constexpr std::size_t kBeforePayload = kMarker.size() + 2;  // marker, version, length

constexpr std::size_t kRegistrationWidth = 14;  // "T" and 13 digits

std::string framed(const std::string& payload) {
    std::string field(kMarker);
    field.push_back(static_cast<char>(kVersion));
    // The length is one byte, so the frame can describe a payload of at most 255 bytes.
    field.push_back(static_cast<char>(payload.size()));
    field += payload;
    const auto checksum = record_coding::crc32c(field);
    // The checksum covers marker, version, length and payload, and is appended low byte first.
    for (int i = 0; i < 4; ++i) field.push_back(static_cast<char>(checksum >> (8 * i)));
    return field;
}

// The payload of a field that passes every check of its frame, or nullopt.
std::optional<std::string_view> payloadOf(std::string_view field) {
    if (!mayHoldAttributes(field) || field.size() < kBeforePayload + kChecksumSize) {
        return std::nullopt;
    }
    if (static_cast<std::uint8_t>(field[kMarker.size()]) != kVersion) return std::nullopt;
    const auto length = static_cast<std::uint8_t>(field[kMarker.size() + 1]);
    // Bytes that are declared but absent reject the field instead of being read past the end.
    if (kBeforePayload + length + kChecksumSize > field.size()) return std::nullopt;
    const auto checked = field.substr(0, kBeforePayload + length);
    if (record_coding::littleEndian32(field.substr(checked.size())) !=
        record_coding::crc32c(checked)) {
        return std::nullopt;
    }
    return field.substr(kBeforePayload, length);
}

void putText(std::string& out, std::string_view text) {
    out.push_back(static_cast<char>(text.size()));
    out.append(text);
}

// Reads a payload front to back; once something is missing or out of range, ok() is false.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return in_.empty(); }
    // A value above last fails the read just as a missing byte does; either way 0 comes back and
    // ok_ stays false.
    std::uint8_t byte(std::uint8_t last = 0xFF) {
        if (in_.empty()) return fail();
        const auto value = static_cast<std::uint8_t>(in_[0]);
        in_.remove_prefix(1);
        return value > last ? fail() : value;
    }
    std::uint32_t u32() {
        std::uint32_t value = 0;
        // Little-endian, the order in which encodeRowAttributes writes taxLink.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return value;
    }
    std::string_view text(std::size_t longest) {
        const auto length = byte();
        // A length beyond the field's limit or beyond the bytes left fails, and the text bytes are
        // left unread.
        if (!ok_ || length > longest || length > in_.size()) {
            fail();
            return {};
        }
        const auto text = in_.substr(0, length);
        in_.remove_prefix(length);
        return text;
    }

private:
    std::uint8_t fail() {
        ok_ = false;
        return 0;
    }
    std::string_view in_;
    bool ok_ = true;
};

bool isRegistrationNumberShape(std::string_view text) {
    // An empty number counts as well formed; otherwise it must be 'T' followed by 13 digits.
    if (text.empty()) return true;
    if (text.size() != kRegistrationWidth || text[0] != 'T') return false;
    for (const char c : text.substr(1)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool mayHoldAttributes(std::string_view field) { return field.starts_with(kMarker); }

std::optional<std::string> encodeRowAttributes(const RowAttributesView& a) {
    if (a.empty()) return std::string();
    const auto party = cp932::encode(a.party);
    // A party name that cp932 cannot encode makes the whole row unencodable.
    if (!party.bytes) return std::nullopt;
    std::string payload;
    payload.push_back(static_cast<char>(a.isTaxRow ? 1 : 0));
    payload.push_back(static_cast<char>(a.taxCode));
    for (int i = 0; i < 4; ++i) payload.push_back(static_cast<char>(a.taxLink >> (8 * i)));
    // Texts are cut to their field widths so that each fits the one-byte length and the decoder's
    // limits.
    putText(payload, a.registrationNumber.substr(0, kRegistrationWidth));
    putText(payload, a.importId.substr(0, kImportIdWidth));
    putText(payload, cp932::cutToWidth(*party.bytes, kPartyWidth));
    // Added after the first fields so that an earlier reader, which stops there, reads the rest.
    if (!a.counterImportId.empty()) putText(payload, a.counterImportId.substr(0, kImportIdWidth));
    return framed(payload);
}

RowAttributes decodeRowAttributes(std::string_view field) {
    const auto payload = payloadOf(field);
    // Any frame failure gives default attributes rather than a partial row.
    if (!payload) return {};
    PayloadReader in(*payload);
    RowAttributes a;
    // Every field is read before ok() is checked once, and any failure along the way discards the
    // whole result below.
    a.isTaxRow = in.byte(1) == 1;
    const auto code = taxCodeFromByte(in.byte());
    a.taxLink = in.u32();
    a.registrationNumber = std::string(in.text(kRegistrationWidth));
    a.importId = std::string(in.text(kImportIdWidth));
    a.party = cp932::decode(in.text(kPartyWidth));
    // The counter import id is read only when bytes remain, so payloads written without it still
    // decode.
    if (!in.atEnd()) a.counterImportId = std::string(in.text(kImportIdWidth));
    if (!in.ok() || !code || !isRegistrationNumberShape(a.registrationNumber)) return {};
    a.taxCode = *code;
    return a;
}

std::string encodeAccountAttributes(const AccountAttributes& a) {
    if (a.empty()) return {};
    std::string payload;
    payload.push_back(static_cast<char>(a.taxCode ? 1 : 0));
    // The code byte is written even without a code, as none, so the payload is always three bytes.
    payload.push_back(static_cast<char>(a.taxCode.value_or(TaxCode::none)));
    payload.push_back(static_cast<char>(a.businessType));
    return framed(payload);
}

AccountAttributes decodeAccountAttributes(std::string_view field) {
    const auto payload = payloadOf(field);
    if (!payload) return {};
    PayloadReader in(*payload);
    const bool hasCode = in.byte(1) == 1;
    // The code byte must name a valid code even when hasCode is false.
    const auto code = taxCodeFromByte(in.byte());
    AccountAttributes a;
    a.businessType = in.byte(kLastBusinessType);
    if (!in.ok() || !code) return {};
    if (hasCode) a.taxCode = *code;
    return a;
}

std::string encodeTaxSettings(const TaxSettings& t) {
    if (t.empty()) return {};
    std::string payload;
    payload.push_back(static_cast<char>(t.bookkeeping));
    payload.push_back(static_cast<char>(t.rounding));
    payload.push_back(static_cast<char>(t.purchaseTax));
    payload.push_back(static_cast<char>(t.defaultBusinessType));
    payload.push_back(static_cast<char>(t.entity));
    return framed(payload);
}

TaxSettings decodeTaxSettings(std::string_view field) {
    const auto payload = payloadOf(field);
    if (!payload) return {};
    PayloadReader in(*payload);
    TaxSettings t;
    t.bookkeeping = static_cast<TaxSettings::Bookkeeping>(in.byte(1));
    t.rounding = static_cast<TaxSettings::Rounding>(in.byte(2));
    t.purchaseTax = static_cast<TaxSettings::PurchaseTax>(in.byte(1));
    t.defaultBusinessType = in.byte(kLastBusinessType);
    t.entity = static_cast<TaxSettings::Entity>(in.byte(2));
    // Any byte above its bound makes the whole settings decode to defaults.
    if (!in.ok()) return {};
    return t;
}

}  // namespace tallyleaf
