/*
 * Helpers shared by the statements: checked sums that throw DataFailure with a label, the period
 * caption, and the working table drawn from the chart. netMovements folds a run of journal rows
 * into one debit-positive figure per account name.
 */
#include "statements/statement_accounts.h"

#include <optional>
#include <unordered_map>

#include "ledger/bad_data.h"
#include "ledger/conversions.h"

namespace tallyleaf::statement_detail {
namespace {

CurrencyValue orFail(std::optional<CurrencyValue> value, std::string_view label) {
    // An empty result means the sum left CurrencyValue's range.
    if (!value) throw DataFailure{bad_data::amountOverflow(label)};
    return *value;
}

}  // namespace

CurrencyValue plus(CurrencyValue a, CurrencyValue b, std::string_view label) {
    return orFail(a.plus(b), label);
}

CurrencyValue minus(CurrencyValue a, CurrencyValue b, std::string_view label) {
    return orFail(a.minus(b), label);
}

std::string periodCaption(const LedgerDocument& document, const ReportPeriod& period,
                          const PeriodRows& rows) {
    const std::string_view startText = period.periodKind == PeriodKind::range
                                           ? std::string_view(period.fromText)
                                           : document.journal()[rows.firstRow].date;
    return "自" + std::string(startText) + "至" + formatDate(rows.endDate, DatePattern::slashed) +
           "（単位：円）";
}

WorkingTable workingTable(const LedgerDocument& document, bool (*takes)(std::string_view class1)) {
    WorkingTable table;
    for (const AccountRow& account : document.accounts()) {
        if (!takes(account.class1)) continue;
        table.entries.push_back({account.name, account.class1, account.class2, account.class3, {}});
        // These point at the chart's own rows; callers compare them by address to pick out one
        // account among others of its name.
        table.sources.push_back(&account);
    }
    return table;
}

std::vector<CurrencyValue> netMovements(const LedgerDocument& document,
                                        const std::vector<StatementAccount>& entries,
                                        const PeriodRows& period) {
    // One slot per distinct name, found through the journal's name ids; rows naming no entry are
    // skipped without converting their amounts, since no figure depends on them.
    const Journal& journal = document.journal();
    const AccountNameTable& names = journal.accountNames();
    constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    // Maps a journal name id to its slot; names with no entry stay kNoSlot.
    std::vector<std::size_t> slotOfName(names.size(), kNoSlot);
    std::unordered_map<std::string_view, std::size_t> slotOf;
    slotOf.reserve(entries.size());
    std::vector<std::size_t> entrySlot;
    entrySlot.reserve(entries.size());
    for (const StatementAccount& entry : entries) {
        // Repeated names reuse the first slot: entries 現金, 売上, 現金 get slots 0, 1, 0, so only two
        // slots are summed and both 現金 entries read slot 0.
        const std::size_t slot = slotOf.try_emplace(entry.name, slotOf.size()).first->second;
        entrySlot.push_back(slot);
        // A name the journal never uses gets a slot but no id, so its movement stays 0.
        if (const auto id = names.find(entry.name)) slotOfName[*id] = slot;
    }
    std::vector<CurrencyValue> net(slotOf.size());

    auto amountOf = [](std::size_t position, const JournalRowView& row, std::string_view text) {
        const ParsedAmount parsed = parseAmount(text);
        if (!parsed.ok()) throw DataFailure{bad_data::journalAmount(position, row, text)};
        return parsed.value;
    };
    // Only rows from startRow to endRow are read; out of date order, each date is parsed and
    // period.takes drops rows that the run holds but the period does not.
    for (std::size_t position = period.startRow; position < period.endRow; ++position) {
        const JournalRowView row = journal[position];
        // In date order every date reads (see JournalDates) and the run holds just the period.
        if (!period.inDateOrder) {
            const auto date = parseDateText(row.date);
            if (!date) throw DataFailure{bad_data::journalDate(position, row)};
            if (!period.takes(*date)) continue;
        }
        // Debits add and credits subtract. Each side's amount text is converted only when that
        // side names a slot, so a bad amount on an unlisted side is never reported.
        if (const std::size_t debit = slotOfName[row.debitAccountId]; debit != kNoSlot) {
            CurrencyValue& slot = net[debit];
            slot = plus(slot, amountOf(position, row, row.debitAmount), row.debitAccount);
        }
        if (const std::size_t credit = slotOfName[row.creditAccountId]; credit != kNoSlot) {
            CurrencyValue& slot = net[credit];
            slot = minus(slot, amountOf(position, row, row.creditAmount), row.creditAccount);
        }
    }

    std::vector<CurrencyValue> movements;
    movements.reserve(entries.size());
    for (const std::size_t slot : entrySlot) movements.push_back(net[slot]);
    return movements;
}

}  // namespace tallyleaf::statement_detail
