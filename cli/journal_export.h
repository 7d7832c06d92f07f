// The ledger as a plain-text journal that hledger and ledger-cli both read: account
// declarations, an opening-balance transaction, then one two-posting transaction per row.
// Each account sits under the top-level account of its class (資産:現金), so the two tools'
// balance reports read like the ledger's own. Debits are positive, credits negative; amounts
// are in the commodity JPY, written without group separators. A row's 取引先 is the payee
// ("取引先 | 摘要") and its 税区分 a tag ("; 税区分: 課税仕入10%"); a row with neither is written
// as before either existed.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ledger/conversions.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf::cli {

// Takes up the difference between the opening balances' debits and credits.
inline constexpr std::string_view kOpeningBalancesAccount = "期首残高";

// The account's name in the journal: its class (その他 for a class outside the five, 未登録 for
// a name not in the chart), a colon, and the name with the characters that the journal formats
// read as syntax replaced by their full-width forms and runs of blanks made single.
std::string exportedAccountName(const LedgerDocument& document, std::string_view name);

// Writes the whole journal, or returns what to tell of the first value that does not convert
// (and then writes nothing). The opening transaction is dated on the first row's date, or on
// `emptyJournalDate` when the journal has no rows.
std::optional<Notice> writeJournalExport(const LedgerDocument& document,
                                         const CalendarDate& emptyJournalDate, std::ostream& out);

}  // namespace tallyleaf::cli
