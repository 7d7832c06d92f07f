/*
 * Gives each statement line a fixed-width text identity: four hex digits tagging the account, then
 * hex digits of a digest of the line. StableDigest is a self-contained FNV-1a state that
 * lineIdentities feeds field by field and then finishes with a mix. The account tag comes from the
 * account's own digest, so isIdentityOfAccount can test an identity by recomputing only that tag.
 * A line with a bank row id is digested by that id; any other line is digested by its signed
 * amount, its folded description and how many identical lines came before it.
 */
#include "bankimport/line_identity.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bankimport/description_folding.h"
#include "ledger/attributes.h"

namespace tallyleaf::bankimport {
namespace {

constexpr std::size_t kAccountTagDigits = 4;
// The identity's width minus the tag, so tag and line digits together make exactly kImportIdWidth
// characters.
constexpr std::size_t kLineDigits = kImportIdWidth - kAccountTagDigits;

// FNV-1a 64 over length-framed fields, finished with a strong mix: the identities are written
// into ledgers, so the digest must never change with a compiler or a library.
class StableDigest {
public:
    StableDigest& add(std::string_view field) {
        // The length goes in first as eight bytes, so the fields ("ab", "c") and ("a", "bc") give
        // different digests.
        addLength(field.size());
        for (const char c : field) addByte(static_cast<unsigned char>(c));
        return *this;
    }
    StableDigest& add(std::int64_t value) {
        auto bits = static_cast<std::uint64_t>(value);
        // Always eight bytes, low byte first, so a negative value feeds its two's-complement bits
        // and every integer field has one fixed framing.
        for (int i = 0; i < 8; ++i, bits >>= 8) addByte(static_cast<unsigned char>(bits & 0xFF));
        return *this;
    }
    std::uint64_t value() const {
        std::uint64_t x = state_;
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ULL;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBULL;
        x ^= x >> 31;
        return x;
    }

private:
    void addByte(unsigned char byte) {
        state_ ^= byte;
        state_ *= 0x100000001B3ULL;
    }
    void addLength(std::size_t length) { add(static_cast<std::int64_t>(length)); }

    std::uint64_t state_ = 0xCBF29CE484222325ULL;
};

void appendIdentityHex(std::string& out, std::uint64_t value, std::size_t digits) {
    constexpr char kHexDigits[] = "0123456789abcdef";
    // Most significant nibble first and zero-padded: value 0x2a with 4 digits appends "002a";
    // nibbles above the requested digits are dropped.
    for (std::size_t i = digits; i-- > 0;) out += kHexDigits[(value >> (4 * i)) & 0xF];
}

std::string identityAccountTag(std::string_view account) {
    std::string tag;
    // Shifting right by 48 leaves the top 16 bits, which are exactly four hex digits.
    appendIdentityHex(tag, StableDigest().add(account).value() >> 48, kAccountTagDigits);
    return tag;
}

}  // namespace

std::vector<std::string> lineIdentities(std::string_view account, const Statement& statement) {
    const std::string tag = identityAccountTag(account);
    // Lines alike in all four values are told apart by their place among themselves; they are
    // alike in date too, so file order counts them whichever way the download is listed.
    using Likeness = std::tuple<std::string, std::int64_t, std::string>;
    std::map<Likeness, std::int64_t> seen;
    std::vector<std::string> identities;
    identities.reserve(statement.lines.size());
    for (const StatementLine& line : statement.lines) {
        StableDigest digest;
        digest.add(account).add(line.date);
        if (!line.bankRowId.empty()) {
            // The "row" and "line" labels keep a row-id digest apart from an
            // amount-and-description digest built from similar bytes.
            digest.add(std::string_view("row")).add(line.bankRowId);
        } else {
            const std::int64_t signedAmount = line.paidIn - line.paidOut;
            Likeness likeness{line.date, signedAmount, foldDescription(line.description)};
            // Post-increment: the first line with this likeness gets 0, an identical second one
            // gets 1, and so on in file order.
            const std::int64_t occurrence = seen[likeness]++;
            digest.add(std::string_view("line"))
                .add(signedAmount)
                .add(std::get<2>(likeness))
                .add(occurrence);
        }
        std::string identity = tag;
        // Keeps the digest's top 4 * kLineDigits bits, which are then written as exactly
        // kLineDigits hex digits.
        appendIdentityHex(identity, digest.value() >> (64 - 4 * kLineDigits), kLineDigits);
        identities.push_back(std::move(identity));
    }
    return identities;
}

bool isIdentityOfAccount(std::string_view identity, std::string_view account) {
    return identity.size() == kImportIdWidth &&
           identity.substr(0, kAccountTagDigits) == identityAccountTag(account);
}

}  // namespace tallyleaf::bankimport
