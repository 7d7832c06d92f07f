// Feeds arbitrary texts to every conversion and stops at the first broken invariant. The same
// input, taken as the bytes of a ledger field, must come back from code page 932 unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"

namespace {

using namespace tallyleaf;

void check(bool condition) {
    if (!condition) std::abort();
}

void checkAmount(std::string_view text) {
    const bool numeric = isNumericText(text);
    const auto parsed = parseAmount(text);
    check(numeric == (parsed.status != AmountParseStatus::notNumeric));

    const std::string formattedText = formatAmountText(text);
    if (!parsed.ok()) {
        check(formattedText == text);
        return;
    }
    const std::string formatted = formatAmount(parsed.value);
    check(formattedText == formatted);
    check(isNumericText(formatted));

    // The whole number written must be within half a unit of the value; near the ends of the
    // range it may itself be out of range.
    const auto reparsed = parseAmount(formatted);
    check(reparsed.status != AmountParseStatus::notNumeric);
    if (reparsed.ok()) {
        const std::int64_t ticks = reparsed.value.ticks();
        check(ticks % CurrencyValue::kTicksPerUnit == 0);
        const auto difference = reparsed.value.minus(parsed.value);
        check(difference.has_value());
        check(difference->ticks() <= CurrencyValue::kTicksPerUnit / 2 &&
              difference->ticks() >= -CurrencyValue::kTicksPerUnit / 2);
        check(formatAmount(reparsed.value) == formatted);
    }

    // A value written with its four decimals reads back as the same value.
    const std::int64_t ticks = parsed.value.ticks();
    const std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    const std::string exact =
        (ticks < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
    const auto exactParsed = parseAmount(exact);
    check(exactParsed.ok() && exactParsed.value == parsed.value);
}

void checkDate(std::string_view text) {
    const auto date = parseDateText(text);
    check(isDateText(text) == date.has_value());
    const auto slashedText = formatDate(text, DatePattern::slashed);
    const auto compactText = formatDate(text, DatePattern::compact);
    check(slashedText.has_value() == date.has_value());
    check(compactText.has_value() == date.has_value());
    if (!date) return;

    check(date->year >= 1 && date->year <= 9999);
    check(date->month >= 1 && date->month <= 12);
    check(date->day >= 1 && date->day <= 31);
    check(slashedText->size() == 10 && compactText->size() == 8);
    check(*slashedText == formatDate(*date, DatePattern::slashed));
    check(parseDateText(*slashedText) == date);
    // The compact form is the slashed form without its slashes.
    check(slashedText->substr(0, 4) + slashedText->substr(5, 2) + slashedText->substr(8, 2) ==
          *compactText);
    // Stored dates are slashed; the hyphenated form must read the same.
    std::string hyphenated = *slashedText;
    hyphenated[4] = hyphenated[7] = '-';
    check(parseDateText(hyphenated) == date);
}

// A save writes back every field as it was read, whatever bytes a damaged file holds.
void checkCp932RoundTrip(std::string_view bytes) {
    const std::string text = cp932::decode(bytes);
    const auto encoded = cp932::encode(text);
    check(encoded.bytes.has_value() && *encoded.bytes == bytes);
    check(cp932::byteLength(text) == bytes.size());
    // A field cut to its width keeps the start of the text and nothing else.
    for (const std::size_t width : {bytes.size() / 2, bytes.size() - (bytes.empty() ? 0 : 1)}) {
        const auto cut = cp932::cutToWidth(bytes, width);
        check(cut.size() <= width && bytes.starts_with(cut));
        check(std::string_view(text).starts_with(cp932::decode(cut)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkAmount(text);
    checkDate(text);
    checkCp932RoundTrip(text);
    return 0;
}
