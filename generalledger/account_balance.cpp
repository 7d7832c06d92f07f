/*
 * Computes one account's balance on a date by parsing its opening balance and then walking the
 * whole journal in stored order, adding or subtracting the amount of each row that names the
 * account and is dated on or before that date. debitSign decides which way a debit moves the
 * balance, and a credit moves it the other way. Every failure comes back as an error-icon Notice
 * in place of a value.
 */
#include "generalledger/account_balance.h"

#include <string>

#include "accounts/account_classes.h"
#include "generalledger/general_ledger_messages.h"
#include "ledger/bad_data.h"

namespace tallyleaf {
namespace {

// Every failure of computeAccountBalance takes this form: the message with the error icon.
Notice failure(std::string message) { return {std::move(message), NoticeIcon::error}; }

}  // namespace

std::variant<CurrencyValue, Notice> computeAccountBalance(const LedgerDocument& document,
                                                          std::string_view accountName,
                                                          CalendarDate onDate) {
    const AccountRow* account = document.findAccountByName(accountName);
    if (account == nullptr) {
        return failure("「" + std::string(accountName) + "」" + messages::kNotInChart);
    }

    const auto opening = parseAmount(account->openingBalance);
    if (!opening.ok()) return failure(bad_data::openingBalance(*account));
    CurrencyValue balance = opening.value;
    // A credit uses the negation of this sign. With a sign of 0, every dated row is skipped, so
    // the result is the opening balance unless a row naming the account has an unreadable date.
    const int sign = debitSign(account->class1);

    const auto& journal = document.journal();
    // The rows are not sorted, so a row after the date can come before one within it; only the
    // date filter decides which rows count.
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalRowView row = journal[i];
        const bool debits = row.debitAccount == accountName;
        const bool credits = row.creditAccount == accountName;
        const auto date = parseDateText(row.date);
        if (!date) {
            // A row that does not touch the account cannot change its balance.
            if (debits || credits) return failure(bad_data::journalDate(i, row));
            continue;
        }
        // Journal order is the order of the stored keys, which need not be the dates'.
        if (*date > onDate) continue;
        if (sign == 0) continue;

        // Returns false both when the text does not parse and when the sum overflows; the callers
        // below parse again to tell the two apart. For example, with sign 1 and a balance of 50, a
        // debit of 100 gives 150 and a credit of 30 then gives 120.
        auto apply = [&](std::string_view amountText, int direction) -> bool {
            const auto amount = parseAmount(amountText);
            if (!amount.ok()) return false;
            const auto next =
                direction > 0 ? balance.plus(amount.value) : balance.minus(amount.value);
            if (!next) return false;
            balance = *next;
            return true;
        };
        // A row naming the account on both sides applies both amounts, debit first, so equal
        // amounts cancel.
        if (debits && !apply(row.debitAmount, sign)) {
            return failure(parseAmount(row.debitAmount).ok()
                               ? bad_data::amountOverflow(accountName)
                               : bad_data::journalAmount(i, row, row.debitAmount));
        }
        if (credits && !apply(row.creditAmount, -sign)) {
            return failure(parseAmount(row.creditAmount).ok()
                               ? bad_data::amountOverflow(accountName)
                               : bad_data::journalAmount(i, row, row.creditAmount));
        }
    }
    return balance;
}

}  // namespace tallyleaf
