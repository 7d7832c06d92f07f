#include "session/ledger_steps.h"

#include <utility>

#include "session/session_messages.h"

namespace tallyleaf {
namespace {

std::string entryStepText(const char* name, const JournalRow& row) {
    return std::string(name) + ' ' + row.date + ' ' + row.debitAccount;
}

}  // namespace

LedgerStep addEntryStep(JournalRow row) {
    std::string text = entryStepText(messages::kStepAddEntry, row);
    return {std::move(text), {LedgerChange::journalRowAdded(std::move(row))}};
}

LedgerStep deleteEntryStep(const LedgerDocument& document, std::size_t position) {
    LedgerChange removal = LedgerChange::journalRowRemoved(document, position);
    std::string text = entryStepText(messages::kStepDeleteEntry, removal.row);
    return {std::move(text), {std::move(removal)}};
}

LedgerStep correctEntryStep(const LedgerDocument& document, std::size_t position,
                            JournalRow corrected) {
    std::string text = entryStepText(messages::kStepCorrectEntry, corrected);
    return {std::move(text),
            {LedgerChange::journalRowRemoved(document, position),
             LedgerChange::journalRowAdded(std::move(corrected))}};
}

LedgerStep chartStep(std::vector<AccountRow> accounts) {
    return {messages::kStepChangeChart, {LedgerChange::chartReplaced(std::move(accounts))}};
}

LedgerStep companyStep(CompanyInfo company) {
    return {messages::kStepChangeCompany, {LedgerChange::companyChanged(std::move(company))}};
}

}  // namespace tallyleaf
