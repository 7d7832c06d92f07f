/*
 * Builds each user step as the text that names it for undo and redo plus the document changes it
 * makes, in the order they are to be applied. Removal changes are made from the document as it
 * stands, so a step must be built against the document it will be applied to.
 */
#include "session/ledger_steps.h"

#include <utility>

#include "session/session_messages.h"
#include "session/tax_pairs.h"

namespace tallyleaf {
namespace {

// The step's name, the row's date and its debit account, joined by single spaces.
std::string entryStepText(const char* name, const JournalRow& row) {
    return std::string(name) + ' ' + row.date + ' ' + row.debitAccount;
}

// The row and its tax row taken out, the later first so that the earlier's place still holds.
std::vector<LedgerChange> removalsOfEntry(const LedgerDocument& document, std::size_t position) {
    std::vector<LedgerChange> changes;
    const auto partner = taxPartnerOf(document.journal(), position);
    // With the row at 5, partner 6 is removed first and then 5; with partner 4, row 5 goes first
    // and then 4, so each removal finds its row where the document had it.
    if (partner && *partner > position) {
        changes.push_back(LedgerChange::journalRowRemoved(document, *partner));
    }
    changes.push_back(LedgerChange::journalRowRemoved(document, position));
    if (partner && *partner < position) {
        changes.push_back(LedgerChange::journalRowRemoved(document, *partner));
    }
    return changes;
}

}  // namespace

LedgerStep addEntryStep(JournalRow row) {
    std::vector<JournalRow> rows;
    rows.push_back(std::move(row));
    return addEntryStep(std::move(rows));
}

LedgerStep addEntryStep(std::vector<JournalRow> rows) {
    // The rows must not be empty, because the step's text is taken from the first one.
    LedgerStep step{entryStepText(messages::kStepAddEntry, rows.front()), {}};
    for (auto& row : rows) step.changes.push_back(LedgerChange::journalRowAdded(std::move(row)));
    return step;
}

LedgerStep deleteEntryStep(const LedgerDocument& document, std::size_t position) {
    // Whichever row of a pair the position names, the entry's own row gives the text and starts
    // the removals.
    const std::size_t entry = entryRowOf(document.journal(), position);
    auto changes = removalsOfEntry(document, entry);
    std::string text = entryStepText(messages::kStepDeleteEntry, document.journal()[entry].toRow());
    return {std::move(text), std::move(changes)};
}

LedgerStep correctEntryStep(const LedgerDocument& document, std::size_t position,
                            JournalRow corrected) {
    std::vector<JournalRow> rows;
    rows.push_back(std::move(corrected));
    return correctEntryStep(document, position, std::move(rows));
}

LedgerStep correctEntryStep(const LedgerDocument& document, std::size_t position,
                            std::vector<JournalRow> corrected) {
    // The old rows are removed before the corrected ones are added, so one undo puts the whole
    // entry back; the text names the first corrected row.
    LedgerStep step{entryStepText(messages::kStepCorrectEntry, corrected.front()),
                    removalsOfEntry(document, entryRowOf(document.journal(), position))};
    for (auto& row : corrected) {
        step.changes.push_back(LedgerChange::journalRowAdded(std::move(row)));
    }
    return step;
}

LedgerStep chartStep(std::vector<AccountRow> accounts) {
    return {messages::kStepChangeChart, {LedgerChange::chartReplaced(std::move(accounts))}};
}

LedgerStep companyStep(CompanyInfo company) {
    return {messages::kStepChangeCompany, {LedgerChange::companyChanged(std::move(company))}};
}

}  // namespace tallyleaf
