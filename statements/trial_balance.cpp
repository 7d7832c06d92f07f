/*
 * Builds the trial balance. MovementPass reads each journal row up to the end date once, splitting
 * every listed name's movement into what was carried in and the period's own debits and credits.
 * It also records rows with differing amounts or with a listed account on one side only. compute
 * adds each opening balance to its carried amount, derives four figures, groups rows under the
 * five classes with class and grand totals, and fills the check that imbalanceMessages turns into
 * text.
 */
#include "statements/trial_balance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "accounts/account_classes.h"
#include "ledger/bad_data.h"
#include "ledger/conversions.h"
#include "statements/statement_accounts.h"
#include "statements/statement_messages.h"

namespace tallyleaf {
namespace {

using statement_detail::DataFailure;
using statement_detail::minus;
using statement_detail::plus;

// This fixes the order of the sections. Every class1 that listedOnTrialBalance takes has to appear
// here, since compute searches this array without a bound.
constexpr std::array<std::string_view, 5> kTrialBalanceClasses = {"資産", "負債", "資本", "収益",
                                                                  "費用"};

bool listedOnTrialBalance(std::string_view class1) {
    return normalSideOf(class1) != NormalSide::none;
}

// What the rows up to the end date did to one account name, seen from the debit side.
struct NameMovement {
    CurrencyValue carriedNet;  // debits less credits of the rows before a range
    CurrencyValue debits;      // of the period's rows
    CurrencyValue credits;
};

// An account's four figures, before they are written.
struct Figures {
    CurrencyValue debitTotal;
    CurrencyValue creditTotal;
    CurrencyValue debitBalance;
    CurrencyValue creditBalance;

    void add(const Figures& other, std::string_view label) {
        debitTotal = plus(debitTotal, other.debitTotal, label);
        creditTotal = plus(creditTotal, other.creditTotal, label);
        debitBalance = plus(debitBalance, other.debitBalance, label);
        creditBalance = plus(creditBalance, other.creditBalance, label);
    }
};

// The row's fields are turned into std::string so that the check holds its own copies.
CheckedJournalRow checkedRow(std::size_t position, const JournalRowView& row) {
    return {position,
            std::string(row.date),
            std::string(row.debitAccount),
            std::string(row.debitAmount),
            std::string(row.creditAccount),
            std::string(row.creditAmount)};
}

class MovementPass {
public:
    // This uses the same slot scheme as netMovements: one NameMovement per distinct entry name,
    // reached from the journal's name ids.
    MovementPass(const LedgerDocument& document, const std::vector<StatementAccount>& entries)
        : journal_(document.journal()) {
        slotOfName_.assign(journal_.accountNames().size(), kNoSlot);
        std::unordered_map<std::string_view, std::size_t> slotOf;
        for (const StatementAccount& entry : entries) {
            const std::size_t slot = slotOf.try_emplace(entry.name, slotOf.size()).first->second;
            entrySlot_.push_back(slot);
            if (const auto id = journal_.accountNames().find(entry.name)) slotOfName_[*id] = slot;
        }
        movements_.resize(slotOf.size());
    }

    // One pass over the rows up to the end date: a range's earlier rows count as carried in.
    void run(const PeriodRows& period, TrialBalanceCheck& check) {
        // Rows start at 0, not startRow, because a range's earlier rows feed carriedNet; in date
        // order, position alone decides what is carried.
        for (std::size_t position = 0; position < period.endRow; ++position) {
            const JournalRowView row = journal_[position];
            bool carried = position < period.startRow;
            if (!period.inDateOrder) {
                const auto date = parseDateText(row.date);
                if (!date) throw DataFailure{bad_data::journalDate(position, row)};
                // Out of date order, rows after the end date are skipped, and the carried test
                // uses the date instead of the position.
                if (period.endDate < *date) continue;
                carried = period.isBeforeStart(*date);
            }
            take(position, row, carried, check);
        }
    }

    // Entries that share a name read the same movement.
    const NameMovement& of(std::size_t entry) const { return movements_[entrySlot_[entry]]; }

private:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    std::size_t slotOf(AccountNameId id) const {
        // An id past the table gets no slot instead of reading out of range.
        return id < slotOfName_.size() ? slotOfName_[id] : kNoSlot;
    }

