/*
 * Builds a line-by-line preview of a bank or card statement import, then turns the preview into
 * ledger steps. previewImport gives each statement line its identity and book match. A line the
 * books already hold shows the booked row's values. Every other line gets a proposal from
 * Proposer, which tries the user's rules, then the learner, then the suspense account for its
 * direction. importSteps first stamps identities onto matched rows that are left out, then adds a
 * row or rows for each included line. compareClosingBalance sets the statement's last balance
 * beside the books'.
 */
#include "bankimport/import_preview.h"

#include <cstdint>
#include <map>
#include <utility>

#include "bankimport/book_matching.h"
#include "bankimport/code_points.h"
#include "bankimport/counter_account_learner.h"
#include "bankimport/import_messages.h"
#include "bankimport/import_rules.h"
#include "bankimport/line_identity.h"
#include "generalledger/account_balance.h"
#include "ledger/conversions.h"
#include "ledger/cp932_codec.h"
#include "ledger/ledger_record.h"
#include "session/journal_entry.h"
#include "session/tax_pairs.h"
#include "tax/registration_number.h"
#include "tax/tax_defaults.h"

namespace tallyleaf::bankimport {
namespace {

// A character the ledger file cannot hold is written as 〓, the mark Japanese print uses for one.
constexpr std::string_view kUnstorableMark = "〓";

// The text as a row's field holds it: what code page 932 cannot hold marked, cut at the width
// without splitting a character.
std::string storableText(std::string_view text, std::size_t width) {
    auto encoded = cp932::encode(text);
    // When the whole text encodes, it is only cut. Otherwise each code point is tried on its own:
    // one that stands for a byte tries that byte, any other its UTF-8, and whatever code page 932
    // still refuses becomes the mark.
    if (!encoded.bytes) {
        std::string kept;
        for (const char32_t c : codePointsOf(text)) {
            std::string character;
            if (const auto byte = byteStoodFor(c)) {
                character = *byte;
            } else {
                appendUtf8(character, c);
            }
            kept += cp932::encode(character).bytes ? std::string_view(character) : kUnstorableMark;
        }
        encoded = cp932::encode(kept);
        // If even the marked text will not encode, the field is left empty.
        if (!encoded.bytes) return {};
    }
    // The cut counts encoded bytes, not characters, so the width is the field's width in the
    // ledger file.
    return cp932::decode(cp932::cutToWidth(*encoded.bytes, width));
}

std::size_t descriptionWidth() {
    return LedgerRecord::span(6).width;  // the journal's 摘要 field
}

// The account on the row's other side from the statement's account.
std::string_view otherSide(const JournalRowView& row, std::string_view account) {
    // When neither side is the statement's account, the debit account is returned.
    return row.debitAccount == account ? row.creditAccount : row.debitAccount;
}

TaxCode defaultCodeOf(const LedgerDocument& document, std::string_view accountName) {
    const AccountRow* account = document.findAccountByName(accountName);
    // An account the books do not hold gives no tax code.
    if (!account) return TaxCode::none;
    return effectiveTaxCode(account->attributes, account->name, account->class1);
}

// Proposes a counter account, party, tax code, description and registration number for a statement
// line. It keeps references to the document and settings, so it must not outlive them.
class Proposer {
public:
    Proposer(const LedgerDocument& document, std::string_view account,
             const ImportSettings& settings)
        : document_(document),
          account_(account),
          settings_(settings),
          rules_(settings.rules),
          learner_(document, account, {settings.suspenseOut, settings.suspenseIn}),
          registrationNumbers_(lastRegistrationNumbers(document.journal())) {}

