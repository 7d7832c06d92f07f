// One 252-byte record of the ledger file: eight fixed-width text fields in code page 932,
// left-aligned and padded with blanks. Which field holds what depends on the record's kind
// (see ledger_layout.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tallyleaf {

class LedgerRecord {
public:
    static constexpr std::size_t kSize = 252;
    static constexpr int kFieldCount = 8;

    struct FieldSpan {
        std::size_t offset;
        std::size_t width;
    };
    // Fields are numbered from 1, as in the file layout.
    static constexpr std::array<FieldSpan, kFieldCount> kFields{{
        {0, 11},
        {11, 30},
        {41, 20},
        {61, 30},
        {91, 20},
        {111, 30},
        {141, 11},
        {152, 100},
    }};
    static constexpr FieldSpan span(int field) {
        return kFields[static_cast<std::size_t>(field - 1)];
    }

    // Every field blank.
    LedgerRecord();
    // A record as stored: the first kSize bytes (a shorter text leaves the rest blank).
    static LedgerRecord fromBytes(std::string_view bytes);

    // Stores the text's CP932 form, cut at the width (never inside a double-byte character) and
    // padded with blanks. Returns false and leaves the field alone when the text has a character
    // that CP932 cannot hold.
    bool setField(int field, std::string_view utf8);
    // The same for text that is already in CP932.
    void setFieldBytes(int field, std::string_view cp932);
    // Bytes that are no text, as they stand (at most the field's width), padded with blanks.
    void setFieldRaw(int field, std::string_view bytes);

    // The field decoded, without its trailing blanks (leading blanks stay).
    std::string field(int field) const;
    std::string_view fieldBytes(int field) const;

    std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }

    friend bool operator==(const LedgerRecord&, const LedgerRecord&) = default;

private:
    std::array<char, kSize> bytes_;
};

}  // namespace tallyleaf
