/*
 * Works out an account's balance on a date from the document alone. It starts from the account's
 * opening balance, then takes each journal row up to that date that debits or credits the account
 * and adds or subtracts the amount according to the account's class. Every failure comes back as a
 * message naming the bad value instead of a figure.
 */
#include "workspace/balance_inquiry.h"

#include "ledger/bad_data.h"

namespace tallyleaf {
namespace {

// +1 when a debit raises the balance, -1 when it lowers it, 0 for a class that rows never move.
int debitSign(std::string_view class1) {
    if (class1 == "資産" || class1 == "費用") return 1;
    if (class1 == "負債" || class1 == "資本" || class1 == "収益") return -1;
    return 0;
}

BalanceInquiryResult failure(std::string message) { return {false, {}, std::move(message)}; }

}  // namespace

BalanceInquiryResult computeAccountBalance(const LedgerDocument& document,
                                           std::string_view accountName, CalendarDate onDate) {
    const AccountRow* account = document.findAccountByName(accountName);
    if (account == nullptr)
        return failure("「" + std::string(accountName) + "」は勘定科目のリストにありません。");

    const auto opening = parseAmount(account->openingBalance);
    if (!opening.ok()) return failure(bad_data::openingBalance(*account));
    CurrencyValue balance = opening.value;
    // For example, a 負債 account opening at 500 and credited 200 uses -sign = +1 for the credit, so
    // 500 plus 200 gives 700.
    const int sign = debitSign(account->class1);

    const auto& journal = document.journal();
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalRow& row = journal[i];
        const bool debits = row.debitAccount == accountName;
        const bool credits = row.creditAccount == accountName;
        const auto date = parseDateText(row.date);
        if (!date) {
            // A row that does not touch the account cannot change its balance.
            if (debits || credits) return failure(bad_data::journalDate(i, row));
            continue;
        }
        // The first row dated after onDate ends the walk, so no row after it in journal order is
        // read or checked.
        if (*date > onDate) break;
        // A class outside the five keeps its opening balance, though a touching row with a bad
        // date has already failed above.
        if (sign == 0) continue;

        auto apply = [&](const std::string& amountText, int direction) -> bool {
            const auto amount = parseAmount(amountText);
            if (!amount.ok()) return false;
            const auto next =
                direction > 0 ? balance.plus(amount.value) : balance.minus(amount.value);
            if (!next) return false;
            balance = *next;
            return true;
        };
        if (debits && !apply(row.debitAmount, sign)) {
            // apply fails both on an unreadable amount and on an overflowing sum; parsing again
            // tells the two apart.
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
    return {true, balance, {}};
}

}  // namespace tallyleaf