    void propose(PreviewLine& line) const {
        const StatementLine& statementLine = line.line;
        line.rule.reset();
        line.description = storableText(statementLine.description, descriptionWidth());
        line.party.clear();
        // The index firstMatch returns is valid in settings_.rules because rules_ was built from
        // that vector in the same order.
        if (const auto rule = rules_.firstMatch(account_, statementLine)) {
            const ImportRule& chosen = settings_.rules[*rule];
            line.basis = Basis::rule;
            line.rule = *rule;
            line.counterAccount = chosen.counterAccount;
            line.party = chosen.party;
            line.taxCode = chosen.taxCode.value_or(defaultCodeOf(document_, chosen.counterAccount));
            // An empty rule description keeps the statement's text, already cut to the field's
            // width.
            if (!chosen.description.empty()) line.description = chosen.description;
        } else if (auto learned = learner_.propose(statementLine)) {
            line.basis = Basis::learned;
            line.counterAccount = std::move(learned->counterAccount);
            line.party = std::move(learned->party);
            line.taxCode = learned->taxCode;
        } else {
            line.basis = Basis::undecided;
            line.counterAccount =
                statementLine.moneyOut() ? settings_.suspenseOut : settings_.suspenseIn;
            line.taxCode = defaultCodeOf(document_, line.counterAccount);
        }
        // The number is the one the journal last gave the chosen party; a party with none leaves
        // it empty.
        line.registrationNumber.clear();
        if (const auto number = registrationNumbers_.find(line.party);
            number != registrationNumbers_.end()) {
            line.registrationNumber = number->second;
        }
    }

private:
    const LedgerDocument& document_;
    std::string account_;
    const ImportSettings& settings_;
    RuleSet rules_;
    CounterAccountLearner learner_;
    std::map<std::string, std::string> registrationNumbers_;
};

// A line the books hold shows what the books say of it.
void showBooked(const LedgerDocument& document, std::string_view account, PreviewLine& line) {
    // Needs matchedPosition to be set and to lie within the journal.
    const JournalRowView row = document.journal()[*line.matchedPosition];
    line.counterAccount = std::string(otherSide(row, account));
    line.party = std::string(row.attributes.party);
    line.registrationNumber = std::string(row.attributes.registrationNumber);
    line.taxCode = row.attributes.taxCode;
    line.description = std::string(row.description);
}

JournalEntryTexts entryTextsOf(const std::string& account, const PreviewLine& line) {
    const StatementLine& s = line.line;
    // An amount CurrencyValue cannot hold leaves amountText empty, which importSteps refuses as
    // too large.
    const auto amount = CurrencyValue::fromUnits(s.amount());
    const std::string amountText = amount ? formatAmount(*amount) : std::string();
    JournalEntryTexts texts;
    texts.date = s.date;
    // Money out credits the statement's account, a bank's or a card's alike.
    texts.debitAccount = s.moneyOut() ? line.counterAccount : account;
    texts.creditAccount = s.moneyOut() ? account : line.counterAccount;
    texts.debitAmount = amountText;
    texts.creditAmount = amountText;
    texts.description = line.description;
    texts.party = line.party;
    texts.registrationNumber = line.registrationNumber;
    // TaxCode::none is written as an empty tax field, not as a label.
    texts.taxCode = line.taxCode == TaxCode::none ? std::string()
                                                  : std::string(taxCodeLabel(line.taxCode));
    return texts;
}

Notice lineRefusal(std::size_t line, const std::string& why) {
    return {messages::linePrefix(line) + why, NoticeIcon::error};
}

// The row at the position with its attributes changed, put back exactly where it stood.
LedgerStep attributeStep(const LedgerDocument& document, std::size_t position,
                         const RowAttributes& attributes) {
    JournalRow row = document.journal()[position].toRow();
    row.attributes = attributes;
    LedgerStep step;
    step.text = std::string(messages::kStepImport) + ' ' + row.date + ' ' + row.debitAccount;
    // Removing the row and inserting the changed row at the same position leaves every other row's
    // position unchanged.
    step.changes.push_back(LedgerChange::journalRowRemoved(document, position));
    step.changes.push_back(LedgerChange::journalRowInsertedAt(position, std::move(row)));
    return step;
}

}  // namespace

ImportPreview previewImport(const LedgerDocument& document, std::string_view account,
                            const Statement& statement, const ImportSettings& settings) {
    ImportPreview preview;
    preview.account = std::string(account);
    preview.layoutName = statement.layoutName;
    preview.hasBalance = statement.hasBalance;
    preview.breaks = balanceBreaks(statement);

    // identities and matches run parallel to statement.lines, so index i names the same line in
    // all three.
    const std::vector<std::string> identities = lineIdentities(account, statement);
    const std::vector<BookMatch> matches =
        matchAgainstBooks(document, account, statement, identities);
    const Proposer proposer(document, account, settings);
    preview.lines.reserve(statement.lines.size());
    for (std::size_t i = 0; i < statement.lines.size(); ++i) {
        PreviewLine line;
        line.line = statement.lines[i];
        line.identity = identities[i];
        line.matchedPosition = matches[i].position;
        switch (matches[i].kind) {
            case BookMatch::Kind::imported:
            case BookMatch::Kind::transfer:
                line.state = LineState::duplicate;
                line.transfer = matches[i].kind == BookMatch::Kind::transfer;
                line.included = false;
                break;
            // A line that looks like a hand-typed row still gets a proposal below, but it starts
            // out of the import.
            case BookMatch::Kind::typed:
                line.state = LineState::matchesTyped;
                line.included = false;
                break;
            // An unmatched line keeps the defaults: newRow and included.
            case BookMatch::Kind::none:
                break;
        }
        if (line.state == LineState::duplicate) {
            showBooked(document, account, line);
        } else {
            proposer.propose(line);
        }
        preview.lines.push_back(std::move(line));
    }
    return preview;
}

void applyRulesAgain(const LedgerDocument& document, const ImportSettings& settings,
                     ImportPreview& preview) {
    const Proposer proposer(document, preview.account, settings);
    for (PreviewLine& line : preview.lines) {
        // Duplicates, typed-row matches and lines the user edited keep what they show.
        if (line.state == LineState::newRow && line.basis != Basis::user) proposer.propose(line);
    }
}

std::variant<std::vector<LedgerStep>, Notice> importSteps(const LedgerDocument& document,
                                                          const ImportPreview& preview) {
    std::vector<LedgerStep> steps;
    // The rows matched come first: each is put back where it stood, so the positions the
    // preview holds stay true until every one is done.
    for (const PreviewLine& line : preview.lines) {
        // Only lines with a match that are not booked as new can change an existing row.
        if (!line.matchedPosition || line.included) continue;
        const std::size_t position = *line.matchedPosition;
        // A position past the journal's end means the books shrank after the preview was made, so
        // the whole import is refused.
        if (position >= document.journal().size()) {
            return lineRefusal(line.line.line, messages::kBooksChangedSincePreview);
        }
        RowAttributes attributes = document.journal()[position].attributes.toAttributes();
        // An identity already on the row is kept, and such a line adds no step.
        if (line.state == LineState::matchesTyped && attributes.importId.empty()) {
            attributes.importId = line.identity;
        } else if (line.transfer && attributes.counterImportId.empty()) {
            attributes.counterImportId = line.identity;
        } else {
            continue;
        }
        steps.push_back(attributeStep(document, position, attributes));
    }

    const std::vector<std::string> names = document.accountNames();
    std::uint32_t nextLink = document.journal().largestTaxLink();
    for (const PreviewLine& line : preview.lines) {
        // A typed-row match the user included is booked as a new row, like any new line.
        if (!line.included || line.state == LineState::duplicate) continue;
        const JournalEntryTexts texts = entryTextsOf(preview.account, line);
        if (texts.debitAmount.empty()) {
            return lineRefusal(line.line.line, messages::kAmountTooLarge);
        }
        // Account names are checked against the books' own list on both sides of the entry.
        if (const auto refused = checkNewEntry(texts, names, names)) {
            return lineRefusal(line.line.line, refused->notice.text);
        }
        JournalRow row = buildJournalRow(texts, document);
        row.attributes.importId = line.identity;
        auto split = rowsOfEntry(std::move(row), document);
        // A refusal on any line refuses the whole import, and steps already built are dropped.
        if (auto* refused = std::get_if<EntryRefusal>(&split)) {
            return lineRefusal(line.line.line, refused->notice.text);
        }
        auto& rows = std::get<std::vector<JournalRow>>(split);
        // More than one row means the entry was split into rows that share a tax link. If
        // largestTaxLink is 7, the first two split entries get links 8 and 9.
        if (rows.size() > 1) {
            // Numbered as if booked one after another, as each entry takes the next link.
            ++nextLink;
            for (JournalRow& each : rows) each.attributes.taxLink = nextLink;
            rows.back().attributes.isTaxRow = true;
            // Only the tax row loses the identity, so it stays on the entry's other rows.
            rows.back().attributes.importId.clear();
        }
        LedgerStep step = addEntryStep(std::move(rows));
        step.text = std::string(messages::kStepImport) + ' ' + texts.date + ' ' + texts.debitAccount;
        steps.push_back(std::move(step));
    }
    return steps;
}

std::optional<BalanceComparison> compareClosingBalance(const LedgerDocument& document,
                                                       const ImportPreview& preview) {
    // With no balance column or no lines, there is nothing to compare.
    if (!preview.hasBalance || preview.lines.empty()) return std::nullopt;
    // The last line in time: the file's last, or its first when it lists the newest first.
    const StatementLine* last = &preview.lines.back().line;
    // Dates are compared as text. Equal dates keep the file's last line.
    if (preview.lines.front().line.date > last->date) last = &preview.lines.front().line;
    if (!last->balance) return std::nullopt;
    const auto date = parseDateText(last->date);
    // An unreadable date or an account missing from the books gives no comparison.
    if (!date || !document.findAccountByName(preview.account)) return std::nullopt;
    const auto books = computeAccountBalance(document, preview.account, *date);
    const auto* value = std::get_if<CurrencyValue>(&books);
    if (!value) return std::nullopt;
    // The books' balance in ticks becomes whole units by integer division, the same units as the
    // statement's balance.
    return BalanceComparison{last->date, *last->balance,
                             value->ticks() / CurrencyValue::kTicksPerUnit};
}

}  // namespace tallyleaf::bankimport
