/*
 * Builds the failure values a ledger report returns, pairing each kind with its fixed message and
 * icon.
 */
#include "generalledger/ledger_failure.h"

#include <utility>

#include "generalledger/general_ledger_messages.h"

namespace tallyleaf {

LedgerFailure LedgerFailure::of(Kind kind) {
    switch (kind) {
        case Kind::noJournal:
            return {kind, {messages::kNoJournal, NoticeIcon::error}};
        case Kind::nothingInRange:
            return {kind, {messages::kNothingInRange, NoticeIcon::none}};
        case Kind::badRange:
            return {kind, {messages::kBadRange, NoticeIcon::none}};
        case Kind::badData:
            // badData has no fixed text, so of gives it a generic unreadable-data message through
            // badDataFailure.
            break;
    }
    return badDataFailure(messages::kUnreadableData);
}

LedgerFailure LedgerFailure::badDataFailure(std::string message) {
    return {Kind::badData, {std::move(message), NoticeIcon::error}};
}

}  // namespace tallyleaf
