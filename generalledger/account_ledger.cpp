/*
 * Builds the display lines of one account's general ledger. Each buildAccountLedger collects the
 * ascending journal positions that name the account, either by scanning the journal or from a
 * JournalIndex. buildFromRows then resolves the period and parses the opening balance, and a
 * LedgerWalk runs once over those rows. The walk writes the opening line, then the rows in date
 * order, writing month-end and month-start carry lines whenever the month changes, then a range's
 * carry-in line and the closing lines. Its steps share the running balance, the per-month totals
 * and the current month, and the first failure is kept in failure_ and returned by run.
 */
#include "generalledger/account_ledger.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <optional>
#include <span>

#include "accounts/account_classes.h"
#include "ledger/bad_data.h"

namespace tallyleaf {
namespace {

// Which column of a journal row names the account being walked.
enum class Side { debit, credit };

// Keyed by year as well as month, so that a journal longer than twelve months keeps April 2004
// and April 2005 apart. month 0 means no month yet.
struct YearMonth {
    int year = 0;
    int month = 0;

    bool isSet() const { return month != 0; }
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// A row of the account and its date.
struct Visit {
    // An index into the journal, not into the account's row list.
    std::size_t position;
    CalendarDate date;
};

// A month's debit and credit sums, including the opening balance in the first month and the
// difference carried in from the month before, so the larger minus the smaller is the balance at
// any point.
struct MonthTotals {
    YearMonth month;
    CurrencyValue debit;
    CurrencyValue credit;
};

// Single use: construct, call run once, then takeLines. An account missing from the chart gets
// NormalSide::none and neither class flag, so its running balance stays at the opening value and
// its opening balance opens no month.
class LedgerWalk {
public:
    LedgerWalk(const Journal& journal, std::string_view accountName, const AccountRow* account,
               CurrencyValue openingBalance)
        : journal_(journal),
          accountName_(accountName),
          side_(account ? normalSideOf(account->class1) : NormalSide::none),
          carriesBalance_(account && isBalanceSheetClass(account->class1)),
          closesToProfit_(account && isIncomeStatementClass(account->class1)),
          openingBalance_(openingBalance),
          runningBalance_(openingBalance) {}

    std::optional<LedgerFailure> run(std::span<const std::size_t> accountRows,
                                     const PeriodKind periodKind, const PeriodRows& period,
                                     bool carryForward, UnnamedAccount unnamed) {
        // A range has no opening line; its carry-in line stands in for everything before the
        // start.
        if (periodKind != PeriodKind::range) addOpeningLine();
        // Out of date order, the account's rows are taken in the order of their dates.
        std::vector<Visit> sorted;
        // In date order, accountRows, whose positions ascend, are walked as they stand. Otherwise
        // each row's date is parsed and the rows are sorted. stable_sort keeps rows of the same
        // date in journal order. One unreadable date fails the run, even on a row after the
        // period's end.
        if (!period.inDateOrder) {
            sorted.reserve(accountRows.size());
            for (const std::size_t position : accountRows) {
                const auto date = dateOf(position);
                if (!date) return failure_;
                sorted.push_back({position, *date});
            }
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const Visit& a, const Visit& b) { return a.date < b.date; });
        }

        // The opening balance opens the month of the account's first row, even one after the
        // period.
        if (!accountRows.empty()) {
            if (!openFirstMonth(sorted.empty() ? accountRows.front() : sorted.front().position)) {
                return failure_;
            }
        } else if (unnamed == UnnamedAccount::firstJournalMonth &&
                   openingBalance_ != CurrencyValue() && !journal_.empty()) {
            // period.firstRow is a journal position, so here the opening balance opens the month
            // of the period's first row.
            if (!openFirstMonth(period.firstRow)) return failure_;
        }

        // A range takes the rows before it into its carry-in line, without lines of their own.
        bool carriedIn = periodKind != PeriodKind::range;
        // The first row not before the start emits the carry-in line, built from the totals of the
        // rows taken so far, and every later row is written with a line of its own. Rows before
        // the start only feed the totals and the running balance.
        const auto take = [&](const Visit& visit) {
            if (!carriedIn && !period.isBeforeStart(visit.date)) {
                if (!addCarryInLine()) return false;
                carriedIn = true;
            }
            return takeRow(visit, /*withLines=*/carriedIn);
        };
        if (period.inDateOrder) {
            // Takes the rows at positions below period.endRow; lower_bound relies on accountRows
            // ascending.
            const auto end =
                std::lower_bound(accountRows.begin(), accountRows.end(), period.endRow);
            for (auto at = accountRows.begin(); at != end; ++at) {
                const auto date = dateOf(*at);
                if (!date || !take({*at, *date})) return failure_;
            }
        } else {
            for (const Visit& visit : sorted) {
                // The visits are sorted by date, so the first one past the end date ends the walk.
                if (period.endDate < visit.date) break;
                if (!take(visit)) return failure_;
            }
        }
        // When no row reached the range's start, the carry-in line still shows the totals of the
        // rows before it.
        if (!carriedIn && !addCarryInLine()) return failure_;
        if (carryForward && !addClosingLines()) return failure_;
        return std::nullopt;
    }

