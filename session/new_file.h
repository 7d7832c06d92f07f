// Saving a ledger as a file that must not exist yet (a new year's ledger, an import): written
// under a scratch name beside the target and put in place by a rename that never replaces, so
// neither an existing file nor half a ledger is ever left.
#pragma once

#include <string>

#include "ledger/ledger_document.h"
#include "ledger/ledger_file.h"

namespace tallyleaf {

struct NewFileResult {
    SaveResult save;
    bool exists = false;  // a file appeared at the target meanwhile; it was left as it is
    bool placed() const { return save.status == SaveStatus::saved && !exists; }
};

// Whether anything stands at the path: a dangling link counts, and so does a path that cannot be
// looked at.
bool somethingAt(const std::string& path);

// On success currentPath becomes the target; on failure nothing is left beside it and the
// document's path is as before.
NewFileResult saveAsNewFile(LedgerDocument& document, const std::string& target,
                            const SaveFaults& faults = {});

}  // namespace tallyleaf
