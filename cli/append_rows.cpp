/*
 * Turns a journal CSV into steps that add rows to a ledger, then books them. planAppend reads the
 * CSV and skips a header only on the first record. The whole file is refused at the first line
 * with an unclosed quote, a wrong field count, a failed entry check or a field the file cannot
 * hold. Registration-number problems only become warnings. The planned rows then go either to
 * stepsOfGross, which splits each row as the entry window does, or to stepsAsGiven, which keeps
 * them and, in 税抜経理, pairs each taxable row with its tax row. Each pair's rows share a taxLink
 * numbered above the journal's largest. appendRows reads the file, lets bookIntoLedger call the
 * planner and writes the warnings to err.
 */
#include "cli/append_rows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

#include "cli/cli_messages.h"
#include "cli/journal_csv_reader.h"
#include "cli/ledger_booking.h"
#include "ledger/attributes.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_file.h"
#include "ledger/ledger_lock.h"
#include "ledger/ledger_messages.h"
#include "ledger/ledger_record.h"
#include "ledger/raw_bytes.h"
#include "session/ledger_session.h"
#include "session/recovery_offers.h"
#include "session/tax_pairs.h"
#include "tax/registration_number.h"

namespace tallyleaf::cli {
namespace {

// Prefixes the reason with the CSV line, so a refusal names where the file went wrong.
Notice lineRefusal(std::size_t line, const std::string& why) {
    return {messages::csvLinePrefix(line) + why, NoticeIcon::error};
}

// The byte width of a journal field as the record layout lays it out; fields 3, 5 and 6 are used
// below.
std::size_t journalFieldWidth(int field) { return LedgerRecord::span(field).width; }

// What the entry window's boxes never let in: a line break, a text the file would cut or could
// not hold. The save would refuse the last, but only after the rows were booked.
std::optional<std::string> unstorableField(const JournalEntryTexts& texts) {
    // The table's order decides which fault is reported when a line has several.
    const struct {
        const char* label;
        const std::string* text;
        std::size_t width;
    } fields[] = {
        {"借方金額", &texts.debitAmount, journalFieldWidth(3)},
        {"貸方金額", &texts.creditAmount, journalFieldWidth(5)},
        {"適用", &texts.description, journalFieldWidth(6)},
        {"取引先", &texts.party, kPartyWidth},
    };
    for (const auto& field : fields) {
        if (field.text->find_first_of("\r\n") != std::string::npos) {
            return messages::csvLineBreakInField(field.label);
        }
        // An empty result means the text has no CP932 encoding; building a SaveResult gives the
        // same notice a save would, naming the first character that cannot be encoded.
        const auto bytes = cp932::byteLength(*field.text);
        if (!bytes) {
            SaveResult unencodable{SaveStatus::unencodable, *field.text,
                                   cp932::encode(*field.text).firstUnencodable};
            return noticeFor(unencodable).text;
        }
        // The width counts bytes, not characters, so a two-byte character uses two of the width.
        if (*bytes > field.width) return messages::csvFieldTooLong(field.label, field.width);
    }
    return std::nullopt;
}

// Keeps the CSV line number beside the row, for warnings and refusals.
struct PlannedRow {
    std::size_t line = 0;
    JournalRow row;
};

// The row that carries `net`'s tax as journal writes a 税抜経理 pair: the same date, 適用,
// 取引先 and 登録番号, no 税区分, the tax account on the code's side and the other side alike.
bool carriesTaxOf(const JournalRow& net, const JournalRow& candidate) {
    const auto& a = net.attributes;
    const auto& b = candidate.attributes;
    // A tax row carries no 税区分 of its own, so a taxable row can never be matched with itself.
    if (b.taxCode != TaxCode::none || candidate.date != net.date ||
        candidate.description != net.description || b.party != a.party ||
        b.registrationNumber != a.registrationNumber) {
        return false;
    }
    // For a sales code the tax row credits the sales tax account and debits the net row's debit
    // account; for any other code it debits the purchase tax account and credits the net row's
    // credit account.
    if (isSalesCode(a.taxCode)) {
        return candidate.creditAccount == kSalesTaxAccount &&
               candidate.debitAccount == net.debitAccount;
    }
    return candidate.debitAccount == kPurchaseTaxAccount &&
           candidate.creditAccount == net.creditAccount;
}

// Each net row's tax row, by position among the planned rows; the first not yet taken. Only rows
// on a tax account are looked at, those of the net row's date.
std::vector<std::optional<std::size_t>> taxRowsOf(const std::vector<PlannedRow>& planned) {
    // String views point into the dates held by planned, so they stay valid for as long as planned
    // is unchanged.
    std::unordered_map<std::string_view, std::vector<std::size_t>> candidatesOn;
    for (std::size_t j = 0; j < planned.size(); ++j) {
        const JournalRow& row = planned[j].row;
        if (row.debitAccount == kPurchaseTaxAccount || row.creditAccount == kSalesTaxAccount) {
            candidatesOn[row.date].push_back(j);
        }
    }
    std::vector<std::optional<std::size_t>> partner(planned.size());
    std::vector<bool> taken(planned.size(), false);
    // Matching is greedy in file order. With two alike net rows and two alike tax rows on one
    // date, the first net row takes the first tax row and the second takes the second.
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (!isTaxable(planned[i].row.attributes.taxCode)) continue;
        const auto candidates = candidatesOn.find(planned[i].row.date);
        if (candidates == candidatesOn.end()) continue;
        for (const std::size_t j : candidates->second) {
            if (!taken[j] && carriesTaxOf(planned[i].row, planned[j].row)) {
                taken[j] = true;
                partner[i] = j;
                break;
            }
        }
    }
    return partner;
}

// Gives every row the same number; only the last row is flagged as the tax row.
void link(std::vector<JournalRow>& pair, std::uint32_t number) {
    for (JournalRow& row : pair) row.attributes.taxLink = number;
    pair.back().attributes.isTaxRow = true;
}

// Without --gross: each row as given; in 税抜経理 a net row and its tax row linked as one step.
AppendPlan stepsAsGiven(const LedgerDocument& document, std::vector<PlannedRow> planned,
                        std::vector<std::string> warnings) {
    AppendPlan plan{{}, std::move(warnings)};
    const bool taxExcluded =
        document.company.tax.bookkeeping == TaxSettings::Bookkeeping::taxExcluded;
    // Outside 税抜経理 every partner stays empty, so each row becomes its own step.
    std::vector<std::optional<std::size_t>> partner(planned.size());
    if (taxExcluded) partner = taxRowsOf(planned);
    std::vector<bool> isPartner(planned.size(), false);
    // Claimed tax rows are skipped in the loop below because they are moved into their net row's
    // step; moving them again would book them twice.
    for (const auto& j : partner) {
        if (j) isPartner[*j] = true;
    }
    // Numbers continue the journal's: if its largest link is 41, the first pair gets 42.
    std::uint32_t nextLink = document.journal().largestTaxLink();
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (isPartner[i]) continue;
        std::vector<JournalRow> rows{std::move(planned[i].row)};
        if (partner[i]) {
            rows.push_back(std::move(planned[*partner[i]].row));
            link(rows, ++nextLink);
        } else if (taxExcluded && isTaxable(rows.front().attributes.taxCode)) {
            plan.warnings.push_back(messages::csvLinePrefix(planned[i].line) +
                                    messages::kNetRowWithoutTaxRow);
        }
        plan.steps.push_back(addEntryStep(std::move(rows)));
    }
    return plan;
}