    // Moves the lines out, so a second call returns nothing.
    std::vector<LedgerLine> takeLines() { return std::move(lines_); }

private:
    // Returns false so that a caller can report and return in one statement.
    bool fail(std::string message) {
        failure_ = LedgerFailure::badDataFailure(std::move(message));
        return false;
    }
    bool overflow() { return fail(bad_data::amountOverflow(accountName_)); }

    // The one place amounts are summed, so that every sum is checked.
    bool add(CurrencyValue& target, CurrencyValue amount) {
        const auto sum = target.plus(amount);
        if (!sum) return overflow();
        target = *sum;
        return true;
    }
    // The callers pass max and min, so the result is never negative.
    bool difference(CurrencyValue larger, CurrencyValue smaller, CurrencyValue& result) {
        const auto diff = larger.minus(smaller);
        if (!diff) return overflow();
        result = *diff;
        return true;
    }

    // A month not yet seen gets zero totals. The reference is invalidated when a later call adds a
    // month, so closeMonth copies the closed month's totals before it asks for the next month.
    MonthTotals& totalsOf(YearMonth month) {
        // Months arrive in date order, so the month asked for is nearly always the last one.
        const auto found = std::find_if(totals_.rbegin(), totals_.rend(),
                                        [&](const MonthTotals& t) { return t.month == month; });
        if (found != totals_.rend()) return *found;
        return totals_.emplace_back(MonthTotals{month, {}, {}});
    }

    // Of a debit and a credit field, the one on the account's own side.
    template <typename Field>
    Field& onNormalSide(Field& debit, Field& credit) const {
        return side_ == NormalSide::debit ? debit : credit;
    }

    // A zero opening balance writes no line. The balance column always shows the amount, but the
    // debit or credit column shows it only for 資産, 負債 and 資本.
    void addOpeningLine() {
        if (openingBalance_ == CurrencyValue()) return;
        const std::string amount = formatAmount(openingBalance_);
        LedgerLine line{"", "", "前期繰越", "", "", amount};
        if (carriesBalance_) onNormalSide(line.debit, line.credit) = amount;
        lines_.push_back(std::move(line));
    }

    // The row's date; nullopt, with the failure set, when it does not read.
    std::optional<CalendarDate> dateOf(std::size_t position) {
        const JournalRowView row = journal_[position];
        auto date = parseDateText(row.date);
        if (!date) fail(bad_data::journalDate(position, row));
        return date;
    }

    // Putting the opening balance into the month's normal-side total makes the month's close and
    // the carry-in line include it.
    bool openFirstMonth(std::size_t position) {
        const JournalRowView row = journal_[position];
        const auto date = parseDateText(row.date);
        if (!date) return fail(bad_data::journalDate(position, row));
        currentMonth_ = {date->year, date->month};
        MonthTotals& totals = totalsOf(currentMonth_);
        if (carriesBalance_) onNormalSide(totals.debit, totals.credit) = openingBalance_;
        return true;
    }

    // A row naming the account on both sides is taken twice, debit first.
    bool takeRow(const Visit& visit, bool withLines) {
        const JournalRowView row = journal_[visit.position];
        if (row.debitAccount == accountName_ &&
            !takeSide(visit.position, row, visit.date, Side::debit, withLines)) {
            return false;
        }
        if (row.creditAccount == accountName_ &&
            !takeSide(visit.position, row, visit.date, Side::credit, withLines)) {
            return false;
        }
        return true;
    }

