#include "cli/ledger_booking.h"

#include <unistd.h>

#include <utility>

#include "cli/cli_messages.h"
#include "ledger/file_replacement.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_lock.h"
#include "ledger/ledger_messages.h"
#include "ledger/raw_bytes.h"
#include "session/ledger_session.h"
#include "session/recovery_offers.h"

namespace tallyleaf::cli {
namespace {

// A history that takes no more is worth a warning: the rows are still booked and saved.
class HistoryWarnings : public SessionObserver {
public:
    explicit HistoryWarnings(std::ostream& err) : err_(err) {}
    void changeHistoryNotWritten(const std::string& path) override {
        err_ << messages::kHistoryNotWritten << path << '\n';
    }

private:
    std::ostream& err_;
};

Notice heldRefusal(const std::string& holder) {
    return {heldElsewhereText(messages::kSaveRefusedAsHeld, holder), NoticeIcon::error};
}

}  // namespace

std::optional<std::string> readGivenFile(const std::string& path) {
    const int fd = openRegularForReading(path);
    if (fd < 0) return std::nullopt;
    auto bytes = readWholeFile(fd);
    ::close(fd);
    return bytes;
}

ReportFailure bookIntoLedger(const std::string& file, const BookingPlan& plan, std::ostream& err,
                             const std::function<void(const LedgerDocument&)>& saved) {
    HistoryWarnings warnings(err);
    LedgerSession session(&warnings);
    FileClaim claim = session.claim(file);
    if (claim.holder) return heldRefusal(*claim.holder);
    // The session's first change would start a new log over the one a crashed program left.
    if (const auto pending = pendingRecovery(file);
        pending && !pending->otherLedger && !pending->recovered.changes.empty()) {
        return Notice{messages::kRecoveryPending, NoticeIcon::error};
    }
    if (const OpenStatus status = session.open(file, std::move(claim));
        status != OpenStatus::opened) {
        return noticeFor(status);
    }
    if (const auto rawBytes = rawBytesNotice(session.document())) err << rawBytes->text << '\n';

    auto planned = plan(session.document());
    if (auto* refused = std::get_if<Notice>(&planned)) return std::move(*refused);
    const auto& steps = std::get<std::vector<LedgerStep>>(planned);
    if (steps.empty()) return std::nullopt;

    // A step a row: the history tells one row for each step, and every row must be told.
    std::vector<std::vector<LedgerChange>> changes;
    changes.reserve(steps.size());
    for (const LedgerStep& step : steps) changes.push_back(step.changes);
    session.applySteps(changes, HistoryEntry::Step::made);
    const SaveOutcome outcome = session.save(file);
    if (outcome.saved()) {
        if (saved) saved(session.document());
        return std::nullopt;
    }
    // The history keeps the steps, with the 破棄 that says they never reached the file.
    session.throwAwayUnsavedChanges();
    if (outcome.heldBy) return heldRefusal(*outcome.heldBy);
    if (outcome.changedElsewhere)
        return Notice{messages::kChangedWhileAppending, NoticeIcon::error};
    return noticeFor(outcome.result);
}

}  // namespace tallyleaf::cli
