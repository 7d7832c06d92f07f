/*
 * Validates an account's inputs before the chart window adds it or the change dialog changes it,
 * and stops at the first failing check with that check's notice. The add also asks the working
 * chart whether the code or name is taken. A separate test scans the journal for an account's name
 * so that an account in use is not deleted.
 */
#include "accounts/account_checks.h"

#include <algorithm>

#include "accounts/account_messages.h"
#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

// class3 is not tested here, so an account without a third level passes.
bool allFilled(const AccountRow& inputs) {
    return !inputs.openingBalance.empty() && !inputs.code.empty() && !inputs.name.empty() &&
           !inputs.class1.empty() && !inputs.class2.empty();
}

bool numeric(const AccountRow& inputs) {
    return isNumericText(inputs.code) && isNumericText(inputs.openingBalance);
}

}  // namespace

std::optional<Notice> checkNewAccount(const AccountRow& inputs, const WorkingChart& chart) {
    if (!allFilled(inputs)) return Notice{messages::kFillEveryAccountInput};
    if (!numeric(inputs)) return Notice{messages::kCodeAndAmountNotNumeric};
    // Runs last, so an empty or non-numeric input is reported before any clash.
    if (chart.holdsCodeOrName(inputs.code, inputs.name)) return Notice{messages::kCodeOrNameTaken};
    return std::nullopt;
}

std::optional<Notice> checkChangedAccount(const AccountRow& inputs) {
    if (!allFilled(inputs)) return Notice{messages::kFillEveryAccountInput};
    if (!numeric(inputs)) return Notice{messages::kCodeNotNumeric};
    return std::nullopt;
}

bool journalNamesAccount(const Journal& journal, std::string_view name) {
    return std::any_of(journal.begin(), journal.end(), [name](const JournalRowView& row) {
        return row.debitAccount == name || row.creditAccount == name;
    });
}

}  // namespace tallyleaf
