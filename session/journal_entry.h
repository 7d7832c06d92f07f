// The checks that a journal entry and a journal correction run before they change the journal,
// and the row they build. Both windows share these; only the order of the checks differs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

// The six inputs of the entry area or the correction window, as the user left them.
struct JournalEntryTexts {
    std::string date;
    std::string debitAccount;
    std::string debitAmount;
    std::string creditAccount;
    std::string creditAmount;
    std::string description;
    // Optional: 取引先, 登録番号 as typed, and the 税区分's label (empty for none).
    std::string party;
    std::string registrationNumber;
    std::string taxCode;

    friend bool operator==(const JournalEntryTexts&, const JournalEntryTexts&) = default;
};

enum class EntryCheck {
    allFilled,
    debitAccountListed,
    creditAccountListed,
    amountsNumeric,
    amountsInRange,
    dateValid,
    amountsEqual,
    registrationNumberShape,
    taxCodeKnown,
    taxAccountListed,
};

struct EntryRefusal {
    EntryCheck failedCheck = EntryCheck::allFilled;
    Notice notice;

    friend bool operator==(const EntryRefusal&, const EntryRefusal&) = default;
};

// Each check on its own: nullopt when it passes.
std::optional<EntryRefusal> checkAllFilled(const JournalEntryTexts& texts);
// The name must equal one of the listed names exactly: case, width and blanks count.
std::optional<EntryRefusal> checkDebitAccountListed(const JournalEntryTexts& texts,
                                                    const std::vector<std::string>& names);
std::optional<EntryRefusal> checkCreditAccountListed(const JournalEntryTexts& texts,
                                                     const std::vector<std::string>& names);
std::optional<EntryRefusal> checkAmountsNumeric(const JournalEntryTexts& texts);
// A numeric amount that CurrencyValue cannot hold would break every later computation.
std::optional<EntryRefusal> checkAmountsInRange(const JournalEntryTexts& texts);
std::optional<EntryRefusal> checkDateValid(const JournalEntryTexts& texts);
// Compared as texts: 12,000 and 12000 differ.
std::optional<EntryRefusal> checkAmountsEqual(const JournalEntryTexts& texts);

// The 登録番号 is "T" and 13 digits (full-width input read as half-width) or nothing.
std::optional<EntryRefusal> checkRegistrationNumber(const JournalEntryTexts& texts);
// The 税区分 is one of the labels or blank.
std::optional<EntryRefusal> checkTaxCode(const JournalEntryTexts& texts);

// The entry's checks in their order, stopping at the first that fails. The lists are the names
// that the debit and credit choosers offer.
std::optional<EntryRefusal> checkNewEntry(const JournalEntryTexts& texts,
                                          const std::vector<std::string>& debitNames,
                                          const std::vector<std::string>& creditNames);
// The correction's checks: no account checks, amounts before the date.
std::optional<EntryRefusal> checkCorrection(const JournalEntryTexts& texts);

// The row as it joins the journal: the date written yyyy/mm/dd, the other five texts as they
// stand, the key from the date and the debit account's code in this document's chart, the
// 登録番号 in its half-width form. The texts must have passed the checks.
JournalRow buildJournalRow(const JournalEntryTexts& texts, const LedgerDocument& document);

// The inputs that show an existing row.
JournalEntryTexts textsOf(const JournalRowView& row);

}  // namespace tallyleaf
