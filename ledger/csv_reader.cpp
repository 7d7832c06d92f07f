/*
 * Turns file bytes into UTF-8 text and splits that text into records of fields. csvTextOf picks
 * one encoding for the whole file by testing whether all of its bytes form well-formed UTF-8.
 * readCsvRecords then walks the text a byte at a time and counts line feeds, so that each record,
 * and any quote left open, is reported by the line it starts on.
 */
#include "ledger/csv_reader.h"

#include "ledger/cp932_codec.h"

namespace tallyleaf {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Strictly: no overlong forms, no surrogates, nothing past U+10FFFF. Code page 932 text of any
// length almost never passes, since its lead bytes 0x81-0x9F are UTF-8 continuation bytes.
bool isWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The allowed range of the second byte depends on the lead. After E0 it must be A0 or
        // more, which rules out overlong forms; after ED it must be at most 9F, which rules out
        // surrogates. After F0 it must be at least 90, and after F4 at most 8F. C0, C1 and F5
        // upward never start a sequence.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // This is checked before any index is read, so a sequence cut off at the end of the text
        // fails instead of reading past it.
        if (i + length > text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string csvTextOf(std::string_view bytes) {
    // The mark is dropped before the test, so a marked file whose remaining bytes are CP932 is
    // still decoded as CP932.
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (isWellFormedUtf8(bytes)) return std::string(bytes);
    return cp932::decode(bytes);
}

CsvReading readCsvRecords(std::string_view text) {
    CsvReading reading;
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRecord record{line, {}};
        std::string field;
        bool recordEnded = false;
        while (!recordEnded) {
            // A quote counts only at the start of a field. Text after the closing quote joins the
            // same field, so "ab"c reads as abc.
            if (i < text.size() && text[i] == '"') {
                const std::size_t quoteLine = line;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
                if (!closed) {
                    reading.unclosedQuoteLine = quoteLine;
                    return reading;
                }
            }
            // Unquoted text, or what follows a closing quote, up to the field's end.
            while (i < text.size() && text[i] != ',' && text[i] != '\n' &&
                   !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                field += text[i++];
            }
            record.fields.push_back(std::move(field));
            field.clear();
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < text.size()) {
                i += text[i] == '\r' ? 2 : 1;
                ++line;
            }
            recordEnded = true;
        }
        // An empty line, or one holding only "", gives a single empty field and is skipped. A
        // trailing comma, as in a, gives a second empty field instead.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) reading.records.push_back(std::move(record));
    }
    return reading;
}

}  // namespace tallyleaf
