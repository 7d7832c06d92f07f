/*
 * Keeps the document's ordering rules. Journal edits pass straight to Journal, which keeps rows
 * ordered by key, while replaceChart sorts the chart by code here. makeCodeDateKey builds the text
 * key that orders the journal.
 */
#include "ledger/ledger_document.h"

#include <algorithm>

#include "ledger/conversions.h"
#include "ledger/utf8_text.h"

namespace tallyleaf {
namespace {

// Compares the code text alone, so rows with equal codes count as equal and stable_sort keeps them
// in the order given.
bool codeLess(const AccountRow& a, const AccountRow& b) { return a.code < b.code; }

}  // namespace

const AccountRow* LedgerDocument::findAccountByName(std::string_view name) const {
    // A linear scan from the front with an exact comparison, so with duplicate names the first one
    // in chart order wins.
    const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                    [name](const AccountRow& a) { return a.name == name; });
    return found == accounts_.end() ? nullptr : &*found;
}

std::size_t LedgerDocument::addJournalRow(const JournalRowView& row) {
    return journal_.insert(row);
}

void LedgerDocument::insertJournalRowAt(std::size_t position, const JournalRowView& row) {
    journal_.insertAt(position, row);
}

void LedgerDocument::removeJournalRow(std::size_t position) { journal_.erase(position); }

void LedgerDocument::replaceJournal(const std::vector<JournalRow>& rows) { journal_.assign(rows); }

void LedgerDocument::replaceChart(std::vector<AccountRow> accounts) {
    // An already ordered chart costs one pass and no sort.
    if (!std::is_sorted(accounts.begin(), accounts.end(), codeLess)) {
        std::stable_sort(accounts.begin(), accounts.end(), codeLess);
    }
    accounts_ = std::move(accounts);
}

std::vector<std::string> LedgerDocument::accountNames() const {
    std::vector<std::string> names;
    names.reserve(accounts_.size());
    for (const auto& account : accounts_) names.push_back(account.name);
    return names;
}

// Assigning a fresh document resets every member to its default, currentPath included.
void LedgerDocument::clear() { *this = LedgerDocument(); }

std::optional<std::string> makeCodeDateKey(std::string_view dateText,
                                           const AccountRow* debitAccount) {
    // A text that is not a date gives nullopt, which passes straight through. With a debit account
    // of code 4110, "411" is appended to the compact date.
    auto key = formatDate(dateText, DatePattern::compact);
    if (key && debitAccount != nullptr) key->append(utf8::firstCharacters(debitAccount->code, 3));
    return key;
}

}  // namespace tallyleaf
