// A new year's chart from the year before: each balance sheet account opens with its balance at
// the end of that year, income and expense accounts open at nothing, and the year's profit goes
// into one capital account, so that the new year's balance sheet starts where the old one ended.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ledger/currency_value.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

// What the opening balance box takes and the file's field holds.
inline constexpr std::size_t kOpeningBalanceLimit = 20;

// The earlier year's chart, in chart order, with the new opening balances: for 資産, 負債 and
// 資本 the balance at the end of the journal as the balance sheet figures it (accounts of one
// name each take the name's whole movement, as there); for every other class "0". The income
// statement's profit over the whole journal (a loss negative) is added to the first account
// named `retainedAccount`, which must be a 資本 account. Without a journal there is nothing to
// close: the stored opening balances of 資産, 負債 and 資本 are kept as they are.
//
// Refusals: the retained account missing or not 資本, a value that does not convert, a sum out
// of range, a balance whose text is longer than kOpeningBalanceLimit.
std::variant<std::vector<AccountRow>, Notice> carryClosingBalances(
    const LedgerDocument& earlier, std::string_view retainedAccount);

// The names of the chart's 資本 accounts in chart order, each once.
std::vector<std::string> capitalAccountNames(const LedgerDocument& document);

// The account that usually takes the year's profit: 繰越利益剰余金 when the chart has it as
// 資本, else 元入金 (a sole proprietor's capital), else the first 資本 account.
std::optional<std::string> suggestedRetainedAccount(const LedgerDocument& document);

// The amount as an opening balance text: "#,##0", followed by the fraction's digits when there
// is one, so that nothing is rounded away.
std::string openingBalanceText(CurrencyValue value);

}  // namespace tallyleaf
