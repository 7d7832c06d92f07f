/*
 * Turns typed search boxes into checked conditions and runs them over a journal in one pass.
 * readSearch parses the dates and amounts, refusing the first box that does not read or a reversed
 * range, and folds the text and party strings. searchJournal then narrows to one run of rows by
 * binary search when the journal's dates ascend, and tests each row against the account, date,
 * amount, text and party conditions in turn, summing the amounts of the rows that pass. The
 * JournalSearch overload chains the two.
 */
#include "generalledger/journal_search.h"

#include <algorithm>

#include "generalledger/general_ledger_messages.h"
#include "ledger/ledger_messages.h"

namespace tallyleaf {
namespace {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// An empty box is no condition; anything else must read.
std::optional<SearchRefusal> readDate(const std::string& text, SearchField field,
                                      std::optional<CalendarDate>& date) {
    if (isBlank(text)) return std::nullopt;
    date = parseDateText(text);
    if (!date) return SearchRefusal{field, {messages::kNotADate, NoticeIcon::none}};
    return std::nullopt;
}

std::optional<SearchRefusal> readAmount(const std::string& text, SearchField field,
                                        std::optional<CurrencyValue>& amount) {
    if (isBlank(text)) return std::nullopt;
    const ParsedAmount parsed = parseAmount(text);
    switch (parsed.status) {
        case AmountParseStatus::ok:
            amount = parsed.value;
            return std::nullopt;
        case AmountParseStatus::notNumeric:
            return SearchRefusal{field, {messages::kAmountNotNumeric, NoticeIcon::none}};
        // outOfRange, and any status not listed, falls through to the too-large message below.
        case AmountParseStatus::outOfRange:
            break;
    }
    return SearchRefusal{field, {messages::kAmountTooLarge, NoticeIcon::none}};
}

// Search on a journal whose dates ascend, so that every date reads.
CalendarDate rowDate(const JournalRowView& row) {
    return parseDateText(row.date).value_or(CalendarDate{});
}

void add(std::optional<CurrencyValue>& total, std::string_view amountText) {
    // Once a total has become nullopt it stays so for the rest of the search, and no later row can
    // restore it.
    if (!total) return;
    const ParsedAmount amount = parseAmount(amountText);
    // An amount that does not read makes the total nullopt; otherwise plus gives the new sum,
    // which is nullopt when it leaves CurrencyValue's range.
    total = amount.ok() ? total->plus(amount.value) : std::nullopt;
}

}  // namespace

void foldSearchText(std::string_view text, std::string& folded) {
    folded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 'A' && byte <= 'Z') {
            folded.push_back(static_cast<char>(byte - 'A' + 'a'));
            continue;
        }
        // Only these two lead bytes can start the sequences folded below, and both following bytes
        // must exist; a lead byte too near the end is copied as it is.
        if ((byte == 0xEF || byte == 0xE3) && i + 2 < text.size()) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            const auto third = static_cast<unsigned char>(text[i + 2]);
            // U+3000 IDEOGRAPHIC SPACE
            if (byte == 0xE3 && second == 0x80 && third == 0x80) {
                folded.push_back(' ');
                i += 2;
                continue;
            }
            // U+FF01..U+FF3F is EF BC 81..BF, U+FF40..U+FF5E is EF BD 80..9E.
            unsigned ascii = 0;
            if (byte == 0xEF && second == 0xBC && third >= 0x81 && third <= 0xBF) {
                // Example: full-width 'Ａ' is EF BC A1, so 0xA1 - 0x81 + 0x21 = 0x41 'A', which the
                // next step turns into 'a'.
                ascii = third - 0x81 + 0x21;
            } else if (byte == 0xEF && second == 0xBD && third >= 0x80 && third <= 0x9E) {
                // Example: U+FF5E is EF BD 9E, giving 0x9E - 0x80 + 0x60 = 0x7E, the half-width
                // tilde.
                ascii = third - 0x80 + 0x60;
            }
            if (ascii != 0) {
                if (ascii >= 'A' && ascii <= 'Z') ascii += 'a' - 'A';
                folded.push_back(static_cast<char>(ascii));
                // Skipping two more bytes consumes the whole three-byte character; a sequence that
                // matches neither range is instead copied one byte per iteration.
                i += 2;
                continue;
            }
        }
        folded.push_back(static_cast<char>(byte));
    }
}

std::string foldSearchText(std::string_view text) {
    std::string folded;
    foldSearchText(text, folded);
    return folded;
}