    // In order: parse the amount, close the previous month if the month changed, move the running
    // balance, add to the month totals, then write the line.
    bool takeSide(std::size_t position, const JournalRowView& row, const CalendarDate& date,
                  Side side, bool withLines) {
        const std::string_view amountText =
            side == Side::debit ? row.debitAmount : row.creditAmount;
        const auto parsed = parseAmount(amountText);
        if (!parsed.ok()) return fail(bad_data::journalAmount(position, row, amountText));
        const CurrencyValue amount = parsed.value;

        const YearMonth month{date.year, date.month};
        // currentMonth_ was already set by openFirstMonth, so this only sees a real change of
        // month.
        if (month != currentMonth_ && !closeMonth(month, withLines)) return false;
        currentMonth_ = month;

        if (side_ != NormalSide::none) {
            // A row adds when its side is the account's normal side. For example, a debit-normal
            // account at 1,000 that takes a credit of 300 goes to 700.
            const bool adds = (side == Side::debit) == (side_ == NormalSide::debit);
            const auto balance =
                adds ? runningBalance_.plus(amount) : runningBalance_.minus(amount);
            if (!balance) return overflow();
            runningBalance_ = *balance;
        }
        MonthTotals& totals = totalsOf(currentMonth_);
        if (!add(side == Side::debit ? totals.debit : totals.credit, amount)) return false;

        if (withLines) {
            // The counter account is the one on the row's other side.
            const std::string_view counter =
                side == Side::debit ? row.creditAccount : row.debitAccount;
            LedgerLine line{formatDate(date, DatePattern::slashed),
                            std::string(counter),
                            std::string(row.description),
                            "",
                            "",
                            formatAmount(runningBalance_)};
            (side == Side::debit ? line.debit : line.credit) = amountText;
            lines_.push_back(std::move(line));
        }
        return true;
    }

    // Carries the difference of the current month into `next`; with lines, also closes the
    // current month on the page.
    bool closeMonth(YearMonth next, bool withLines) {
        // A copy, because totalsOf(next) below can add a month and move the vector.
        const MonthTotals closed = totalsOf(currentMonth_);
        const CurrencyValue d = closed.debit;
        const CurrencyValue c = closed.credit;
        CurrencyValue carried;
        // For example, with a debit total of 500 and a credit total of 200, the amount carried is
        // 300. The month-end line puts 300 in the credit column, the totals line shows 500 on both
        // sides, the next month's start line puts 300 in the debit column, and that month's debit
        // total begins at 300.
        if (d != c && !difference(std::max(d, c), std::min(d, c), carried)) return false;

        if (withLines) {
            const YearMonth m = currentMonth_;
            if (d == c) {
                addTotalsLine(d);
            } else {
                using namespace std::chrono;
                // Finds the last day of the month: February 2024 gives the 29th.
                const year_month_day_last monthEnd{year{m.year} / month{unsigned(m.month)} / last};
                const CalendarDate endDate{m.year, m.month, int(unsigned(monthEnd.day()))};
                // December rolls over into January 1 of the next year.
                const CalendarDate nextStart = m.month == 12 ? CalendarDate{m.year + 1, 1, 1}
                                                             : CalendarDate{m.year, m.month + 1, 1};
                const std::string amount = formatAmount(carried);
                LedgerLine end{
                    formatDate(endDate, DatePattern::slashed), "", "次月繰越", "", "", ""};
                LedgerLine start{
                    formatDate(nextStart, DatePattern::slashed), "", "前月繰越", "", "", amount};
                // The month-end line balances the larger side; the month-start line reopens it.
                (d > c ? end.credit : end.debit) = amount;
                (d > c ? start.debit : start.credit) = amount;
                lines_.push_back(std::move(end));
                addTotalsLine(std::max(d, c));
                lines_.push_back(std::move(start));
            }
        }
        // Equal totals carry nothing, and the next month's totals begin at zero when its first row
        // creates them.
        if (d == c) return true;
        MonthTotals& into = totalsOf(next);
        return add(d > c ? into.debit : into.credit, carried);
    }

    // Writes nothing when no month is open or both totals are zero. Otherwise it writes the
    // current month's debit and credit, which already hold every earlier month's carried
    // difference, and their difference as the balance.
    bool addCarryInLine() {
        if (!currentMonth_.isSet()) return true;
        const MonthTotals totals = totalsOf(currentMonth_);
        if (totals.debit == CurrencyValue() && totals.credit == CurrencyValue()) return true;
        CurrencyValue balance;
        if (!difference(std::max(totals.debit, totals.credit),
                        std::min(totals.debit, totals.credit), balance)) {
            return false;
        }
        lines_.push_back({"", "", "繰越", formatAmount(totals.debit), formatAmount(totals.credit),
                          formatAmount(balance)});
        return true;
    }

