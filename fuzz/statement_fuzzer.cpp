// Feeds arbitrary bytes to what an import reads from outside: a statement file downloaded from a
// bank, or the rules file a person edits. The first byte says which (fuzz/statement_input.h).
//
// A statement read must hold what the import relies on (dates in the ledger's form, money one
// way and never negative, 16-byte identities) and go through the whole import against a small
// book: preview, steps, booking, and a second preview that finds every line booked. Rules read
// must be written back as a text that reads as the same rules, and run in a preview.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bankimport/balance_proof.h"
#include "bankimport/import_preview.h"
#include "bankimport/import_rules.h"
#include "bankimport/line_identity.h"
#include "bankimport/rules_file.h"
#include "bankimport/statement_reader.h"
#include "fuzz/statement_input.h"
#include "ledger/attributes.h"
#include "ledger/conversions.h"
#include "ledger/ledger_document.h"
#include "ledger/recovery_log.h"

namespace {

using namespace tallyleaf;
using namespace tallyleaf::bankimport;

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::string_view kAccount = "普通預金";

StatementLine moneyLine(std::string date, std::string description, std::int64_t out,
                        std::int64_t in) {
    return {1, std::move(date), std::move(description), "", out, in, std::nullopt, ""};
}

std::string identityOf(std::string_view account, const StatementLine& line) {
    return lineIdentities(account, Statement{"", {line}, false}).front();
}

JournalRow bookRow(const LedgerDocument& document, const char* date, const char* debit,
                   const char* credit, const char* amount, const char* description,
                   RowAttributes attributes = {}) {
    const auto key = makeCodeDateKey(date, document.findAccountByName(debit));
    return {date,   debit,       amount,           credit,
            amount, description, key.value_or(""), std::move(attributes)};
}

// A shop in 税抜経理 whose books hold, of the sample bank statement's lines, one imported before,
// one typed by hand, one 税抜経理 pair typed by its gross, and one the other side of a transfer
// imported from 普通預金２; and a few rows to learn from.
LedgerDocument makeBook() {
    LedgerDocument document;
    document.company = {
        "山田商店", "12月期末", "2025年度", {TaxSettings::Bookkeeping::taxExcluded}};
    document.replaceChart({
        {"101", "現金", "資産", "流動資産", "当座資産", "0"},
        {"111", "普通預金", "資産", "流動資産", "当座資産", "1,200,000"},
        {"112", "普通預金２", "資産", "流動資産", "当座資産", "300,000"},
        {"141", "仮払金", "資産", "流動資産", "", "0"},
        {"181", "仮払消費税", "資産", "流動資産", "", "0"},
        {"211", "未払金", "負債", "流動負債", "", "0"},
        {"221", "仮受金", "負債", "流動負債", "", "0"},
        {"231", "仮受消費税", "負債", "流動負債", "", "0"},
        {"411", "売上高", "収益", "営業収益", "", "0"},
        {"511", "通信費", "費用", "販売費及び一般管理費", "", "0"},
        {"512", "地代家賃", "費用", "販売費及び一般管理費", "", "0"},
        {"513", "水道光熱費", "費用", "販売費及び一般管理費", "", "0"},
    });
    const RowAttributes landlord{"青葉不動産", "T1234567890123", TaxCode::taxablePurchase10};
    const RowAttributes imported{
        "", "", TaxCode::none,
        identityOf(kAccount, moneyLine("2025/01/06", "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", 0, 330000))};
    const RowAttributes transfer{
        "", "", TaxCode::none,
        identityOf("普通預金２", moneyLine("2025/02/20", "振替 ﾌﾂｳﾖｷﾝ", 88000, 0))};
    RowAttributes pairEntry{"", "", TaxCode::taxablePurchase10};
    pairEntry.taxLink = 1;
    RowAttributes pairTax;
    pairTax.taxLink = 1;
    pairTax.isTaxRow = true;
    const auto& d = document;
    document.replaceJournal({
        bookRow(d, "2024/11/27", "地代家賃", "普通預金", "100,000", "ﾔﾁﾝ ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ", landlord),
        bookRow(d, "2024/12/27", "地代家賃", "普通預金", "100,000", "ﾔﾁﾝ ｶ)ｱｵﾊﾞﾌﾄﾞｳｻﾝ", landlord),
        bookRow(d, "2024/12/10", "通信費", "普通預金", "7,800", "ﾃﾞﾝﾜﾘﾖｳ"),
        bookRow(d, "2025/01/06", "普通預金", "売上高", "330,000", "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", imported),
        bookRow(d, "2025/01/10", "通信費", "普通預金", "8,580", "電話料"),
        bookRow(d, "2025/01/15", "水道光熱費", "普通預金", "11,300", "電気料", pairEntry),
        bookRow(d, "2025/01/15", "仮払消費税", "普通預金", "1,130", "電気料", pairTax),
        bookRow(d, "2025/02/20", "普通預金", "普通預金２", "88,000", "振替", transfer),
    });
    return document;
}

const LedgerDocument& book() {
    static const LedgerDocument document = makeBook();
    return document;
}

ImportRule makeRule(MatchKind match, std::string pattern, std::string counterAccount) {
    ImportRule rule;
    rule.match = match;
    rule.pattern = std::move(pattern);
    rule.counterAccount = std::move(counterAccount);
    return rule;
}

// Rules of every kind, one of them naming an account the chart lacks.
ImportSettings makeSettings() {
    ImportSettings settings;
    auto electricity = makeRule(MatchKind::contains, "ﾃﾞﾝｷ", "水道光熱費");
    electricity.taxCode = TaxCode::taxablePurchase10;
    auto sales = makeRule(MatchKind::regex, "^振込.*シヨウジ$", "売上高");
    sales.direction = Direction::in;
    sales.party = "山田商事";
    sales.taxCode = TaxCode::taxableSales10;
    auto small = makeRule(MatchKind::beginsWith, "ｶ)", "消耗品費");
    small.maxAmount = 30000;
    small.direction = Direction::out;
    auto fee = makeRule(MatchKind::equals, "ﾌﾘｺﾐﾃｽｳﾘﾖｳ", "通信費");
    fee.account = std::string(kAccount);
    fee.description = "振込手数料";
    settings.rules = {electricity, sales, small, fee};
    return settings;
}

const ImportSettings& settings() {
    static const ImportSettings fixed = makeSettings();
    return fixed;
}

// Lines for rules read from a file to decide.
Statement makeFixedStatement() {
    Statement statement{"銀行明細", {}, false};
    statement.lines = {
        moneyLine("2025/01/06", "振込 ｶ)ﾔﾏﾀﾞｼﾖｳｼﾞ", 0, 330000),
        moneyLine("2025/01/12", "ﾃﾞﾝｷﾘﾖｳ", 12430, 0),
        moneyLine("2025/01/20", "ＡＯＢＡ　ＯＮＬＩＮＥ　ＳＨＯＰ", 3280, 0),
        moneyLine("2025/01/31", "ﾌﾘｺﾐﾃｽｳﾘﾖｳ", 440, 0),
        moneyLine("2025/02/28", "ﾘｿｸ", 0, 12),
    };
    for (std::size_t i = 0; i < statement.lines.size(); ++i) statement.lines[i].line = i + 2;
    return statement;
}

const Statement& fixedStatement() {
    static const Statement statement = makeFixedStatement();
    return statement;
}

bool isSlashedDate(const std::string& text) {
    const auto date = parseDateText(text);
    return date && formatDate(*date, DatePattern::slashed) == text;
}

void checkLines(const Statement& statement) {
    std::size_t previousLine = 0;
    for (const StatementLine& line : statement.lines) {
        check(line.line > previousLine);
        previousLine = line.line;
        check(isSlashedDate(line.date));
        check(line.paidOut >= 0 && line.paidIn >= 0);
        check((line.paidOut > 0) != (line.paidIn > 0));
        check(line.balance.has_value() == statement.hasBalance);
    }
}

void checkIdentities(const Statement& statement, const std::vector<std::string>& identities) {
    check(identities.size() == statement.lines.size());
    for (const std::string& identity : identities) {
        check(identity.size() == kImportIdWidth);
        check(std::ranges::all_of(identity, [](char c) { return c > ' ' && c < 0x7F; }));
        check(isIdentityOfAccount(identity, kAccount));
    }
}

// Runs the preview and books its steps; the document as they leave it, when they book.
std::optional<LedgerDocument> previewAndBook(const Statement& statement,
                                             const ImportSettings& rules) {
    const ImportPreview preview = previewImport(book(), kAccount, statement, rules);
    check(preview.lines.size() == statement.lines.size());
    check(preview.breaks == balanceBreaks(statement));
    const auto steps = importSteps(book(), preview);
    if (const auto* refusal = std::get_if<Notice>(&steps)) {
        check(!refusal->text.empty());
        return std::nullopt;
    }
    LedgerDocument booked = book();
    for (const LedgerStep& step : std::get<std::vector<LedgerStep>>(steps)) {
        check(applyChanges(booked, step.changes));
    }
    return booked;
}

void checkStatement(std::string_view bytes) {
    const StatementReading reading = readStatement(bytes, {});
    if (const auto* refusal = std::get_if<Notice>(&reading)) {
        check(!refusal->text.empty());
        return;
    }
    if (const auto* unknown = std::get_if<UnknownLayout>(&reading)) {
        check(unknown->leadingRecords.size() <= kHeaderSearchRecords);
        return;
    }
    const Statement& statement = std::get<Statement>(reading);
    checkLines(statement);
    for (const BalanceBreak& gap : balanceBreaks(statement)) {
        check(gap.lineBefore < gap.lineAfter);
        check(!breakMessage(gap).empty());
    }
    const std::vector<std::string> identities = lineIdentities(kAccount, statement);
    checkIdentities(statement, identities);

    const auto booked = previewAndBook(statement, settings());
    // The same file again books nothing twice: every line is in the books now. Lines that share
    // an identity (a bank's row number given twice) are one line to the books.
    if (!booked) return;
    if (std::set<std::string>(identities.begin(), identities.end()).size() != identities.size()) {
        return;
    }
    const ImportPreview again = previewImport(*booked, kAccount, statement, settings());
    for (const PreviewLine& line : again.lines) check(line.state == LineState::duplicate);
}

void checkRules(std::string_view text) {
    const auto parsed = parseRulesText(text);
    if (const auto* refusal = std::get_if<Notice>(&parsed)) {
        check(!refusal->text.empty());
        return;
    }
    const ImportSettings& read = std::get<ImportSettings>(parsed);
    const std::string written = rulesText(read);
    const auto reread = parseRulesText(written);
    check(std::holds_alternative<ImportSettings>(reread));
    check(std::get<ImportSettings>(reread) == read);
    check(rulesText(std::get<ImportSettings>(reread)) == written);

    const RuleSet rules(read.rules);
    for (const StatementLine& line : fixedStatement().lines) {
        const auto decided = rules.firstMatch(kAccount, line);
        check(!decided || *decided < read.rules.size());
    }
    previewAndBook(fixedStatement(), read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (fuzzing::statementInputKind(data[0])) {
        case fuzzing::StatementInputKind::statementFile:
            checkStatement(rest);
            break;
        case fuzzing::StatementInputKind::rulesFile:
            checkRules(rest);
            break;
    }
    return 0;
}