    void take(std::size_t position, const JournalRowView& row, bool carried,
              TrialBalanceCheck& check) {
        const std::size_t debitSlot = slotOf(row.debitAccountId);
        const std::size_t creditSlot = slotOf(row.creditAccountId);
        // Rows naming no listed account are not converted: no figure depends on them.
        if (debitSlot == kNoSlot && creditSlot == kNoSlot) return;
        // When exactly one side is listed, the row is recorded, but the listed side still counts.
        if ((debitSlot == kNoSlot) != (creditSlot == kNoSlot)) {
            check.oneSidedRows.push_back(checkedRow(position, row));
        }
        auto amountOf = [&](std::string_view text) {
            const ParsedAmount parsed = parseAmount(text);
            if (!parsed.ok()) throw DataFailure{bad_data::journalAmount(position, row, text)};
            return parsed.value;
        };
        std::optional<CurrencyValue> debit;
        std::optional<CurrencyValue> credit;
        if (debitSlot != kNoSlot) {
            debit = amountOf(row.debitAmount);
            NameMovement& m = movements_[debitSlot];
            // Carried rows fold into one debit-positive net; period rows keep debits and credits
            // apart for the total columns.
            if (carried) {
                m.carriedNet = plus(m.carriedNet, *debit, row.debitAccount);
            } else {
                m.debits = plus(m.debits, *debit, row.debitAccount);
            }
        }
        if (creditSlot != kNoSlot) {
            credit = amountOf(row.creditAmount);
            NameMovement& m = movements_[creditSlot];
            if (carried) {
                m.carriedNet = minus(m.carriedNet, *credit, row.creditAccount);
            } else {
                m.credits = plus(m.credits, *credit, row.creditAccount);
            }
        }
        // The amounts are compared as converted values, and only when both sides are listed;
        // carried rows are checked as well.
        if (debit && credit && *debit != *credit) {
            check.unequalRows.push_back(checkedRow(position, row));
        }
    }

    const Journal& journal_;
    std::vector<std::size_t> slotOfName_;
    std::vector<std::size_t> entrySlot_;
    std::vector<NameMovement> movements_;
};

std::string figureText(CurrencyValue value, bool keepZero) {
    // Zeros are left blank except on the grand total line, which always shows its four figures.
    return value == CurrencyValue() && !keepZero ? std::string() : formatAmount(value);
}

TrialBalanceRow figuresRow(TrialBalanceLine line, std::string section, std::string account,
                           const Figures& figures) {
    const bool keepZero = line == TrialBalanceLine::grandTotal;
    return {line,
            std::move(section),
            std::move(account),
            figureText(figures.debitTotal, keepZero),
            figureText(figures.creditTotal, keepZero),
            figureText(figures.debitBalance, keepZero),
            figureText(figures.creditBalance, keepZero)};
}

TrialBalance compute(const LedgerDocument& document, const ReportPeriod& period,
                     const PeriodRows& rows) {
    TrialBalance result;
    result.periodCaption = statement_detail::periodCaption(document, period, rows);

    const auto table = statement_detail::workingTable(document, listedOnTrialBalance);
    MovementPass pass(document, table.entries);
    pass.run(rows, result.check);

    std::array<std::vector<TrialBalanceRow>, kTrialBalanceClasses.size()> accountRows;
    std::array<Figures, kTrialBalanceClasses.size()> classTotals{};
    CurrencyValue openingDifference;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const StatementAccount& entry = table.entries[i];
        const ParsedAmount opening = parseAmount(table.sources[i]->openingBalance);
        if (!opening.ok()) throw DataFailure{bad_data::openingBalance(*table.sources[i])};
        // The opening balance stands on the account's own side.
        const CurrencyValue openingDebit = debitSign(entry.class1) > 0
                                               ? opening.value
                                               : minus(CurrencyValue(), opening.value, entry.name);
        // This is a debit-positive sum of every listed opening: assets of 1,000 against
        // liabilities of 600 and capital of 400 give 1,000 - 600 - 400 = 0, and any other result
        // is reported as the difference.
        openingDifference = plus(openingDifference, openingDebit, "期首残高");

        const NameMovement& movement = pass.of(i);
        // The opening plus the carried rows is brought forward as one figure on its side: a
        // liability opening at 500 with nothing carried gives -500, which is added to the credit
        // total as 500.
        const CurrencyValue carried = plus(openingDebit, movement.carriedNet, entry.name);
        Figures figures;
        figures.debitTotal = movement.debits;
        figures.creditTotal = movement.credits;
        if (carried > CurrencyValue()) {
            figures.debitTotal = plus(figures.debitTotal, carried, entry.name);
        } else {
            figures.creditTotal =
                plus(figures.creditTotal, minus(CurrencyValue(), carried, entry.name), entry.name);
        }
        // Accounts with no figures at all are left off and add nothing to their class total.
        if (figures.debitTotal == CurrencyValue() && figures.creditTotal == CurrencyValue()) {
            continue;
        }
        // Continuing the liability example, period debits of 100 and credits of 300 make totals of
        // 100 and 800, so the balance is -700 and the credit balance is 700.
        const CurrencyValue balance = minus(figures.debitTotal, figures.creditTotal, entry.name);
        if (balance > CurrencyValue()) {
            figures.debitBalance = balance;
        } else {
            figures.creditBalance = minus(CurrencyValue(), balance, entry.name);
        }

        std::size_t at = 0;
        while (kTrialBalanceClasses[at] != entry.class1) ++at;
        classTotals[at].add(figures, kTrialBalanceClasses[at]);
        accountRows[at].push_back(figuresRow(TrialBalanceLine::account, "", entry.name, figures));
    }

