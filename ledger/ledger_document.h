// The one open ledger: company information, chart of accounts, journal and the path it was last
// opened from or saved to. Everything in it is text; conversions happen where something is
// computed (see conversions.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/journal.h"

namespace tallyleaf {

struct CompanyInfo {
    std::string companyName;
    std::string closingPeriod;
    std::string fiscalYear;
    TaxSettings tax;  // kept with the company: the company window and the file's header hold both

    friend bool operator==(const CompanyInfo&, const CompanyInfo&) = default;
};

struct AccountRow {
    std::string code;
    std::string name;
    std::string class1;
    std::string class2;
    std::string class3;
    std::string openingBalance;
    AccountAttributes attributes;

    friend bool operator==(const AccountRow&, const AccountRow&) = default;
};

// The most accounts a ledger file can hold (records 11 to 1000).
inline constexpr std::size_t kMaxAccounts = 990;

class LedgerDocument {
public:
    CompanyInfo company;

    // Chart order: ascending by code, compared as text (1000 before 200 before 30).
    const std::vector<AccountRow>& accounts() const { return accounts_; }
    // Journal order: ascending by codeDateKey, compared as text; rows with equal keys keep the
    // order in which they joined.
    const Journal& journal() const { return journal_; }

    const std::string& currentPath() const { return currentPath_; }
    void setCurrentPath(std::string path) { currentPath_ = std::move(path); }

    // The first account in chart order whose name equals the text exactly, or nullptr.
    const AccountRow* findAccountByName(std::string_view name) const;

    // Puts the row after every row whose key is less than or equal to its own; returns its
    // position (0-based).
    std::size_t addJournalRow(const JournalRowView& row);
    // Puts the row at exactly this position (at most the row count), whatever its key.
    void insertJournalRowAt(std::size_t position, const JournalRowView& row);
    void removeJournalRow(std::size_t position);
    // Sets the journal whole; rows take their places by key as if added one after another.
    void replaceJournal(const std::vector<JournalRow>& rows);
    void replaceJournal(Journal journal) { journal_ = std::move(journal); }

    // Sets the chart whole, in chart order (rows with equal codes keep their given order).
    void replaceChart(std::vector<AccountRow> accounts);

    // The account names in chart order: what the pick lists show.
    std::vector<std::string> accountNames() const;

    // Empties the company fields, the chart, the journal and currentPath.
    void clear();

    friend bool operator==(const LedgerDocument&, const LedgerDocument&) = default;

private:
    std::vector<AccountRow> accounts_;
    Journal journal_;
    std::string currentPath_;
};

// The date as yyyymmdd followed by the first three characters (not bytes) of the debit account's
// code; the date alone when the account is not known. nullopt when the date text is not a date.
std::optional<std::string> makeCodeDateKey(std::string_view dateText,
                                           const AccountRow* debitAccount);

}  // namespace tallyleaf
