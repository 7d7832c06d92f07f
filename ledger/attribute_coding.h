// How the attributes of a row, an account and the ledger sit in the fields the base ledger format
// leaves unused: journal field 8, account field 5, header field 4. A field holds a marker, a
// version, the payload's length, the payload and a CRC-32C of all before it, then blanks; bytes
// another writer left there fail that check and read as no attributes, and no attributes are
// written as blanks, exactly what a file without them holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger/attributes.h"

namespace tallyleaf {

// The field's bytes for these attributes: empty for none; nullopt when the 取引先 has a character
// that code page 932 cannot hold. The 取引先 is cut at kPartyWidth bytes, as a 摘要 at its width.
std::optional<std::string> encodeRowAttributes(const RowAttributesView& attributes);
std::string encodeAccountAttributes(const AccountAttributes& attributes);
std::string encodeTaxSettings(const TaxSettings& settings);

// What a field holds; none unless the field passes every check. A later version may add to a
// payload, so bytes beyond what this reader knows are left alone.
RowAttributes decodeRowAttributes(std::string_view field);
AccountAttributes decodeAccountAttributes(std::string_view field);
TaxSettings decodeTaxSettings(std::string_view field);

// Whether a field may hold attributes at all: the cheap test that spares a large journal the
// decoding of rows that have none.
bool mayHoldAttributes(std::string_view field);

}  // namespace tallyleaf