    Figures grand;
    for (std::size_t at = 0; at < kTrialBalanceClasses.size(); ++at) {
        const std::string name(kTrialBalanceClasses[at]);
        // Each class gets its heading and total line even with no account rows; the total's zeros
        // then show blank.
        result.rows.push_back({TrialBalanceLine::heading, name, "", "", "", "", ""});
        for (TrialBalanceRow& row : accountRows[at]) result.rows.push_back(std::move(row));
        result.rows.push_back(
            figuresRow(TrialBalanceLine::classTotal, "", name + "合計", classTotals[at]));
        grand.add(classTotals[at], "合計");
    }
    result.rows.push_back(figuresRow(TrialBalanceLine::grandTotal, "合計", "", grand));

    // Only disagreeing totals make imbalanceMessages report; the opening difference and the
    // recorded rows serve only to explain them.
    result.check.totalsAgree = grand.debitTotal == grand.creditTotal;
    result.check.openingDifference = formatAmount(openingDifference);
    return result;
}

std::string rowText(const CheckedJournalRow& row) {
    // The two trailing empty fields fill the JournalRow fields that the check does not keep.
    JournalRow texts{
        row.date, row.debitAccount, row.debitAmount, row.creditAccount, row.creditAmount, "", ""};
    return bad_data::rowLabel(row.position, texts) + messages::kDebitAmountLabel + row.debitAmount +
           messages::kCreditAmountLabel + row.creditAmount + messages::kAmountLabelEnd;
}

void nameRows(std::vector<std::string>& lines, const char* heading,
              const std::vector<CheckedJournalRow>& rows) {
    if (rows.empty()) return;
    lines.emplace_back(heading);
    // At most kNamedRowsLimit rows are named, each indented with a full-width space: 13 rows give
    // 10 lines and then ほか 3 件.
    const std::size_t named = std::min(rows.size(), messages::kNamedRowsLimit);
    for (std::size_t i = 0; i < named; ++i) lines.push_back("　" + rowText(rows[i]));
    if (rows.size() > named) {
        lines.push_back("　" + std::string(messages::kMoreRowsBefore) +
                        std::to_string(rows.size() - named) + messages::kMoreRowsAfter);
    }
}

}  // namespace

std::variant<TrialBalance, LedgerFailure> computeTrialBalance(const LedgerDocument& document,
                                                              const ReportPeriod& period) {
    auto resolved = resolvePeriod(document, period);
    if (auto* failure = std::get_if<LedgerFailure>(&resolved)) return std::move(*failure);
    return statement_detail::reportingBadData<TrialBalance>(
        [&] { return compute(document, period, std::get<PeriodRows>(resolved)); });
}

std::vector<std::string> imbalanceMessages(const TrialBalanceCheck& check) {
    std::vector<std::string> lines;
    // Nothing is reported while the grand totals agree, even if unequal or one-sided rows were
    // recorded.
    if (check.totalsAgree) return lines;
    lines.emplace_back(messages::kTotalsDisagree);
    // This relies on formatAmount writing zero as "0", which openingBalanceText also assumes.
    if (check.openingDifference != "0") {
        lines.push_back(messages::kOpeningBalancesDisagree + check.openingDifference);
    }
    nameRows(lines, messages::kUnequalRows, check.unequalRows);
    nameRows(lines, messages::kOneSidedRows, check.oneSidedRows);
    return lines;
}

}  // namespace tallyleaf
