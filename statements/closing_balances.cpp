/*
 * Carries a ledger's closing balances into a new chart. carryClosingBalances checks the retained
 * account and resolves the whole journal as one period. closedChart then derives the year's profit
 * and each balance sheet account's closing balance from a single pass of net movements. Failures
 * inside are thrown as DataFailure and returned as a Notice, so callers get either the new chart
 * or one refusal.
 */
#include "statements/closing_balances.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "accounts/account_classes.h"
#include "generalledger/report_period.h"
#include "ledger/bad_data.h"
#include "ledger/conversions.h"
#include "statements/income_statement.h"
#include "statements/statement_accounts.h"
#include "statements/statement_messages.h"

namespace tallyleaf {
namespace {

using statement_detail::DataFailure;

constexpr std::string_view kCapital = "資本";

Notice refusal(std::string text) { return {std::move(text), NoticeIcon::error}; }

std::string accountLabel(std::string_view name) { return "勘定科目「" + std::string(name) + "」"; }

// Accepting every class keeps the working table at one entry per chart row in chart order, so
// closedChart can index the table, the movements and its chart copy with the same i.
bool takesEveryAccount(std::string_view) { return true; }

std::vector<AccountRow> keepingStoredBalances(std::vector<AccountRow> chart) {
    for (AccountRow& account : chart) {
        if (!isBalanceSheetClass(account.class1)) account.openingBalance = "0";
    }
    return chart;
}

std::vector<AccountRow> closedChart(const LedgerDocument& earlier, const PeriodRows& rows,
                                    const AccountRow& retained) {
    using statement_detail::minus;
    using statement_detail::plus;
    // Every account in one table, so one pass over the journal serves both statements' figures.
    const auto table = statement_detail::workingTable(earlier, takesEveryAccount);
    const auto movements = statement_detail::netMovements(earlier, table.entries, rows);

    // The income statement's profit is its revenue less its expenses, which is the credits less
    // the debits of every account it lists.
    CurrencyValue profit;
    // Movements are debits less credits, so subtracting them turns credits into profit: a sales
    // account credited 1,000 gives -1,000 and a profit of 1,000, and an expense debited 300 then
    // leaves 700.
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const StatementAccount& entry = table.entries[i];
        if (isIncomeStatementClass(entry.class1) && isIncomeStatementSection(entry.class2)) {
            profit = minus(profit, movements[i], "当期利益");
        }
    }

    std::vector<AccountRow> chart = earlier.accounts();
    for (std::size_t i = 0; i < chart.size(); ++i) {
        AccountRow& account = chart[i];
        if (!isBalanceSheetClass(account.class1)) {
            account.openingBalance = "0";
            continue;
        }
        const ParsedAmount opening = parseAmount(account.openingBalance);
        if (!opening.ok()) throw DataFailure{bad_data::openingBalance(account)};
        // A debit-side account adds its movement and a credit-side one subtracts it: a credit-side
        // account opening at 500 and credited 200 nets -200, giving 500 - (-200) = 700.
        CurrencyValue balance = normalSideOf(account.class1) == NormalSide::debit
                                    ? plus(opening.value, movements[i], account.name)
                                    : minus(opening.value, movements[i], account.name);
        // The match is by address, so only the one chart row that findAccountByName returned takes
        // the profit, even when other rows share its name.
        if (table.sources[i] == &retained) balance = plus(balance, profit, account.name);
        std::string text = openingBalanceText(balance);
        if (text.size() > kOpeningBalanceLimit) {
            throw DataFailure{accountLabel(account.name) + "の期首残高「" + text + "」" +
                              messages::kOpeningBalanceTooLong};
        }
        account.openingBalance = std::move(text);
    }
    return chart;
}

}  // namespace

std::variant<std::vector<AccountRow>, Notice> carryClosingBalances(
    const LedgerDocument& earlier, std::string_view retainedAccount) {
    const AccountRow* retained = earlier.findAccountByName(retainedAccount);
    if (retained == nullptr) {
        return refusal(accountLabel(retainedAccount) + messages::kRetainedAccountNotInChart);
    }
    // Both retained-account checks run before the journal is looked at, so a bad name is refused
    // even when there is no journal to close.
    if (retained->class1 != kCapital) {
        return refusal(accountLabel(retainedAccount) + messages::kRetainedAccountNotCapital);
    }

    auto resolved = resolvePeriod(earlier, {PeriodKind::all, "", ""});
    if (const auto* failure = std::get_if<LedgerFailure>(&resolved)) {
        if (failure->kind == LedgerFailure::Kind::noJournal) {
            return keepingStoredBalances(earlier.accounts());
        }
        return failure->notice;
    }
    try {
        return closedChart(earlier, std::get<PeriodRows>(resolved), *retained);
    } catch (const DataFailure& failure) {
        return failure.notice;
    }
}

std::vector<std::string> capitalAccountNames(const LedgerDocument& document) {
    std::vector<std::string> names;
    for (const AccountRow& account : document.accounts()) {
        // A name stands for its first account, as in the journal's rows.
        if (account.class1 != kCapital || document.findAccountByName(account.name) != &account) {
            continue;
        }
        names.push_back(account.name);
    }
    return names;
}

std::optional<std::string> suggestedRetainedAccount(const LedgerDocument& document) {
    const std::vector<std::string> names = capitalAccountNames(document);
    for (const std::string_view preferred : {"繰越利益剰余金", "元入金"}) {
        if (std::find(names.begin(), names.end(), preferred) != names.end()) {
            return std::string(preferred);
        }
    }
    if (names.empty()) return std::nullopt;
    return names.front();
}

std::string openingBalanceText(CurrencyValue value) {
    constexpr std::int64_t kPerUnit = CurrencyValue::kTicksPerUnit;
    // The C++ remainder keeps the dividend's sign, so ticks less fraction is the whole part
    // truncated toward zero.
    const std::int64_t fraction = value.ticks() % kPerUnit;  // with the value's sign
    if (fraction == 0) return formatAmount(value);
    // The whole units as every amount is written, then the fraction's digits, none rounded away.
    std::string text = formatAmount(CurrencyValue::fromTicks(value.ticks() - fraction));
    // A whole part of zero loses its sign when formatted, so the sign is put back: were there 100
    // ticks per unit, -5 ticks would give "-0" and then "-0.05".
    if (fraction < 0 && text == "0") text = "-0";
    std::string places = std::to_string(fraction < 0 ? -fraction : fraction);
    // This pads to one digit fewer than kTicksPerUnit has, then strips trailing zeros; the
    // fraction is nonzero, so find_last_not_of always finds a digit.
    places.insert(0, std::to_string(kPerUnit).size() - 1 - places.size(), '0');
    places.erase(places.find_last_not_of('0') + 1);
    return text + "." + places;
}

}  // namespace tallyleaf
