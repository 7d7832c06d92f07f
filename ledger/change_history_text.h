// The change history as text: what the 修正履歴 window shows, what tallyleaf-report history and
// the window's CSV write.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ledger/change_history.h"

namespace tallyleaf {

// What a chart, company or closing-date change changed, in one line ("追加 520 仕入; 変更 101
// 現金"); empty for a journal row's change.
std::string historyChangeSummary(const HistoryEntry& entry);

// A journal position as the list numbers it (from 1); empty when there is none.
std::string historyPositionText(const std::optional<std::uint64_t>& position);

// The 21 fields of one entry's CSV line: local time, kind, how (元に戻す / やり直し or empty),
// position before, position after, 期末後 or empty, the before row's 7 fields, the after row's
// 7 fields, the summary.
std::vector<std::string> historyCsvFields(const HistoryEntry& entry);

// The entries as CSV (RFC 4180, CRLF, no header line), oldest first.
std::string historyCsv(std::span<const HistoryEntry> entries);

// The entries, in the order given, as journal rows to print on the journal's template: one line
// per change, two for a correction (訂正前, 訂正後), each 適用 led by what happened and when. The
// company name carries " 修正履歴".
LedgerDocument historyAsJournal(const CompanyInfo& company, std::span<const HistoryEntry> entries);

// "修正履歴ファイル … の N バイト目 (M 件目の記録の後) から M バイト目までが壊れています。"
std::string historyDamageText(const std::string& historyPath, const HistoryDamage& damage);

// Everything wrong with the history read from the path: that it cannot be read, or each damaged
// stretch, a line each; empty when nothing is.
std::string historyProblemText(const std::string& historyPath, const ChangeHistory& history);

}  // namespace tallyleaf
