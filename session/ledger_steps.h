// The steps a user makes, each as the changes it makes and the text that names it for undo and
// redo ("仕訳の追加 2004/01/16 消耗品費").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ledger/ledger_change.h"
#include "ledger/ledger_document.h"

namespace tallyleaf {

struct LedgerStep {
    std::string text;
    std::vector<LedgerChange> changes;
};

LedgerStep addEntryStep(JournalRow row);
// The rows of one entry (rowsOfEntry): a row and its tax row are one step.
LedgerStep addEntryStep(std::vector<JournalRow> rows);
// The position must hold a row of the document. Either row of a 税抜経理 pair takes both.
LedgerStep deleteEntryStep(const LedgerDocument& document, std::size_t position);
LedgerStep correctEntryStep(const LedgerDocument& document, std::size_t position,
                            JournalRow corrected);
LedgerStep correctEntryStep(const LedgerDocument& document, std::size_t position,
                            std::vector<JournalRow> corrected);
LedgerStep chartStep(std::vector<AccountRow> accounts);
LedgerStep companyStep(CompanyInfo company);

}  // namespace tallyleaf
