// Messages for data that does not convert. Only a damaged or hand-edited file holds such data;
// every computation reports it with these words instead of a figure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ledger/ledger_document.h"

namespace tallyleaf::bad_data {

// An amount that does not convert is called unreadable, or out of range when it is a number
// too large for CurrencyValue.
std::string openingBalance(const AccountRow& account);
// `position` is the row's place in the journal, from 0; the message counts from 1.
std::string journalDate(std::size_t position, const JournalRowView& row);
std::string journalAmount(std::size_t position, const JournalRowView& row, std::string_view amount);
std::string amountOverflow(std::string_view accountName);

// How the messages name a journal row: its place, its date and its two accounts.
std::string rowLabel(std::size_t position, const JournalRowView& row);

}  // namespace tallyleaf::bad_data