    // Accounts that close to profit get a description built from the account name; all others
    // close as 次期繰越.
    bool addClosingLines() {
        LedgerLine closing;
        if (closesToProfit_) {
            closing.counterAccount = "\"";
            closing.description = "当期純" + std::string(accountName_) + "額";
        } else {
            closing.description = "次期繰越";
        }

        // With a month open, any difference goes on the smaller side to balance the month, and a
        // totals line of the larger side follows even when the two sides are equal.
        if (currentMonth_.isSet()) {
            const MonthTotals totals = totalsOf(currentMonth_);
            const CurrencyValue d = totals.debit;
            const CurrencyValue c = totals.credit;
            if (d != c) {
                CurrencyValue diff;
                if (!difference(std::max(d, c), std::min(d, c), diff)) return false;
                (d > c ? closing.credit : closing.debit) = formatAmount(diff);
                lines_.push_back(std::move(closing));
            }
            addTotalsLine(std::max(d, c));
            return true;
        }
        // With no month open, there are no rows and no opened opening balance, so only a positive
        // running balance is closed. Zero or a negative balance writes no lines.
        if (runningBalance_ > CurrencyValue()) {
            const std::string amount = formatAmount(runningBalance_);
            // The closing line stands on the side opposite the balance it closes.
            (side_ == NormalSide::credit ? closing.debit : closing.credit) = amount;
            lines_.push_back(std::move(closing));
            addTotalsLine(runningBalance_);
        }
        return true;
    }

    // Totals lines leave date, counter account and description empty, which LedgerLine::isTotals
    // relies on, and show the same amount in both columns.
    void addTotalsLine(CurrencyValue total) {
        const std::string amount = formatAmount(total);
        lines_.push_back({"", "", "", amount, amount, ""});
    }

    const Journal& journal_;
    std::string_view accountName_;
    NormalSide side_;
    bool carriesBalance_;  // 資産, 負債, 資本: the opening balance opens the first month
    bool closesToProfit_;  // 収益, 費用: closed as the period's net amount, not carried
    CurrencyValue openingBalance_;
    CurrencyValue runningBalance_;
    YearMonth currentMonth_;
    std::vector<MonthTotals> totals_;
    std::vector<LedgerLine> lines_;
    std::optional<LedgerFailure> failure_;
};

// The shared path of both buildAccountLedger overloads, differing only in where the rows and date
// survey come from.
std::variant<std::vector<LedgerLine>, LedgerFailure> buildFromRows(
    const LedgerDocument& document, const JournalDates& dates,
    std::span<const std::size_t> accountRows, std::string_view accountName,
    const ReportPeriod& period, bool carryForward, UnnamedAccount unnamed) {
    // On success, std::get<PeriodRows> below cannot throw, because the failure alternative returns
    // here.
    auto resolved = resolvePeriod(document, dates, period);
    if (auto* failure = std::get_if<LedgerFailure>(&resolved)) return std::move(*failure);

    // An account not in the chart still gets a ledger of its rows, with a zero opening balance.
    const AccountRow* account = document.findAccountByName(accountName);
    CurrencyValue openingBalance;
    if (account != nullptr) {
        const auto parsed = parseAmount(account->openingBalance);
        if (!parsed.ok()) return LedgerFailure::badDataFailure(bad_data::openingBalance(*account));
        openingBalance = parsed.value;
    }

    LedgerWalk walk(document.journal(), accountName, account, openingBalance);
    if (auto failure = walk.run(accountRows, period.periodKind, std::get<PeriodRows>(resolved),
                                carryForward, unnamed)) {
        return std::move(*failure);
    }
    return walk.takeLines();
}

}  // namespace

std::variant<std::vector<LedgerLine>, LedgerFailure> buildAccountLedger(
    const LedgerDocument& document, std::string_view accountName, const ReportPeriod& period,
    bool carryForward) {
    // One pass over the whole journal; a row naming the account on both sides is listed once, and
    // positions come out ascending as run requires.
    std::vector<std::size_t> accountRows;
    const Journal& journal = document.journal();
    for (std::size_t position = 0; position < journal.size(); ++position) {
        const JournalRowView row = journal[position];
        if (row.debitAccount == accountName || row.creditAccount == accountName) {
            accountRows.push_back(position);
        }
    }
    // Each call surveys the dates of the whole journal; callers building many ledgers use the
    // index overload instead.
    return buildFromRows(document, surveyJournalDates(journal), accountRows, accountName, period,
                         carryForward, UnnamedAccount::noMonth);
}

std::variant<std::vector<LedgerLine>, LedgerFailure> buildAccountLedger(
    const LedgerDocument& document, const JournalIndex& index, std::string_view accountName,
    const ReportPeriod& period, bool carryForward, UnnamedAccount unnamed) {
    // Only the size is compared, so an index built on a different journal of the same length
    // passes.
    assert(index.journalSize() == document.journal().size());
    return buildFromRows(document, index.dates(), index.rowsOf(accountName), accountName, period,
                         carryForward, unnamed);
}

}  // namespace tallyleaf
