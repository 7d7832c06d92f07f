/*
 * Builds the next year's ledger in a fresh session. It refuses a path already taken, carries the
 * closing balances into a chart, applies the company and the chart as made steps, and saves the
 * result as a new file. Each kind of save outcome becomes its own notice.
 */
#include "cli/next_year_ledger.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "cli/cli_messages.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_messages.h"
#include "session/ledger_session.h"
#include "session/ledger_steps.h"
#include "session/new_file.h"
#include "statements/closing_balances.h"

namespace tallyleaf::cli {
namespace {

namespace fs = std::filesystem;

Notice refusal(const std::string& path, const char* why) {
    return {"ファイル「" + path + "」" + why, NoticeIcon::error};
}

// Made as the program makes it, so that the new ledger's history tells where it came from.
void makeStep(LedgerSession& session, LedgerStep step) {
    session.apply(step.changes, HistoryEntry::Step::made);
}

}  // namespace

ReportFailure writeNextYearLedger(const LedgerDocument& earlier, const Command& command) {
    const std::string& target = command.newLedgerPath;
    if (somethingAt(target)) {
        std::error_code error;
        // With the error code, a failed comparison counts as not the same file, so the path is
        // refused as merely existing.
        const bool same = fs::equivalent(command.file, target, error);
        return refusal(target,
                       same ? messages::kNewLedgerIsTheEarlier : messages::kNewLedgerExists);
    }

    auto carried = carryClosingBalances(earlier, command.account);
    if (auto* failure = std::get_if<Notice>(&carried)) return std::move(*failure);
    LedgerSession session;
    // A part equal to an empty ledger's is no change, as in the program.
    if (earlier.company != CompanyInfo{}) makeStep(session, companyStep(earlier.company));
    auto& chart = std::get<std::vector<AccountRow>>(carried);
    // An empty carried chart adds no step, just like unchanged company information.
    if (!chart.empty()) makeStep(session, chartStep(std::move(chart)));

    const SaveOutcome outcome = session.saveAsNew(target);
    if (outcome.heldBy) {
        return Notice{heldElsewhereText(messages::kSaveRefusedAsHeld, *outcome.heldBy),
                      NoticeIcon::error};
    }
    // A file that appeared at the target after the check above.
    if (outcome.exists) return refusal(target, messages::kNewLedgerExists);
    if (!outcome.saved()) return noticeFor(outcome.result);
    return std::nullopt;
}

}  // namespace tallyleaf::cli
