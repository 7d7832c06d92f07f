#include "tax/registration_number.h"

#include <gtest/gtest.h>

#include "tax/tax_messages.h"

namespace tallyleaf {
namespace {

// 7000012050002 is the 法人番号 of the National Tax Agency, 1180301018771 that of a large
// listed company: both published, both with a check digit that holds.
struct TypedNumberCase {
    const char* typed;
    const char* number;  // empty when refused or empty
    bool refused;
    bool warned;
};

TEST(RegistrationNumberTest, TypedNumbersAreNormalisedRefusedOrWarnedAbout) {
    const TypedNumberCase cases[] = {
        {"T7000012050002", "T7000012050002", false, false},
        {"T1180301018771", "T1180301018771", false, false},
        {"t7000012050002", "T7000012050002", false, false},
        {"Ｔ７００００１２０５０００２", "T7000012050002", false, false},
        {"ｔ７００００１２０５０００２", "T7000012050002", false, false},
        {"　T7000012050002 ", "T7000012050002", false, false},
        // A remainder of 0 gives 9, never 0.
        {"T9000000000009", "T9000000000009", false, false},
        // A wrong check digit is kept with a warning.
        {"T8000012050002", "T8000012050002", false, true},
        {"T0000000000000", "T0000000000000", false, true},
        {"T7000012050020", "T7000012050020", false, true},
        {"", "", false, false},
        {"  　", "", false, false},
        {"7000012050002", "", true, false},
        {"T700001205000", "", true, false},
        {"T70000120500021", "", true, false},
        {"T7000-0120-50002", "", true, false},
        {"T 7000012050002", "", true, false},
        {"TT7000012050002", "", true, false},
        {"X7000012050002", "", true, false},
        {"T700001205000a", "", true, false},
        {"T", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto reading = readRegistrationNumber(c.typed);
        EXPECT_EQ(reading.number, c.number);
        EXPECT_EQ(reading.refusal.has_value(), c.refused);
        EXPECT_EQ(reading.warning.has_value(), c.warned);
        if (reading.refusal) {
            EXPECT_EQ(reading.refusal->text, messages::kRegistrationNumberMalformed);
        }
        if (reading.warning) {
            EXPECT_EQ(reading.warning->text, messages::kRegistrationNumberCheckDigit);
        }
    }
}

TEST(RegistrationNumberTest, CheckDigitWeighsEveryOtherDigitFromTheLowest) {
    // A 1 in the lowest place weighs 1, in the second lowest 2; the highest of the 12 is the 12th
    // from the lowest, so it weighs 2 as well.
    EXPECT_EQ(corporateNumberCheckDigit("000000000001"), 8);
    EXPECT_EQ(corporateNumberCheckDigit("000000000010"), 7);
    EXPECT_EQ(corporateNumberCheckDigit("100000000000"), 7);
    EXPECT_EQ(corporateNumberCheckDigit("010000000000"), 8);
    EXPECT_EQ(corporateNumberCheckDigit("000012050002"), 7);
    EXPECT_EQ(corporateNumberCheckDigit("999999999999"), 9);  // 9 × 18 = 162, a multiple of 9
    EXPECT_EQ(corporateNumberCheckDigit("00001205000"), std::nullopt);
    EXPECT_EQ(corporateNumberCheckDigit("00001205000x"), std::nullopt);
    EXPECT_TRUE(checkDigitMatches("1180301018771"));
    EXPECT_FALSE(checkDigitMatches("118030101877"));
}

}  // namespace
}  // namespace tallyleaf
