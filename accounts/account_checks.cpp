#include "accounts/account_checks.h"

#include <algorithm>

#include "ledger/conversions.h"

namespace tallyleaf {
namespace {

bool allFilled(const AccountRow& inputs) {
    return !inputs.openingBalance.empty() && !inputs.code.empty() && !inputs.name.empty() &&
           !inputs.class1.empty() && !inputs.class2.empty();
}

bool numeric(const AccountRow& inputs) {
    return isNumericText(inputs.code) && isNumericText(inputs.openingBalance);
}

}  // namespace

std::optional<std::string> checkNewAccount(const AccountRow& inputs, const WorkingChart& chart) {
    if (!allFilled(inputs)) return messages::kFillEveryAccountInput;
    if (!numeric(inputs)) return messages::kCodeAndAmountNotNumeric;
    if (chart.holdsCodeOrName(inputs.code, inputs.name)) return messages::kCodeOrNameTaken;
    return std::nullopt;
}

std::optional<std::string> checkChangedAccount(const AccountRow& inputs) {
    if (!allFilled(inputs)) return messages::kFillEveryAccountInput;
    if (!numeric(inputs)) return messages::kCodeNotNumeric;
    return std::nullopt;
}

bool journalNamesAccount(const Journal& journal, std::string_view name) {
    return std::any_of(journal.begin(), journal.end(), [name](const JournalRow& row) {
        return row.debitAccount == name || row.creditAccount == name;
    });
}

}  // namespace tallyleaf
