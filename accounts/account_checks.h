// The checks that the chart window's add and the change dialog's change run on the six inputs
// of an account, and the test that keeps an account in use from being deleted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "accounts/working_chart.h"
#include "ledger/journal.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

// The add's checks in their order (inputs filled, code and amount numeric, code and name
// unused), stopping at the first failure: what to tell the user, or nullopt when the account may
// join. class3 may be empty.
std::optional<Notice> checkNewAccount(const AccountRow& inputs, const WorkingChart& chart);

// The change's checks: inputs filled, code and amount numeric. Another account's code or name
// may be taken.
std::optional<Notice> checkChangedAccount(const AccountRow& inputs);

// Whether some journal row names the account as its debit or credit account (exact text).
bool journalNamesAccount(const Journal& journal, std::string_view name);

}  // namespace tallyleaf
