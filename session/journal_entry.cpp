/*
 * Checks the texts of a journal entry or a correction and turns checked texts into a journal row.
 * Each check returns nullopt when it passes, or an EntryRefusal naming the check, with a notice
 * that carries its message and icon. checkNewEntry and checkCorrection run the checks in a fixed
 * order and return only the first refusal. buildJournalRow relies on the checks having passed, and
 * textsOf goes the other way, from a stored row back to editable texts.
 */
#include "session/journal_entry.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "ledger/conversions.h"
#include "ledger/ledger_messages.h"
#include "session/session_messages.h"
#include "tax/registration_number.h"

namespace tallyleaf {
namespace {

using Check = std::optional<EntryRefusal> (*)(const JournalEntryTexts&);

EntryRefusal refusal(EntryCheck check, std::string text, NoticeIcon icon) {
    return {check, {std::move(text), icon}};
}

std::optional<EntryRefusal> checkListed(EntryCheck check, const std::string& name,
                                        const std::vector<std::string>& names) {
    // Exact match by std::find; an empty list refuses every name, and the notice is the typed name
    // followed by the not-in-list text.
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::nullopt;
    return refusal(check, name + messages::kNotInAccountList, NoticeIcon::error);
}

std::optional<EntryRefusal> firstRefusal(const JournalEntryTexts& texts,
                                         std::initializer_list<Check> checks) {
    for (Check check : checks) {
        if (auto refused = check(texts)) return refused;
    }
    return std::nullopt;
}

}  // namespace

std::optional<EntryRefusal> checkAllFilled(const JournalEntryTexts& t) {
    // Only the six required texts are tested; party, registration number and tax code may be
    // empty. A text of blanks alone is not empty and passes.
    for (const std::string* text : {&t.date, &t.debitAccount, &t.debitAmount, &t.creditAccount,
                                    &t.creditAmount, &t.description}) {
        if (text->empty()) {
            return refusal(EntryCheck::allFilled, messages::kFillEveryInput, NoticeIcon::none);
        }
    }
    return std::nullopt;
}

std::optional<EntryRefusal> checkDebitAccountListed(const JournalEntryTexts& texts,
                                                    const std::vector<std::string>& names) {
    return checkListed(EntryCheck::debitAccountListed, texts.debitAccount, names);
}

std::optional<EntryRefusal> checkCreditAccountListed(const JournalEntryTexts& texts,
                                                     const std::vector<std::string>& names) {
    return checkListed(EntryCheck::creditAccountListed, texts.creditAccount, names);
}

std::optional<EntryRefusal> checkAmountsNumeric(const JournalEntryTexts& texts) {
    // One notice covers either amount failing.
    if (isNumericText(texts.debitAmount) && isNumericText(texts.creditAmount)) return std::nullopt;
    return refusal(EntryCheck::amountsNumeric, messages::kAmountNotNumeric, NoticeIcon::none);
}

std::optional<EntryRefusal> checkAmountsInRange(const JournalEntryTexts& texts) {
    for (const std::string* amount : {&texts.debitAmount, &texts.creditAmount}) {
        // Runs after the numeric check in both orders, so it only parses numeric text; any status
        // other than outOfRange passes here.
        if (parseAmount(*amount).status == AmountParseStatus::outOfRange) {
            return refusal(EntryCheck::amountsInRange, messages::kAmountTooLarge, NoticeIcon::none);
        }
    }
    return std::nullopt;
}

std::optional<EntryRefusal> checkDateValid(const JournalEntryTexts& texts) {
    if (isDateText(texts.date)) return std::nullopt;
    return refusal(EntryCheck::dateValid, messages::kNotADate, NoticeIcon::none);
}

std::optional<EntryRefusal> checkAmountsEqual(const JournalEntryTexts& texts) {
    // Runs after the numeric and range checks, so both texts are already numbers in range; only
    // byte-for-byte equal texts pass.
    if (texts.debitAmount == texts.creditAmount) return std::nullopt;
    return refusal(EntryCheck::amountsEqual, messages::kAmountsDiffer, NoticeIcon::error);
}

std::optional<EntryRefusal> checkRegistrationNumber(const JournalEntryTexts& texts) {
    auto reading = readRegistrationNumber(texts.registrationNumber);
    if (!reading.refusal) return std::nullopt;
    // The reading's own notice is moved into the refusal unchanged, keeping its text and icon.
    return EntryRefusal{EntryCheck::registrationNumberShape, std::move(*reading.refusal)};
}

std::optional<EntryRefusal> checkTaxCode(const JournalEntryTexts& texts) {
    // Any label that taxCodeFromLabel maps to a code passes; the refusal's notice names the label
    // as typed.
    if (taxCodeFromLabel(texts.taxCode)) return std::nullopt;
    return refusal(EntryCheck::taxCodeKnown, messages::taxCodeUnknown(texts.taxCode),
                   NoticeIcon::error);
}

std::optional<EntryRefusal> checkNewEntry(const JournalEntryTexts& texts,
                                          const std::vector<std::string>& debitNames,
                                          const std::vector<std::string>& creditNames) {
    // The account checks take the chooser lists, which the one-argument Check pointers cannot
    // carry, so they run directly between the filled check and the rest.
    if (auto refused = checkAllFilled(texts)) return refused;
    if (auto refused = checkDebitAccountListed(texts, debitNames)) return refused;
    if (auto refused = checkCreditAccountListed(texts, creditNames)) return refused;
    return firstRefusal(texts, {checkAmountsNumeric, checkAmountsInRange, checkDateValid,
                                checkAmountsEqual, checkRegistrationNumber, checkTaxCode});
}

std::optional<EntryRefusal> checkCorrection(const JournalEntryTexts& texts) {
    // The same sequence as a new entry minus the two account checks.
    return firstRefusal(texts,
                        {checkAllFilled, checkAmountsNumeric, checkAmountsInRange, checkDateValid,
                         checkAmountsEqual, checkRegistrationNumber, checkTaxCode});
}

JournalRow buildJournalRow(const JournalEntryTexts& texts, const LedgerDocument& document) {
    // value() on the formatted date and on the key throws std::bad_optional_access for texts that
    // did not pass the checks; the key uses the debit account as found by name in this document.
    JournalRow row{
        formatDate(texts.date, DatePattern::slashed).value(),
        texts.debitAccount,
        texts.debitAmount,
        texts.creditAccount,
        texts.creditAmount,
        texts.description,
        makeCodeDateKey(texts.date, document.findAccountByName(texts.debitAccount)).value()};
    row.attributes.party = texts.party;
    // Stores the number as the reading gives it, not the typed text.
    row.attributes.registrationNumber = readRegistrationNumber(texts.registrationNumber).number;
    // An unknown or blank label is stored as TaxCode::none.
    row.attributes.taxCode = taxCodeFromLabel(texts.taxCode).value_or(TaxCode::none);
    return row;
}

JournalEntryTexts textsOf(const JournalRowView& row) {
    // Copies each view into an owned string; the tax code goes back as its label, the form
    // checkTaxCode reads.
    return {std::string(row.date),
            std::string(row.debitAccount),
            std::string(row.debitAmount),
            std::string(row.creditAccount),
            std::string(row.creditAmount),
            std::string(row.description),
            std::string(row.attributes.party),
            std::string(row.attributes.registrationNumber),
            std::string(taxCodeLabel(row.attributes.taxCode))};
}

}  // namespace tallyleaf
