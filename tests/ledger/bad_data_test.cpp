/*
 * Checks the messages for amounts that cannot be used, whether they come from a journal row or
 * from an account's opening balance. Each message must quote the amount and use either the
 * out-of-range wording or the not-a-number wording, never both, and must name the row or account
 * and where to correct it.
 */
#include "ledger/bad_data.h"

#include <gtest/gtest.h>

#include <string>

#include "ledger/ledger_messages.h"

namespace tallyleaf::bad_data {
namespace {

// This is a substring search, so a check passes wherever the words appear in the message.
bool says(const std::string& message, const std::string& words) {
    return message.find(words) != std::string::npos;
}

// A number too large to hold must not be called unreadable: the user would look for a typo.
TEST(BadDataTest, TellsAnAmountOutOfRangeFromOneThatIsNoNumber) {
    struct Case {
        const char* amount;
        bool outOfRange;
    };
    // Fifteen nines count as out of range even though the largest amount, just under 922 trillion,
    // also has fifteen digits. Every case marked false, including that largest amount, must get
    // only the not-readable wording.
    const Case cases[] = {
        {"999999999999999", true},
        {"999,999,999,999,999", true},
        {"-922,337,203,685,477.5809", true},
        {"1234567890123456789012", true},
        {"922,337,203,685,477.5807", false},  // the largest amount: not wrong for its size
        {"1,0x0", false},
        {"", false},
        {"１２３", false},
        {"1e20", false},
    };
    const JournalRow row{"2004/04/05", "現金", "", "売上", "", "", "20040405101"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        AccountRow account{"101", "現金", "資産", "", "", c.amount};
        // Both message builders get the same amount text, so the journal path and the
        // opening-balance path must classify it alike.
        for (const auto& message : {journalAmount(4, row, c.amount), openingBalance(account)}) {
            EXPECT_TRUE(says(message, std::string("「") + c.amount + "」"));
            EXPECT_EQ(says(message, messages::kAmountBeyondRange), c.outOfRange) << message;
            EXPECT_EQ(says(message, messages::kNotReadableAsAmount), !c.outOfRange) << message;
        }
    }
}

TEST(BadDataTest, NamesTheRowAndWhereToFixIt) {
    const JournalRow row{"2004/04/05", "現金", "999999999999999", "売上", "1", "", ""};
    EXPECT_EQ(journalAmount(4, row, row.debitAmount),
              "仕訳帳の 5 行目（日付「2004/04/05」、借方「現金」、貸方「売上」）の金額"
              "「999999999999999」は扱える範囲を超えています。仕訳を直してください。");
    const AccountRow account{"101", "現金", "資産", "", "", "999999999999999"};
    EXPECT_EQ(openingBalance(account),
              "勘定科目「現金」の期首残高「999999999999999」は扱える範囲を超えています。"
              "勘定科目設定で直してください。");
}

}  // namespace
}  // namespace tallyleaf::bad_data