// With --gross: each row split as the entry window splits it, the pairs numbered as if booked
// one after another.
std::variant<AppendPlan, Notice> stepsOfGross(const LedgerDocument& document,
                                              std::vector<PlannedRow> planned,
                                              std::vector<std::string> warnings) {
    AppendPlan plan{{}, std::move(warnings)};
    std::uint32_t nextLink = document.journal().largestTaxLink();
    for (PlannedRow& entry : planned) {
        // One refused row refuses the whole plan, so none of the file's rows are booked.
        auto split = rowsOfEntry(std::move(entry.row), document);
        if (auto* refused = std::get_if<EntryRefusal>(&split)) {
            return lineRefusal(entry.line, refused->notice.text);
        }
        auto& rows = std::get<std::vector<JournalRow>>(split);
        // A row that does not split gets no new number.
        if (rows.size() > 1) link(rows, ++nextLink);
        plan.steps.push_back(addEntryStep(std::move(rows)));
    }
    return plan;
}

}  // namespace

std::variant<AppendPlan, Notice> planAppend(const LedgerDocument& document,
                                            std::string_view csvBytes, bool gross) {
    const CsvReading reading = readCsvRecords(csvTextOf(csvBytes));
    if (reading.unclosedQuoteLine) {
        return lineRefusal(*reading.unclosedQuoteLine, messages::kCsvQuoteNotClosed);
    }
    // The same name list serves both the debit and the credit account checks.
    const std::vector<std::string> names = document.accountNames();
    std::vector<PlannedRow> planned;
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < reading.records.size(); ++i) {
        const CsvRecord& record = reading.records[i];
        if (i == 0 && isJournalCsvHeader(record)) continue;
        const auto texts = entryTextsOf(record);
        if (!texts) return lineRefusal(record.line, messages::kCsvFieldCount);
        if (const auto refused = checkNewEntry(*texts, names, names)) {
            return lineRefusal(record.line, refused->notice.text);
        }
        if (const auto unstorable = unstorableField(*texts)) {
            return lineRefusal(record.line, *unstorable);
        }
        // A questionable registration number does not stop the row; it only produces a warning.
        if (const auto warning = readRegistrationNumber(texts->registrationNumber).warning) {
            warnings.push_back(messages::csvLinePrefix(record.line) + warning->text);
        }
        planned.push_back({record.line, buildJournalRow(*texts, document)});
    }
    if (gross) return stepsOfGross(document, std::move(planned), std::move(warnings));
    return stepsAsGiven(document, std::move(planned), std::move(warnings));
}

// A file that cannot be read fails before the ledger is touched.
ReportFailure appendRows(const Command& command, std::ostream& err) {
    const auto csvBytes = readGivenFile(command.rowsPath);
    if (!csvBytes) {
        return Notice{"ファイル「" + command.rowsPath + "」" + messages::kRowsFileUnreadable,
                      NoticeIcon::error};
    }

    return bookIntoLedger(
        command.file,
        [&](const LedgerDocument& document) -> std::variant<std::vector<LedgerStep>, Notice> {
            // A refusal goes back to bookIntoLedger as the Notice. Otherwise the warnings are
            // written to err before the steps are returned for booking.
            auto planned = planAppend(document, *csvBytes, command.gross);
            if (auto* refused = std::get_if<Notice>(&planned)) return std::move(*refused);
            AppendPlan& plan = std::get<AppendPlan>(planned);
            for (const std::string& warning : plan.warnings) err << warning << '\n';
            return std::move(plan.steps);
        },
        err);
}

}  // namespace tallyleaf::cli