std::variant<SearchConditions, SearchRefusal> readSearch(const JournalSearch& search) {
    SearchConditions conditions;
    // The checks run in this order and the first failure wins: from, to, the date range, min, max,
    // then the amount range.
    if (auto refusal = readDate(search.fromDate, SearchField::fromDate, conditions.from)) {
        return *refusal;
    }
    if (auto refusal = readDate(search.toDate, SearchField::toDate, conditions.to)) {
        return *refusal;
    }
    // A range is checked only when both ends are given, and a reversed one is reported on the from
    // box; equal dates pass.
    if (conditions.from && conditions.to && *conditions.to < *conditions.from) {
        return SearchRefusal{SearchField::fromDate, {messages::kBadRange, NoticeIcon::none}};
    }
    if (auto refusal = readAmount(search.minAmount, SearchField::minAmount, conditions.minAmount)) {
        return *refusal;
    }
    if (auto refusal = readAmount(search.maxAmount, SearchField::maxAmount, conditions.maxAmount)) {
        return *refusal;
    }
    if (conditions.minAmount && conditions.maxAmount &&
        *conditions.maxAmount < *conditions.minAmount) {
        return SearchRefusal{SearchField::minAmount, {messages::kBadAmountRange, NoticeIcon::none}};
    }
    conditions.account = search.account;
    // With no account the side cannot apply, so either is stored whatever the box said.
    conditions.side = conditions.account.empty() ? SearchSide::either : search.side;
    // The query is folded here, once, so that each row's folded text can be matched with a plain
    // substring find.
    foldSearchText(search.text, conditions.foldedText);
    foldSearchText(search.party, conditions.foldedParty);
    return conditions;
}

SearchResult searchJournal(const LedgerDocument& document, const SearchConditions& conditions) {
    const Journal& journal = document.journal();
    SearchResult result;

    AccountNameId account = kNoAccountNameId;
    if (!conditions.account.empty()) {
        const auto id = journal.accountNames().find(conditions.account);
        // An account name that is in no row can match nothing, so the result is returned with no
        // positions and both totals at zero, and no row is read.
        if (!id) return result;
        account = *id;
    }
    const bool byDate = conditions.from || conditions.to;
    const bool byAmount = conditions.minAmount || conditions.maxAmount;
    const bool byText = !conditions.foldedText.empty();
    const bool byParty = !conditions.foldedParty.empty();

    // In date order the period's rows are one run; otherwise each row's date decides.
    std::size_t start = 0;
    std::size_t end = journal.size();
    // The binary-search run needs both a date condition and ascending dates; otherwise every row
    // is visited and tested by its own date.
    const bool datesInRun = byDate && journal.datesAscend();
    if (datesInRun) {
        if (conditions.from) {
            // start is the first row dated on or after from. Example: dates 1, 2, 2, 3 with from 2
            // give start 1.
            start = static_cast<std::size_t>(std::partition_point(journal.begin(), journal.end(),
                                                                  [&](const JournalRowView& row) {
                                                                      return rowDate(row) <
                                                                             *conditions.from;
                                                                  }) -
                                             journal.begin());
        }
        if (conditions.to) {
            // end is the first row dated after to; with to 2 in the example above it is 3, so rows
            // 1 and 2 are searched.
            end = static_cast<std::size_t>(
                std::partition_point(
                    journal.begin(), journal.end(),
                    [&](const JournalRowView& row) { return !(*conditions.to < rowDate(row)); }) -
                journal.begin());
        }
        // Keeps the loop range from inverting when conditions built by a caller have to before
        // from; the loop then visits nothing.
        end = std::max(start, end);
    }

    auto amountWithin = [&](std::string_view text) {
        const ParsedAmount amount = parseAmount(text);
        // Both ends are inclusive, and an amount text that does not read never meets the
        // condition.
        return amount.ok() && (!conditions.minAmount || !(amount.value < *conditions.minAmount)) &&
               (!conditions.maxAmount || !(*conditions.maxAmount < amount.value));
    };

    std::string folded;  // reused, so that the rows' texts are folded without allocating
    for (std::size_t position = start; position < end; ++position) {
        const JournalRowView row = journal[position];
        if (account != kNoAccountNameId) {
            const bool debit = row.debitAccountId == account;
            const bool credit = row.creditAccountId == account;
            // A row that has the account on both sides meets every side setting.
            const bool met = conditions.side == SearchSide::debit    ? debit
                             : conditions.side == SearchSide::credit ? credit
                                                                     : debit || credit;
            if (!met) continue;
        }
        // Needed only when no run was found; a row whose date does not read is skipped.
        if (byDate && !datesInRun) {
            const auto date = parseDateText(row.date);
            if (!date || (conditions.from && *date < *conditions.from) ||
                (conditions.to && *conditions.to < *date)) {
                continue;
            }
        }
        if (byAmount && !amountWithin(row.debitAmount) && !amountWithin(row.creditAmount)) {
            continue;
        }
        if (byText) {
            foldSearchText(row.description, folded);
            if (folded.find(conditions.foldedText) == std::string::npos) continue;
        }
        if (byParty) {
            foldSearchText(row.attributes.party, folded);
            if (folded.find(conditions.foldedParty) == std::string::npos) continue;
        }
        result.positions.push_back(position);
        add(result.debitTotal, row.debitAmount);
        add(result.creditTotal, row.creditAmount);
    }
    return result;
}

std::variant<SearchResult, SearchRefusal> searchJournal(const LedgerDocument& document,
                                                        const JournalSearch& search) {
    auto conditions = readSearch(search);
    // A refusal is passed through as it is, so no row is searched when any box fails to read.
    if (auto* refusal = std::get_if<SearchRefusal>(&conditions)) return *refusal;
    return searchJournal(document, std::get<SearchConditions>(conditions));
}

}  // namespace tallyleaf
