/*
 * Turns change-history entries into text: a one-line summary per entry, CSV fields and records,
 * journal rows for printing, and messages about a history that cannot be used.
 * historyChangeSummary feeds both historyCsvFields and historyAsJournal. historyCsv quotes each
 * field that historyCsvFields gives and ends each record with CRLF. historyAsJournal fills a new
 * LedgerDocument, inserting at a running index so the rows keep the order given.
 * historyProblemText reports an unreadable file or another ledger's history ahead of any damage.
 */
#include "ledger/change_history_text.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "ledger/ledger_messages.h"

namespace tallyleaf {
namespace {

// Pushes the row's seven fields in this fixed order; historyCsvFields calls it for the before row
// and then the after row, so this list fixes those CSV columns.
void appendRow(std::vector<std::string>& fields, const JournalRow& row) {
    for (const std::string* field :
         {&row.date, &row.debitAccount, &row.debitAmount, &row.creditAccount, &row.creditAmount,
          &row.description, &row.codeDateKey}) {
        fields.push_back(*field);
    }
}

// The "; " goes in only when something is already there, so the first part has no leading
// separator.
void appendPart(std::string& summary, const std::string& part) {
    if (!summary.empty()) summary += "; ";
    summary += part;
}

// Ordered maps keyed by code put additions and changes in code order, then all deletions in code
// order. With before {101, 102} and after {101 altered, 520}, the result is "変更 101 …; 追加 520 …;
// 削除 102 …". emplace keeps the first account when a code repeats.
std::string chartSummary(const HistoryEntry& entry) {
    std::map<std::string, const AccountRow*> before;
    std::map<std::string, const AccountRow*> after;
    for (const AccountRow& account : entry.chartBefore) before.emplace(account.code, &account);
    for (const AccountRow& account : entry.chartAfter) after.emplace(account.code, &account);
    std::string summary;
    for (const auto& [code, account] : after) {
        const auto was = before.find(code);
        if (was == before.end()) {
            appendPart(summary, "追加 " + code + " " + account->name);
        } else if (!(*was->second == *account)) {
            appendPart(summary, "変更 " + code + " " + account->name);
        }
    }
    for (const auto& [code, account] : before) {
        if (!after.contains(code)) appendPart(summary, "削除 " + code + " " + account->name);
    }
    return summary;
}

// Only fields that differ are listed, as "name old → new", always in the order company name,
// closing period, fiscal year; the result is empty when all three match.
std::string companySummary(const HistoryEntry& entry) {
    std::string summary;
    const auto field = [&](const char* name, const std::string& was, const std::string& is) {
        if (was != is) appendPart(summary, std::string(name) + " " + was + " → " + is);
    };
    field("会社名", entry.companyBefore.companyName, entry.companyAfter.companyName);
    field("決算期", entry.companyBefore.closingPeriod, entry.companyAfter.closingPeriod);
    field("年度", entry.companyBefore.fiscalYear, entry.companyAfter.fiscalYear);
    return summary;
}

// Fields with no comma, quote, CR or LF pass unchanged; any other field is wrapped in quotes with
// each inner quote doubled, so a"b,c becomes "a""b,c".
std::string quoted(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Journal-row kinds (added, corrected, deleted) break out of the switch and get the empty text.
std::string historyChangeSummary(const HistoryEntry& entry) {
    using Kind = HistoryEntry::Kind;
    switch (entry.kind) {
        case Kind::chartChanged:
            return chartSummary(entry);
        case Kind::companyChanged:
            return companySummary(entry);
        case Kind::closingDateSet:
            return "締め日 " +
                   (entry.closingDate.empty() ? std::string("なし") : entry.closingDate);
        case Kind::discarded:
            return messages::kDiscardedSummaryPrefix + std::to_string(entry.discardedSteps) +
                   messages::kDiscardedSummarySuffix;
        case Kind::added:
        case Kind::corrected:
        case Kind::deleted:
            break;
    }
    return {};
}

// Positions are stored from 0, so 0 is shown as "1"; no position gives the empty text.
std::string historyPositionText(const std::optional<std::uint64_t>& position) {
    return position ? std::to_string(*position + 1) : std::string();
}

// Six leading fields, two rows of seven and the summary make 21 columns; this order is the CSV's
// column order.
std::vector<std::string> historyCsvFields(const HistoryEntry& entry) {
    std::vector<std::string> fields{entry.localTime,
                                    historyKindCaption(entry.kind),
                                    historyHowText(entry),
                                    historyPositionText(entry.positionBefore),
                                    historyPositionText(entry.positionAfter),
                                    entry.late ? messages::kLateEntryMark : ""};
    appendRow(fields, entry.before);
    appendRow(fields, entry.after);
    fields.push_back(historyChangeSummary(entry));
    return fields;
}

// The first flag resets per entry, so commas go only between fields. No entries give the empty
// text.
std::string historyCsv(std::span<const HistoryEntry> entries) {
    std::string csv;
    for (const HistoryEntry& entry : entries) {
        bool first = true;
        for (const std::string& field : historyCsvFields(entry)) {
            if (!first) csv += ',';
            first = false;
            csv += quoted(field);
        }
        csv += "\r\n";
    }
    return csv;
}

// at counts inserted rows, so each row lands after the ones before it, and a correction's 訂正前 line
// precedes its 訂正後 line.
LedgerDocument historyAsJournal(const CompanyInfo& company, std::span<const HistoryEntry> entries) {
    LedgerDocument document;
    document.company = company;
    document.company.companyName += " 修正履歴";
    std::size_t at = 0;
    const auto line = [&](const HistoryEntry& entry, const char* kind, JournalRow row,
                          const std::string& what) {
        std::string lead = std::string("【") + kind;
        if (const std::string how = historyHowText(entry); !how.empty()) lead += "・" + how;
        // substr tolerates a shorter time. When more than 10 characters remain, the one at index
        // 10 becomes a space, so a separator between the date and the clock time prints as a
        // space.
        std::string when = entry.localTime.substr(0, 16);  // to the minute
        if (when.size() > 10) when[10] = ' ';
        lead += "】" + when;
        if (entry.late) lead += std::string(" ") + messages::kLateEntryMark;
        // The row's own description is overwritten; for journal rows the caller passes that
        // description as what, so it follows the lead.
        row.description = lead + " " + what;
        document.insertJournalRowAt(at++, row);
    };
    for (const HistoryEntry& entry : entries) {
        switch (entry.kind) {
            case HistoryEntry::Kind::corrected:
                line(entry, "訂正前", entry.before, entry.before.description);
                line(entry, "訂正後", entry.after, entry.after.description);
                break;
            case HistoryEntry::Kind::added:
                line(entry, historyKindCaption(entry.kind), entry.after, entry.after.description);
                break;
            case HistoryEntry::Kind::deleted:
                line(entry, historyKindCaption(entry.kind), entry.before, entry.before.description);
                break;
            case HistoryEntry::Kind::chartChanged:
            case HistoryEntry::Kind::companyChanged:
            case HistoryEntry::Kind::closingDateSet:
            case HistoryEntry::Kind::discarded:
                // Non-journal kinds print an empty row whose description is the change summary.
                line(entry, historyKindCaption(entry.kind), {}, historyChangeSummary(entry));
                break;
        }
    }
    return document;
}

std::string historyDamageText(const std::string& historyPath, const HistoryDamage& damage) {
    return std::string(messages::kHistoryDamagedPrefix) + historyPath + "\n" +
           std::to_string(damage.fromByte) + messages::kHistoryDamagedFromByte +
           std::to_string(damage.recordIndex) + messages::kHistoryDamagedAfterRecord +
           std::to_string(damage.toByte) + messages::kHistoryDamagedToByte;
}

}  // namespace tallyleaf

namespace tallyleaf {
namespace {

// Unlisted error codes fall back to the strerror text inside parentheses.
std::string unreadableReason(int error) {
    switch (error) {
        case EISDIR:
            return "フォルダーです。";
        case EINVAL:
            return "通常のファイルではありません。";
        case ELOOP:
            return "たどれないシンボリックリンクです。";
        case EACCES:
        case EPERM:
            return "読み取る権限がありません。";
        default:
            return std::string("読み取りに失敗しました（") + std::strerror(error) + "）。";
    }
}

}  // namespace

// A non-zero unreadable error wins over everything, then another ledger's name; only otherwise is
// each damaged stretch listed, one per line. The result is empty when none applies.
std::string historyProblemText(const std::string& historyPath, const ChangeHistory& history) {
    if (history.unreadable != 0) {
        return messages::kHistoryUnreadable + historyPath + "\n" +
               unreadableReason(history.unreadable);
    }
    if (!history.otherLedger.empty()) {
        return messages::kHistoryOfAnotherLedger + historyPath + "\n" + messages::kMadeForLedger +
               history.otherLedger;
    }
    std::string text;
    for (const HistoryDamage& damage : history.damage) {
        if (!text.empty()) text += "\n";
        text += historyDamageText(historyPath, damage);
    }
    return text;
}

}  // namespace tallyleaf
