/*
 * Builds the consumption tax summary in one walk over the journal. TaxWalk's constructor fixes
 * each account name's 事業区分, one empty line per code and the return's entity; run then reads each
 * coded row of the period once. Rows with a tax link wait until every tax row is indexed by its
 * link, and the rest are booked at once with the tax worked out from the gross. Each booking adds
 * to its code's line and to the return input, and any failure throws BadTaxData, which
 * summarizeTax turns into an error Notice.
 */
#include "tax/tax_summary.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "ledger/bad_data.h"
#include "ledger/conversions.h"
#include "tax/row_tax.h"
#include "tax/tax_defaults.h"
#include "tax/transitional_deduction.h"

namespace tallyleaf {
namespace {

// Carries the message of the first unconvertible date, unconvertible amount or overflowing sum out
// of the walk; only summarizeTax catches it.
struct BadTaxData {
    std::string message;
};

// A taxable row booked net, waiting for its tax row to be read.
struct NetRow {
    std::size_t position;
    int date;
    CurrencyValue net;
};

class TaxWalk {
public:
    explicit TaxWalk(const LedgerDocument& document)
        : journal_(document.journal()), settings_(document.company.tax) {
        const auto& names = journal_.accountNames();
        // Every name starts at the ledger's default, so a journal name that no chart account
        // carries still gets a type.
        typeOfName_.assign(names.size(), effectiveBusinessType({}, settings_));
        // The first account of a name in chart order speaks for it, as findAccountByName.
        for (auto account = document.accounts().rbegin(); account != document.accounts().rend();
             ++account) {
            // Walking the chart backwards lets an earlier account's write land last.
            if (const auto id = names.find(account->name)) {
                typeOfName_[*id] = effectiveBusinessType(account->attributes, settings_);
            }
        }
        for (const auto code : kAllTaxCodes) {
            // book finds a code's line at the code's value minus one, which relies on kAllTaxCodes
            // listing codes in value order with none as value 0.
            if (code != TaxCode::none) summary_.lines.push_back({code, 0, {}, {}, {}});
        }
        auto& input = summary_.returnInput;
        input.entity = effectiveEntity(settings_, document.company.companyName);
        input.purchaseTax = settings_.purchaseTax;
    }

    TaxSummary run(std::optional<int> firstDay, std::optional<int> lastDay) {
        // Without a bound the period runs from the journal's first date to its last: read off
        // its ends when its dates ascend, else from the rows the pass reads.
        int firstSeen = std::numeric_limits<int>::max();
        // The sentinels survive only when no coded row falls in the period; lastDay then falls
        // back to 0, and firstDay is forced to 0 below.
        int lastSeen = 0;
        if (journal_.datesAscend() && journal_.size() != 0) {
            firstSeen = dateNumber(journal_.front().date).value_or(firstSeen);
            // A front or back date that does not parse leaves its sentinel for the rows to
            // replace.
            lastSeen = dateNumber(journal_.back().date).value_or(lastSeen);
        }
        for (std::size_t position = 0; position < journal_.size(); ++position) {
            const JournalRowView row = journal_[position];
            const auto& attributes = row.attributes;
            // Rows without a code are not converted: no figure depends on them.
            if (attributes.taxCode == TaxCode::none && !attributes.isTaxRow) continue;
            const auto date = parseDateText(row.date);
            if (!date) throw BadTaxData{bad_data::journalDate(position, row)};
            const int day = dateNumber(*date);
            if (firstDay && day < *firstDay) continue;
            if (lastDay && day > *lastDay) {
                // In ascending order, no later row can fall back inside the period.
                if (journal_.datesAscend()) break;
                continue;
            }
            if (attributes.isTaxRow) {
                // A link seen twice keeps the later tax row; link 0 links nothing.
                if (attributes.taxLink != 0) taxRowOf_[attributes.taxLink] = position;
                continue;
            }
            firstSeen = std::min(firstSeen, day);
            lastSeen = std::max(lastSeen, day);
            const auto code = attributes.taxCode;
            const CurrencyValue amount = amountOf(position, row, code);
            // Its tax row may come later in the journal, so it waits until the whole pass has
            // indexed the tax rows.
            if (isTaxable(code) && attributes.taxLink != 0) {
                netRows_.push_back({position, day, amount});
            } else {
                book(row, code, day, amount,
                     taxInGross(amount, taxRatePercent(code), settings_.rounding));
            }
        }
        for (const auto& netRow : netRows_) bookNet(netRow);
        auto& input = summary_.returnInput;
        input.firstDay =
            firstDay.value_or(firstSeen == std::numeric_limits<int>::max() ? 0 : firstSeen);
        input.lastDay = lastDay.value_or(lastSeen);
        // summary_ is moved out, so run serves one call; summarizeTax uses each TaxWalk once.
        return std::move(summary_);
    }

private:
    // A sales code takes the row's credit amount; every other code its debit amount.
    CurrencyValue amountOf(std::size_t position, const JournalRowView& row, TaxCode code) const {
        const auto text = isSalesCode(code) ? row.creditAmount : row.debitAmount;
        const auto parsed = parseAmount(text);
        if (!parsed.ok()) throw BadTaxData{bad_data::journalAmount(position, row, text)};
        return parsed.value;
    }

