/*
 * Builds the messages shown for stored values that do not convert. Each names where the value
 * sits, either an account's opening balance or a journal row through rowLabel (its place counted
 * from 1, its date and its two accounts), and quotes the bad text where there is one. It then says
 * why the value fails, through whyNotAnAmount or a fixed text, and the opening-balance and journal
 * messages end with where to correct it.
 */
#include "ledger/bad_data.h"

#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"

namespace tallyleaf::bad_data {
namespace {

// A number too large to hold is not a misspelt one: the user has to shorten it, not retype it.
const char* whyNotAnAmount(std::string_view text) {
    // The amount is parsed again only to choose the message: an out-of-range status gets the range
    // text, and every other failure gets the unreadable one.
    return parseAmount(text).status == AmountParseStatus::outOfRange
               ? messages::kAmountBeyondRange
               : messages::kNotReadableAsAmount;
}

}  // namespace

std::string rowLabel(std::size_t position, const JournalRowView& row) {
    return "仕訳帳の " + std::to_string(position + 1) + " 行目（日付「" + std::string(row.date) +
           "」、借方「" + std::string(row.debitAccount) + "」、貸方「" +
           std::string(row.creditAccount) + "」）";
}

std::string openingBalance(const AccountRow& account) {
    return "勘定科目「" + account.name + "」の期首残高「" + account.openingBalance + "」" +
           whyNotAnAmount(account.openingBalance) + messages::kFixInChartSettings;
}

std::string journalDate(std::size_t position, const JournalRowView& row) {
    return rowLabel(position, row) + messages::kDateNotReadable + messages::kFixJournalRow;
}

std::string journalAmount(std::size_t position, const JournalRowView& row,
                          std::string_view amount) {
    return rowLabel(position, row) + "の金額「" + std::string(amount) + "」" +
           whyNotAnAmount(amount) + messages::kFixJournalRow;
}

std::string amountOverflow(std::string_view accountName) {
    return "勘定科目「" + std::string(accountName) + "」" + messages::kSumBeyondRange;
}

}  // namespace tallyleaf::bad_data
