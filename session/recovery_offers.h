// The changes that a program ended without saving left behind, found for the user to take back
// or throw away.
#pragma once

#include <optional>
#include <string>

#include "ledger/recovery_log.h"

namespace tallyleaf {

struct RecoveryOffer {
    std::string logPath;
    RecoveredChanges recovered;
    // The log was made for another ledger (copied from it): to be told of, never applied.
    bool otherLedger = false;
};

// The log beside the ledger at the path, when no running program has it and it was made on the
// file as it is now (a log of the file before a later save holds nothing the file lacks), or
// when it was made for another ledger.
std::optional<RecoveryOffer> pendingRecovery(const std::string& ledgerPath);
// The most recently modified new ledger's log (a hidden "*.recovery" file without a base file)
// in the folder that no running program has.
std::optional<RecoveryOffer> abandonedNewLedger(const std::string& folder);
// Where this program keeps a new ledger's log in the folder of new ledgers' logs: a name of its
// own, so that running programs never share one.
std::string newLedgerLogPathIn(const std::string& folder);
// The user did not take the changes back: their log goes.
void discardRecoveryLogAt(const std::string& logPath);

}  // namespace tallyleaf
