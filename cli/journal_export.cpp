/*
 * Renders the document as one journal text for hledger and ledger-cli. Names and descriptions are
 * made safe by the blank-folding and full-width helpers, and amounts by plainAmount.
 * writeJournalExport builds the whole text in a buffer: a title comment and account declarations,
 * then an opening-balance transaction, then one transaction per journal row. Each account name
 * goes through exportedAccountName once, through a cache. The first bad date or amount, or an
 * unequal pair, stops the run with a notice before anything reaches the stream.
 */
#include "cli/journal_export.h"

#include <array>
#include <cstdint>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "accounts/account_classes.h"
#include "generalledger/report_period.h"
#include "ledger/bad_data.h"
#include "ledger/tax_code.h"

namespace tallyleaf::cli {
namespace {

// Three UTF-8 bytes, so the loop below steps over it as one blank.
constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kTaxCodeTag = "税区分";

// Blanks of any kind as one ASCII blank, none at either end: both tools end an account name at
// two blanks, and hledger counts U+3000 as a blank.
std::string singleBlanks(std::string_view text) {
    std::string out;
    bool pendingBlank = false;
    for (std::size_t i = 0; i < text.size();) {
        const bool ideographic = text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace;
        const char c = text[i];
        if (ideographic || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            pendingBlank = true;
            i += ideographic ? kIdeographicSpace.size() : 1;
            continue;
        }
        if (pendingBlank && !out.empty()) out += ' ';
        pendingBlank = false;
        out += c;
        ++i;
    }
    return out;
}

// Each ASCII character in `from` becomes its full-width form.
std::string fullWidth(std::string_view text, std::string_view from) {
    std::string out;
    for (const char c : text) {
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they never match the
        // ASCII `from` and pass through untouched.
        if (from.find(c) == std::string_view::npos) {
            out += c;
            continue;
        }
        // U+FF01..U+FF5E mirror U+0021..U+007E.
        const unsigned codePoint = 0xFF01 + static_cast<unsigned char>(c) - 0x21;
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// A colon would make a subaccount, a semicolon a comment, brackets a virtual posting.
std::string accountPart(std::string_view name) {
    std::string part = fullWidth(singleBlanks(name), ":;()[]");
    // An empty or all-blank name still needs some text after the colon, or the account would be
    // its class alone.
    return part.empty() ? "（名前なし）" : part;
}

// A semicolon starts a comment; a leading '*', '!' or '(' would read as a status or a code.
std::string descriptionText(std::string_view description) {
    std::string text = fullWidth(singleBlanks(description), ";");
    // Only the first character is widened, so a '(' later in the text stays as it is.
    if (!text.empty() && (text[0] == '*' || text[0] == '!' || text[0] == '(')) {
        text = fullWidth(text.substr(0, 1), "*!(") + text.substr(1);
    }
    return text;
}

// A bar would end hledger's payee early.
std::string partyText(std::string_view party) {
    // The bar is widened first, and descriptionText then also widens ';' and a leading '*', '!' or
    // '('; the second blank folding changes nothing.
    return descriptionText(fullWidth(singleBlanks(party), "|"));
}

std::string plainAmount(CurrencyValue value, bool negate) {
    const std::int64_t ticks = value.ticks();
    if (ticks == 0) return "0";
    // Sign of the value, flipped when `negate` is set: ticks of -5 with negate true print as
    // positive.
    const bool negative = (ticks < 0) != negate;
    const std::uint64_t magnitude =
        ticks < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(ticks) : ticks;
    const auto perUnit = static_cast<std::uint64_t>(CurrencyValue::kTicksPerUnit);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / perUnit);
    if (std::uint64_t fraction = magnitude % perUnit; fraction != 0) {
        std::string digits = std::to_string(fraction);
        // The fraction is padded to four digits, then its trailing zeros are cut: 50 becomes
        // "0050", then "005", printed as ".005".
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

Notice failure(std::string text) { return {std::move(text), NoticeIcon::error}; }

void writePosting(std::ostream& out, std::string_view account, CurrencyValue amount, bool negate) {
    out << "    " << account << "    JPY " << plainAmount(amount, negate) << '\n';
}

}  // namespace

std::string exportedAccountName(const LedgerDocument& document, std::string_view name) {
    const AccountRow* account = document.findAccountByName(name);
    // A class with a debitSign of zero falls under その他.
    std::string top = account == nullptr                ? "未登録"
                      : debitSign(account->class1) != 0 ? account->class1
                                                        : "その他";
    return top + ":" + accountPart(name);
}

std::optional<Notice> writeJournalExport(const LedgerDocument& document,
                                         const CalendarDate& emptyJournalDate, std::ostream& out) {
    const Journal& journal = document.journal();
    std::string openingDate = formatDate(emptyJournalDate, DatePattern::slashed);
    if (!journal.empty()) {
        // The journal's earliest date, which need not be its first row's.
        const std::size_t row = surveyJournalDates(journal).earliestRow.value_or(0);
        const auto first = formatDate(journal[row].date, DatePattern::slashed);
        // The row number and the row itself go into the notice, so the user can find the date that
        // does not convert.
        if (!first) return failure(bad_data::journalDate(row, journal[row]));
        openingDate = *first;
    }

    // Rows name accounts far more often than the chart holds them: look each name up once.
    std::unordered_map<std::string_view, std::string> exportedNames;
    auto exported = [&](std::string_view name) -> const std::string& {
        auto [at, added] = exportedNames.try_emplace(name);
        if (added) at->second = exportedAccountName(document, name);
        return at->second;
    };

    std::ostringstream text;
    // The title comment is left out when both company fields fold to nothing.
    if (auto title = singleBlanks(document.company.companyName + " " + document.company.fiscalYear);
        !title.empty()) {
        text << "; " << title << '\n';
    }

    std::set<std::string> declared;
    for (const AccountRow& account : document.accounts()) {
        const std::string& name = exported(account.name);
        // Two chart names that export alike, such as ones differing only in blanks, are declared
        // once.
        if (declared.insert(name).second) text << "account " << name << '\n';
    }

    std::ostringstream opening;
    CurrencyValue openingSum;
    for (const AccountRow& account : document.accounts()) {
        const int sign = debitSign(account.class1);
        const auto balance = parseAmount(account.openingBalance);
        // Every account's opening balance must parse, even one whose class is skipped next.
        if (!balance.ok()) return failure(bad_data::openingBalance(account));
        if (sign == 0 || balance.value == CurrencyValue{}) continue;
        // Debit-side balances add to the sum and credit-side ones subtract; credit-side postings
        // are negated. For example, 現金 1000 and 資本 600 give a sum of 400, with postings of +1000
        // and -600.
        const auto sum =
            sign > 0 ? openingSum.plus(balance.value) : openingSum.minus(balance.value);
        if (!sum) return failure(bad_data::amountOverflow(kOpeningBalancesAccount));
        openingSum = *sum;
        writePosting(opening, exported(account.name), balance.value, sign < 0);
    }
    if (openingSum != CurrencyValue{}) {
        text << "account " << kOpeningBalancesAccount << '\n';
        // The sum is posted negated to 期首残高 (-400 in that example), so the opening transaction
        // adds up to zero.
        writePosting(opening, kOpeningBalancesAccount, openingSum, true);
    }
    // With no posting at all, the opening transaction and its date line are left out.
    if (!opening.view().empty()) text << '\n' << openingDate << " 期首残高\n" << opening.view();

    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalRowView row = journal[i];
        const auto date = formatDate(row.date, DatePattern::slashed);
        if (!date) return failure(bad_data::journalDate(i, row));
        const auto debit = parseAmount(row.debitAmount);
        if (!debit.ok()) return failure(bad_data::journalAmount(i, row, row.debitAmount));
        const auto credit = parseAmount(row.creditAmount);
        if (!credit.ok()) return failure(bad_data::journalAmount(i, row, row.creditAmount));
        // Equal amounts are required because the two postings, one positive and one negative, must
        // cancel for either tool to accept the transaction.
        if (debit.value != credit.value) {
            return failure("仕訳帳の " + std::to_string(i + 1) + " 行目の借方金額「" +
                           std::string(row.debitAmount) + "」と貸方金額「" +
                           std::string(row.creditAmount) + "」が違うため、書き出せません。");
        }
        text << '\n' << *date;
        const std::string description = descriptionText(row.description);
        if (const std::string party = partyText(row.attributes.party); !party.empty()) {
            // hledger reads "payee | note"; ledger-cli takes the line whole as its payee.
            text << ' ' << party << " |";
            if (!description.empty()) text << ' ' << description;
        } else if (!description.empty()) {
            text << ' ' << description;
        }
        if (const auto code = taxCodeLabel(row.attributes.taxCode); !code.empty()) {
            // A tag both tools read as "key: value"; ledger-cli needs two blanks before ';'.
            text << "  ; " << kTaxCodeTag << ": " << code;
        }
        text << '\n';
        // The debit posting is positive and the credit posting negated.
        writePosting(text, exported(row.debitAccount), debit.value, false);
        writePosting(text, exported(row.creditAccount), credit.value, true);
    }
    // Reached only when every value has converted, so a failure leaves `out` untouched.
    out << text.view();
    return std::nullopt;
}

}  // namespace tallyleaf::cli
