// The balance of one account at the end of a day, stated on the account's own side: a debit
// balance is positive for 資産 and 費用, a credit balance for 負債, 資本 and 収益.
#pragma once

#include <string_view>
#include <variant>

#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

// Starts from the account's opening balance and applies every row up to and including the date.
// The account must be in the chart (the caller checks the name against its pick list). A value
// that does not convert is named in the notice.
std::variant<CurrencyValue, Notice> computeAccountBalance(const LedgerDocument& document,
                                                          std::string_view accountName,
                                                          CalendarDate onDate);

}  // namespace tallyleaf
