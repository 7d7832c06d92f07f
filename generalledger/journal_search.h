// Finding journal rows by any subset of date range, amount range, account, text in 適用 and 取引先:
// what the search window shows as it is typed and `tallyleaf-report search` writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ledger/conversions.h"
#include "ledger/ledger_document.h"
#include "ledger/notice.h"

namespace tallyleaf {

enum class SearchSide { either, debit, credit };

// The conditions as the user typed them; an empty (or blank) text leaves that condition out, so
// a range may be open at either end.
struct JournalSearch {
    std::string fromDate;
    std::string toDate;
    std::string minAmount;
    std::string maxAmount;
    std::string account;  // a name of the chart, compared whole
    SearchSide side = SearchSide::either;
    std::string text;   // found anywhere in 適用, see foldSearchText
    std::string party;  // found anywhere in 取引先, compared as text is
};

// Which condition a refusal is about, so that a window can put the focus there.
enum class SearchField { fromDate, toDate, minAmount, maxAmount };

struct SearchRefusal {
    SearchField field = SearchField::fromDate;
    Notice notice;  // with no icon, as the entry boxes and reports say it
    friend bool operator==(const SearchRefusal&, const SearchRefusal&) = default;
};

// The conditions read once, before any row is.
struct SearchConditions {
    std::optional<CalendarDate> from;
    std::optional<CalendarDate> to;
    std::optional<CurrencyValue> minAmount;
    std::optional<CurrencyValue> maxAmount;
    std::string account;  // empty: any
    SearchSide side = SearchSide::either;
    std::string foldedText;   // empty: any
    std::string foldedParty;  // empty: any
};

// Refuses a text that is not a date or an amount, and a range whose start is past its end, with
// the messages the entry boxes and the reports already give.
std::variant<SearchConditions, SearchRefusal> readSearch(const JournalSearch& search);

struct SearchResult {
    std::vector<std::size_t> positions;  // journal positions, in journal order
    // The sums of the matching rows' debit and credit amounts; nullopt when a sum leaves the
    // range of CurrencyValue or an amount of a matching row does not read.
    std::optional<CurrencyValue> debitTotal = CurrencyValue{};
    std::optional<CurrencyValue> creditTotal = CurrencyValue{};

    std::size_t count() const { return positions.size(); }
};

// One pass over the journal, none when the account is in no row. A row's date is compared as a
// calendar date (a row whose date does not read never meets a date condition); an amount
// condition is met when the debit or the credit amount is within it.
SearchResult searchJournal(const LedgerDocument& document, const SearchConditions& conditions);
std::variant<SearchResult, SearchRefusal> searchJournal(const LedgerDocument& document,
                                                        const JournalSearch& search);

// What a text is compared as: full-width ASCII letters, digits and signs (U+FF01 to U+FF5E) and
// the ideographic space as their half-width forms, and Latin capitals as small letters, so that
// "ＡＢＣ", "ABC" and "abc" find one another. Nothing else changes: kana and kanji are compared
// as they are.
void foldSearchText(std::string_view text, std::string& folded);
std::string foldSearchText(std::string_view text);

}  // namespace tallyleaf
