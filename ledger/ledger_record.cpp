/*
 * Reads and writes the fixed-width fields of one record held in a blank-filled byte array. The
 * setters put encoded or raw bytes into the span that span() gives for the field and blank the
 * rest of it. The getters cut the same span out of bytes(), and field() also trims and decodes it.
 * A field number must be 1 to 8.
 */
#include "ledger/ledger_record.h"

#include <algorithm>

#include "ledger/cp932_codec.h"

namespace tallyleaf {

LedgerRecord::LedgerRecord() { bytes_.fill(' '); }

LedgerRecord LedgerRecord::fromBytes(std::string_view bytes) {
    LedgerRecord record;
    // Copies at most kSize bytes: a shorter input keeps the constructor's blanks after it, and a
    // longer one is cut at 252.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), record.bytes_.begin());
    return record;
}

bool LedgerRecord::setField(int field, std::string_view utf8) {
    const auto encoded = cp932::encode(utf8);
    // A failed encode writes nothing, so the field keeps its earlier bytes.
    if (!encoded.bytes) return false;
    setFieldBytes(field, *encoded.bytes);
    return true;
}

void LedgerRecord::setFieldBytes(int field, std::string_view cp932) {
    const auto [offset, width] = span(field);
    const auto kept = cp932::cutToWidth(cp932, width);
    const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::copy(kept.begin(), kept.end(), start);
    // Blanks whatever the cut left, e.g. 12 bytes in field 2 (offset 11, width 30) fill 11..22 and
    // blanks fill 23..40.
    std::fill(end, start + static_cast<std::ptrdiff_t>(width), ' ');
}

void LedgerRecord::setFieldRaw(int field, std::string_view bytes) {
    const auto [offset, width] = span(field);
    // Cut by bytes alone, without regard to double-byte characters.
    const auto kept = bytes.substr(0, width);
    const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::copy(kept.begin(), kept.end(), start);
    std::fill(end, start + static_cast<std::ptrdiff_t>(width), ' ');
}

std::string LedgerRecord::field(int field) const {
    auto raw = fieldBytes(field);
    // 0x20 is never the second byte of a double-byte character, so trimming bytes is safe.
    const auto last = raw.find_last_not_of(' ');
    raw = last == std::string_view::npos ? std::string_view() : raw.substr(0, last + 1);
    return cp932::decode(raw);
}

std::string_view LedgerRecord::fieldBytes(int field) const {
    const auto [offset, width] = span(field);
    return bytes().substr(offset, width);
}

}  // namespace tallyleaf