    // The net row's tax row when it is among the period's rows; else its amount is gross.
    void bookNet(const NetRow& netRow) {
        const JournalRowView row = journal_[netRow.position];
        const auto code = row.attributes.taxCode;
        const auto taxRow = taxRowOf_.find(row.attributes.taxLink);
        if (taxRow == taxRowOf_.end()) {
            book(row, code, netRow.date, netRow.net,
                 taxInGross(netRow.net, taxRatePercent(code), settings_.rounding));
            return;
        }
        // The tax row is read on the net row's side: with net 10,000 and a tax row of 1,000, gross
        // is 11,000 and tax is 1,000.
        const auto tax = amountOf(taxRow->second, journal_[taxRow->second], code);
        const auto gross = netRow.net.plus(tax);
        if (!gross) throw BadTaxData{bad_data::amountOverflow(row.creditAccount)};
        book(row, code, netRow.date, *gross, tax);
    }

    void book(const JournalRowView& row, TaxCode code, int date, CurrencyValue gross,
              CurrencyValue tax) {
        TaxCodeLine& line = summary_.lines[static_cast<std::size_t>(code) - 1];
        const auto net = gross.minus(tax);
        const auto lineGross = line.gross.plus(gross);
        const auto lineNet = net ? line.net.plus(*net) : std::nullopt;
        const auto lineTax = line.tax.plus(tax);
        const auto account = isSalesCode(code) ? row.creditAccount : row.debitAccount;
        // All three sums are checked before any is stored, and a net that did not fit counts as
        // overflow too.
        if (!lineGross || !lineNet || !lineTax) {
            throw BadTaxData{bad_data::amountOverflow(account)};
        }
        ++line.rows;
        line.gross = *lineGross;
        line.net = *lineNet;
        line.tax = *lineTax;
        // The return is fed after the line, and its own overflow aborts the walk the same way.
        if (!addToReturn(row, code, date, gross, tax)) {
            throw BadTaxData{bad_data::amountOverflow(account)};
        }
    }

    bool addToReturn(const JournalRowView& row, TaxCode code, int date, CurrencyValue gross,
                     CurrencyValue tax) {
        auto& input = summary_.returnInput;
        const int rate = taxRatePercent(code);
        switch (code) {
            case TaxCode::taxableSales10:
            case TaxCode::taxableSales8Reduced:
                // Sales take the 事業区分 of the credit account's name.
                return input.addTaxableSale(businessTypeOf(row.creditAccountId), rate, gross);
            case TaxCode::exportSales:
                return input.addExportSale(gross);
            case TaxCode::exemptSales:
                return input.addExemptSale(gross);
            case TaxCode::taxablePurchase10:
            case TaxCode::taxablePurchase8Reduced:
                return input.addPurchase(rate, 100, gross, tax);
            case TaxCode::taxablePurchase10Transitional:
            case TaxCode::taxablePurchase8ReducedTransitional:
                // The deductible share follows the row's date: a purchase on 20270115 counts at 70
                // percent.
                return input.addPurchase(rate, transitionalDeductionPercent(date), gross, tax);
            case TaxCode::exemptPurchase:
            case TaxCode::outOfScope:
            case TaxCode::none:
                // These codes appear only on their lines, not in the return.
                break;
        }
        return true;
    }

    std::uint8_t businessTypeOf(AccountNameId id) const {
        // An id past the chart-built table gets the ledger's default.
        return id < typeOfName_.size() ? typeOfName_[id] : effectiveBusinessType({}, settings_);
    }

    const Journal& journal_;
    const TaxSettings settings_;
    std::vector<std::uint8_t> typeOfName_;
    // Maps each tax link to the position of its tax row within the period.
    std::unordered_map<std::uint32_t, std::size_t> taxRowOf_;
    std::vector<NetRow> netRows_;
    TaxSummary summary_;
};

}  // namespace

std::variant<TaxSummary, Notice> summarizeTax(const LedgerDocument& document,
                                              std::optional<int> firstDay,
                                              std::optional<int> lastDay) {
    try {
        // The walk is a temporary, and each call builds a fresh one.
        return TaxWalk(document).run(firstDay, lastDay);
    } catch (const BadTaxData& failure) {
        return Notice{failure.message, NoticeIcon::error};
    }
}

}  // namespace tallyleaf
