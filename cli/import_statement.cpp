/*
 * Brings a bank statement into a ledger. It reads the statement file and loads the rules, either
 * the given --rules file or the one found beside the ledger. With --dry-run it opens the ledger
 * itself, writes the preview to `report` and the balance breaks to `err`, and books nothing.
 * Otherwise bookIntoLedger calls back with the document: the callback builds the same preview,
 * writes it, and returns the steps to book, or an empty list when there are breaks and
 * --accept-breaks is absent. A second callback reports the closing balance only when steps were
 * produced.
 */
#include "cli/import_statement.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bankimport/import_messages.h"
#include "bankimport/import_preview.h"
#include "bankimport/rules_file.h"
#include "bankimport/statement_reader.h"
#include "cli/cli_messages.h"
#include "cli/csv_writer.h"
#include "cli/ledger_booking.h"
#include "ledger/conversions.h"
#include "ledger/currency_value.h"
#include "ledger/ledger_file.h"
#include "ledger/raw_bytes.h"

namespace tallyleaf::cli {
namespace {

using bankimport::Basis;
using bankimport::BalanceBreak;
using bankimport::ImportPreview;
using bankimport::ImportSettings;
using bankimport::LineState;
using bankimport::PreviewLine;
using bankimport::Statement;
using bankimport::StatementLine;
using bankimport::UnknownLayout;

// Falls back to the bare integer when CurrencyValue refuses the amount.
std::string yen(std::int64_t amount) {
    const auto value = CurrencyValue::fromUnits(amount);
    return value ? formatAmount(*value) : std::to_string(amount);
}

// duplicate and matchesTyped are reported whatever `included` says. Only new rows are shown as new
// or excluded.
std::string_view stateWord(const PreviewLine& line) {
    switch (line.state) {
        case LineState::duplicate:
            return bankimport::messages::kStateDuplicate;
        case LineState::matchesTyped:
            return bankimport::messages::kStateMatchesTyped;
        case LineState::newRow:
            break;
    }
    return line.included ? bankimport::messages::kStateNew : bankimport::messages::kStateExcluded;
}

// Empty for lines that are not new, and for a basis the user chose.
std::string_view basisWord(const PreviewLine& line) {
    if (line.state != LineState::newRow) return {};
    switch (line.basis) {
        case Basis::rule:
            return bankimport::messages::kBasisRule;
        case Basis::learned:
            return bankimport::messages::kBasisLearned;
        case Basis::undecided:
            return bankimport::messages::kBasisUndecided;
        case Basis::user:
            break;
    }
    return {};
}

void writePreview(const ImportPreview& preview, std::ostream& out) {
    for (const PreviewLine& line : preview.lines) {
        const StatementLine& s = line.line;
        const std::string amount = yen(s.amount());
        // Money out debits the counter account and credits the statement's account; money in is
        // the reverse. The same amount fills both sides.
        const std::string& debit = s.moneyOut() ? line.counterAccount : preview.account;
        const std::string& credit = s.moneyOut() ? preview.account : line.counterAccount;
        const std::string_view code =
            line.taxCode == TaxCode::none ? std::string_view() : taxCodeLabel(line.taxCode);
        writeCsvRow(out, {std::to_string(s.line), stateWord(line), s.date, debit, amount, credit,
                          amount, line.description, line.party, code, basisWord(line)});
    }
}

void tellBreaks(const ImportPreview& preview, std::ostream& err) {
    for (const BalanceBreak& gap : preview.breaks) err << bankimport::breakMessage(gap) << '\n';
}

void tellClosingBalance(const LedgerDocument& document, const ImportPreview& preview,
                        std::ostream& err) {
    // Nothing is told when there is nothing to compare. The difference is added only when it is
    // not zero.
    const auto compared = bankimport::compareClosingBalance(document, preview);
    if (!compared) return;
    err << bankimport::messages::closingBalanceText(compared->date, yen(compared->statement),
                                                    yen(compared->books));
    if (compared->difference() != 0) {
        err << ' ' << bankimport::messages::closingDifferenceText(yen(compared->difference()));
    }
    err << '\n';
}

// The statement read against the document, its lines written out.
std::variant<ImportPreview, Notice> previewOf(const LedgerDocument& document,
                                              const Command& command,
                                              const ImportSettings& settings,
                                              const std::string& bytes) {
    // The account is checked before the statement is parsed, so an unknown account is refused even
    // for a malformed file.
    if (!document.findAccountByName(command.account)) {
        return Notice{bankimport::messages::accountNotInChart(command.account), NoticeIcon::error};
    }
    auto reading = bankimport::readStatement(bytes, settings.layouts, command.layoutName);
    if (auto* refused = std::get_if<Notice>(&reading)) {
        // The reader's refusal is prefixed with the statement's path.
        refused->text = bankimport::messages::inStatementFile(command.statementPath, refused->text);
        return std::move(*refused);
    }
    if (std::holds_alternative<UnknownLayout>(reading)) {
        return Notice{bankimport::messages::unknownLayoutText(command.statementPath),
                      NoticeIcon::error};
    }
    return bankimport::previewImport(document, command.account, std::get<Statement>(reading), settings);
}

}  // namespace

ImportOutcome importStatement(const Command& command, std::ostream& report, std::ostream& err) {
    const auto bytes = readGivenFile(command.statementPath);
    if (!bytes) {
        // Reuses the rows-file message, which reads as "could not read file … check the name".
        return {Notice{"ファイル「" + command.statementPath + "」" + messages::kRowsFileUnreadable,
                       NoticeIcon::error}};
    }
    const std::string rulesPath =
        command.rulesPath.empty() ? bankimport::rulesPathFor(command.file) : command.rulesPath;
    auto loaded = bankimport::loadRulesFile(rulesPath);
    if (auto* refused = std::get_if<Notice>(&loaded)) return {std::move(*refused)};
    const ImportSettings& settings = std::get<ImportSettings>(loaded);

    // The dry run prints the same preview and breaks but no closing balance.
    if (command.dryRun) {
        LedgerDocument document;
        if (const OpenStatus status = openLedgerFile(document, command.file);
            status != OpenStatus::opened) {
            return {noticeFor(status)};
        }
        // The raw-bytes notice is only printed; the preview still goes ahead.
        if (const auto rawBytes = rawBytesNotice(document)) err << rawBytes->text << '\n';
        auto preview = previewOf(document, command, settings, *bytes);
        if (auto* refused = std::get_if<Notice>(&preview)) return {std::move(*refused)};
        writePreview(std::get<ImportPreview>(preview), report);
        tellBreaks(std::get<ImportPreview>(preview), err);
        return {};
    }

    // Set inside the callback, so the outcome can tell a stop for breaks apart from a normal run,
    // which also books no failure.
    bool stopped = false;
    std::optional<ImportPreview> booked;
    const ReportFailure failure = bookIntoLedger(
        command.file,
        [&](const LedgerDocument& document) -> std::variant<std::vector<LedgerStep>, Notice> {
            auto preview = previewOf(document, command, settings, *bytes);
            if (auto* refused = std::get_if<Notice>(&preview)) return std::move(*refused);
            ImportPreview& lines = std::get<ImportPreview>(preview);
            writePreview(lines, report);
            tellBreaks(lines, err);
            if (!lines.breaks.empty() && !command.acceptBreaks) {
                stopped = true;
                return std::vector<LedgerStep>{};
            }
            // The steps are taken before lines is moved into booked, because importSteps reads it.
            auto steps = bankimport::importSteps(document, lines);
            booked = std::move(lines);
            return steps;
        },
        err,
        [&](const LedgerDocument& document) {
            // booked is set only when steps were returned, so a stop for breaks or a refusal tells
            // no closing balance.
            if (booked) tellClosingBalance(document, *booked, err);
        });
    if (failure) return {failure};
    return {std::nullopt, stopped};
}

}  // namespace tallyleaf::cli
