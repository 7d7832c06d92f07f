/*
 * Turns an entry as typed into the rows the journal books, and finds the way back. In 税抜経理 a
 * taxable entry becomes a net row and a tax row sharing a taxLink one above the journal's largest;
 * every other entry stays one row. taxPartnerOf finds the other row of a pair by that link,
 * searching first among rows with the same key date, which relies on the journal standing in key
 * order, and then the whole journal. entryRowOf and typedEntryOf go from either row to the non-tax
 * row and rebuild its gross amount.
 */
#include "session/tax_pairs.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "session/session_messages.h"
#include "tax/row_tax.h"

namespace tallyleaf {
namespace {

std::string amountText(CurrencyValue value) { return formatAmount(value); }

// The key's date: a pair books on one date, and journal order is the keys' order, so the
// partner stands among the rows whose keys begin alike.
std::string_view keyDate(std::string_view key) { return key.substr(0, 8); }

// A row is never its own partner, since the two must differ in isTaxRow.
bool isPartner(const JournalRowView& row, const JournalRowView& other) {
    return other.attributes.taxLink == row.attributes.taxLink &&
           other.attributes.isTaxRow != row.attributes.isTaxRow;
}

}  // namespace

std::variant<std::vector<JournalRow>, EntryRefusal> rowsOfEntry(JournalRow typed,
                                                                const LedgerDocument& document) {
    const TaxCode code = typed.attributes.taxCode;
    if (document.company.tax.bookkeeping != TaxSettings::Bookkeeping::taxExcluded ||
        !isTaxable(code)) {
        return std::vector<JournalRow>{std::move(typed)};
    }
    const bool sales = isSalesCode(code);
    const std::string_view taxAccount = sales ? kSalesTaxAccount : kPurchaseTaxAccount;
    const AccountRow* account = document.findAccountByName(taxAccount);
    if (account == nullptr) {
        return EntryRefusal{EntryCheck::taxAccountListed,
                            {messages::taxAccountMissing(taxAccount), NoticeIcon::error}};
    }
    // The gross amount is read from the credit side for sales and from the debit side for
    // purchases.
    const auto gross = parseAmount(sales ? typed.creditAmount : typed.debitAmount);
    // An amount that does not parse is booked as typed, unsplit.
    if (!gross.ok()) return std::vector<JournalRow>{std::move(typed)};
    const auto split = splitGross(gross.value, taxRatePercent(code), document.company.tax.rounding);
    // An entry whose tax rounds to zero needs no tax row.
    if (split.tax == CurrencyValue()) return std::vector<JournalRow>{std::move(typed)};

    // One above the largest link keeps the new pair clear of every existing one; a link of 0 marks
    // a row of no pair.
    const std::uint32_t link = document.journal().largestTaxLink() + 1;
    JournalRow net = std::move(typed);
    net.debitAmount = net.creditAmount = amountText(split.net);
    net.attributes.taxLink = link;
    // The tax row copies the net row's date, accounts, description and link, then takes the tax
    // amount and code none, so it is never taxed again.
    JournalRow tax = net;
    tax.debitAmount = tax.creditAmount = amountText(split.tax);
    tax.attributes.taxCode = TaxCode::none;
    tax.attributes.isTaxRow = true;
    if (sales) {
        // For sales only the credit account changes, so the debit account and the key the row was
        // typed with stay.
        tax.creditAccount = std::string(taxAccount);
    } else {
        tax.debitAccount = std::string(taxAccount);
        // The key is rebuilt from the date and the new debit account; if that fails, the net row's
        // key stays.
        tax.codeDateKey = makeCodeDateKey(tax.date, account).value_or(tax.codeDateKey);
    }
    return std::vector<JournalRow>{std::move(net), std::move(tax)};
}

std::optional<std::size_t> taxPartnerOf(const Journal& journal, std::size_t position) {
    const JournalRowView row = journal[position];
    if (row.attributes.taxLink == 0) return std::nullopt;
    const auto date = keyDate(row.codeDateKey);
    // Binary search over the key dates: `before` is the first row of the row's date and `after`
    // the first row past them.
    const auto before = std::partition_point(
        journal.begin(), journal.end(),
        [date](const JournalRowView& r) { return keyDate(r.codeDateKey) < date; });
    const auto after = std::partition_point(before, journal.end(), [date](const JournalRowView& r) {
        return keyDate(r.codeDateKey) == date;
    });
    const auto first = static_cast<std::size_t>(before - journal.begin());
    const auto last = static_cast<std::size_t>(after - journal.begin());
    for (std::size_t i = first; i < last; ++i) {
        if (i != position && isPartner(row, journal[i])) return i;
    }
    // A file whose keys are out of order (a damaged one) may put it anywhere.
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if ((i < first || i >= last) && i != position && isPartner(row, journal[i])) return i;
    }
    return std::nullopt;
}

std::size_t entryRowOf(const Journal& journal, std::size_t position) {
    if (!journal[position].attributes.isTaxRow) return position;
    // A tax row whose partner is gone stands for itself.
    return taxPartnerOf(journal, position).value_or(position);
}

JournalRow typedEntryOf(const LedgerDocument& document, std::size_t position) {
    const Journal& journal = document.journal();
    const std::size_t main = entryRowOf(journal, position);
    JournalRow row = journal[main].toRow();
    const auto partner = taxPartnerOf(journal, main);
    // With no partner, or when the row found is itself a tax row, the stored row is returned
    // unchanged.
    if (!partner || row.attributes.isTaxRow) return row;
    const auto net = parseAmount(row.debitAmount);
    const auto tax = parseAmount(journal[*partner].debitAmount);
    // Debit and credit hold the same amount in each row, so the debit sides are summed.
    if (!net.ok() || !tax.ok()) return row;
    const auto gross = net.value.plus(tax.value);
    // When the sum cannot be formed, the net row is returned as stored.
    if (!gross) return row;
    row.debitAmount = row.creditAmount = amountText(*gross);
    // The rebuilt entry belongs to no pair, so its link is cleared.
    row.attributes.taxLink = 0;
    return row;
}

}  // namespace tallyleaf
