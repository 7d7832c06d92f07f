/*
 * Builds the warning that says where a loaded document still holds bytes that are not CP932
 * characters. The company's texts, each account's texts and each journal row's texts are checked
 * in that order with cp932::holdsEscapedBytes. Each record with a hit is counted, and only the
 * first kRawBytesRecordsNamed get a label with their record number. Any hits beyond that become
 * one closing line that gives how many more there are.
 */
#include "ledger/raw_bytes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/bad_data.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_layout.h"
#include "ledger/ledger_messages.h"

namespace tallyleaf {
namespace {

bool anyHolds(std::initializer_list<std::string_view> texts) {
    for (const auto text : texts) {
        // Stops at the first text that holds such bytes, so a record is noted once however many of
        // its texts do.
        if (cp932::holdsEscapedBytes(text)) return true;
    }
    return false;
}

std::string recordLabel(std::uint64_t record, const std::string& what) {
    return messages::kRecordNumber + std::to_string(record) + messages::kRecordIs + what;
}

}  // namespace

std::optional<Notice> rawBytesNotice(const LedgerDocument& document) {
    std::vector<std::string> named;
    std::size_t found = 0;
    const auto note = [&](std::uint64_t record, std::string what) {
        // found counts every hit, but named stops at ten labels; with 13 hits the text lists ten
        // records and then a line counting 3 more.
        if (++found <= kRawBytesRecordsNamed) named.push_back(recordLabel(record, what));
    };

    const CompanyInfo& company = document.company;
    if (anyHolds({company.companyName, company.closingPeriod, company.fiscalYear})) {
        note(layout::kHeaderRecord, messages::kCompanyRecord);
    }
    const auto& accounts = document.accounts();
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const AccountRow& a = accounts[i];
        if (anyHolds({a.code, a.name, a.class1, a.class2, a.class3, a.openingBalance})) {
            // Account i (from 0) is record kAccountRecordBase + 1 + i, the number a save writes it
            // under.
            note(layout::kAccountRecordBase + 1 + i,
                 messages::kAccountRecord + a.name + messages::kAccountRecordCode + a.code + "」");
        }
    }
    const Journal& journal = document.journal();
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalRowView r = journal[i];
        if (anyHolds({r.date, r.debitAccount, r.debitAmount, r.creditAccount, r.creditAmount,
                      r.description, r.codeDateKey})) {
            note(layout::kJournalRecordBase + 1 + i, bad_data::rowLabel(i, r));
        }
    }
    // A clean document gives no notice at all rather than an empty one.
    if (found == 0) return std::nullopt;

    std::string text = messages::kRawBytesFound;
    for (const auto& line : named) text += "\n" + line;
    if (found > named.size()) {
        text += "\n" + std::string(messages::kMoreRecordsBefore) +
                std::to_string(found - named.size()) + messages::kMoreRecordsAfter;
    }
    return Notice{std::move(text), NoticeIcon::warning};
}

}  // namespace tallyleaf
