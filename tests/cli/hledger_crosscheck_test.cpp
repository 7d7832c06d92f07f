// Exports a generated book with tallyleaf-report export-journal and checks that hledger finds
// the same balance for every account as the balance inquiry, and that ledger-cli reads the
// journal too. Names with a colon, brackets and blanks test the export's renaming.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/journal_export.h"
#include "generalledger/account_balance.h"
#include "ledger/ledger_file.h"
#include "ledger/tax_code.h"
#include "tests/cli/process_runner.h"
#include "tests/support/large_ledger_generator.h"

namespace tallyleaf::cli {
namespace {

using tallyleaf::testing::runProcess;
using tallyleaf::testing::ScratchDirectory;

struct PartyName {
    std::string stored;
    std::string payee;  // as hledger reads it back
};
// A bar would end hledger's payee and a semicolon start a comment; a leading '*' is a status.
const std::vector<PartyName> kParties{
    {"文具店", "文具店"},
    {"", ""},
    {"株式会社 A|B", "株式会社 A｜B"},
    {"*青果;やまだ\u3000本店", "＊青果；やまだ 本店"},
};

LedgerDocument generatedBook() {
    LedgerDocument generated = tallyleaf::testing::generateLargeLedger({60, 3000, 2004, 7});
    const std::map<std::string, std::string> renamed{
        {"預金1", "預金:本店"}, {"未払金2", "未払金 (東京)"}, {"資本金3", "資本金\u3000 [旧]"}};
    auto rename = [&](const std::string& name) {
        const auto found = renamed.find(name);
        return found == renamed.end() ? name : found->second;
    };
    std::vector<AccountRow> accounts = generated.accounts();
    for (auto& account : accounts) account.name = rename(account.name);
    std::vector<JournalRow> rows = generated.journal().toRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        JournalRow& row = rows[i];
        row.debitAccount = rename(row.debitAccount);
        row.creditAccount = rename(row.creditAccount);
        // Most rows carry a 取引先 or a 税区分, some both, some neither.
        const auto& party = kParties[i % kParties.size()];
        row.attributes.party = party.stored;
        row.attributes.taxCode = kAllTaxCodes[i % kAllTaxCodes.size()];
    }
    generated.replaceChart(std::move(accounts));
    generated.replaceJournal(std::move(rows));
    return generated;
}

// hledger's "bal -O csv": "account","JPY 123.0" per line after the header.
std::map<std::string, CurrencyValue> hledgerBalances(const std::string& csv) {
    std::map<std::string, CurrencyValue> balances;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const auto split = line.find("\",\"");
        if (line.size() < 2 || split == std::string::npos) continue;
        const std::string account = line.substr(1, split - 1);
        std::string amount = line.substr(split + 3, line.rfind('"') - split - 3);
        if (amount.rfind("JPY ", 0) == 0) amount.erase(0, 4);
        const auto parsed = parseAmount(amount);
        EXPECT_TRUE(parsed.ok()) << line;
        balances[account] = parsed.value;
    }
    return balances;
}

TEST(HledgerCrossCheckTest, EveryAccountBalanceMatchesTheBalanceInquiry) {
    ScratchDirectory scratch;
    LedgerDocument book = generatedBook();
    const std::string ledgerPath = scratch.file("book.tlyb");
    ASSERT_EQ(saveLedgerFile(book, ledgerPath).status, SaveStatus::saved);

    const auto exported = runProcess({TALLYLEAF_REPORT_BINARY, "export-journal", ledgerPath});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string journalPath = scratch.file("book.journal");
    tallyleaf::testing::writeWholeFile(journalPath, exported.out);

    // The end of September (hledger's end date is exclusive) and the whole journal.
    const std::vector<std::pair<std::vector<std::string>, CalendarDate>> asOf{
        {{"--end", "2004-10-01"}, {2004, 9, 30}},
        {{}, {2005, 3, 31}},
    };
    for (const auto& [period, date] : asOf) {
        std::vector<std::string> argv{"hledger", "-f", journalPath, "bal",
                                      "--flat",  "-N", "-O",        "csv"};
        argv.insert(argv.end(), period.begin(), period.end());
        const auto hledger = runProcess(argv);
        ASSERT_EQ(hledger.exitCode, 0)
            << "hledger (Debian package hledger) must be installed: " << hledger.err;
        const auto balances = hledgerBalances(hledger.out);

        for (const AccountRow& account : book.accounts()) {
            const auto computed = computeAccountBalance(book, account.name, date);
            ASSERT_TRUE(std::holds_alternative<CurrencyValue>(computed))
                << std::get<Notice>(computed).text;
            const CurrencyValue expected = std::get<CurrencyValue>(computed);
            const auto found = balances.find(exportedAccountName(book, account.name));
            // hledger leaves out accounts whose balance is zero.
            const CurrencyValue debitPositive =
                found == balances.end() ? CurrencyValue{} : found->second;
            const bool debitSide = account.class1 == "資産" || account.class1 == "費用";
            const CurrencyValue ownSide = debitSide ? debitPositive : *debitPositive.negated();
            EXPECT_EQ(ownSide, expected)
                << account.name << " at " << date.year << "/" << date.month << "/" << date.day;
        }
    }

    const auto ledgerCli = runProcess({"ledger", "-f", journalPath, "bal"});
    EXPECT_EQ(ledgerCli.exitCode, 0) << "ledger (Debian package ledger) must be installed";
    EXPECT_EQ(ledgerCli.err, "");
}

// Each tool finds a row by its 取引先 and its 税区分: hledger's payee and tag, ledger-cli's tag.
TEST(HledgerCrossCheckTest, BothToolsReadThePayeeAndTheTaxCodeTag) {
    ScratchDirectory scratch;
    LedgerDocument book = generatedBook();
    const std::string ledgerPath = scratch.file("book.tlyb");
    ASSERT_EQ(saveLedgerFile(book, ledgerPath).status, SaveStatus::saved);
    const auto exported = runProcess({TALLYLEAF_REPORT_BINARY, "export-journal", ledgerPath});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string journalPath = scratch.file("book.journal");
    tallyleaf::testing::writeWholeFile(journalPath, exported.out);

    // Two postings a row; the opening transaction has neither a payee nor a tag.
    std::map<std::string, std::size_t> postingsByPayee;
    std::map<std::string, std::size_t> postingsByCode;
    for (const JournalRowView row : book.journal()) {
        for (const PartyName& party : kParties) {
            if (!party.stored.empty() && row.attributes.party == party.stored) {
                postingsByPayee[party.payee] += 2;
            }
        }
        postingsByCode[std::string(taxCodeLabel(row.attributes.taxCode))] += 2;
    }
    auto lines = [](const std::string& text) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    };

    for (const PartyName& party : kParties) {
        if (party.payee.empty()) continue;
        const auto found = runProcess(
            {"hledger", "-f", journalPath, "reg", "-O", "csv", "payee:^" + party.payee + "$"});
        ASSERT_EQ(found.exitCode, 0) << found.err;
        EXPECT_EQ(lines(found.out).size() - 1, postingsByPayee[party.payee]) << party.payee;
    }

    for (const TaxCode code : kAllTaxCodes) {
        if (code == TaxCode::none) continue;
        const std::string label(taxCodeLabel(code));
        // hledger's tag query is a regular expression, and labels hold "%" and brackets only.
        const auto tagged = runProcess(
            {"hledger", "-f", journalPath, "reg", "-O", "csv", "tag:税区分=^" + label + "$"});
        ASSERT_EQ(tagged.exitCode, 0) << tagged.err;
        EXPECT_EQ(lines(tagged.out).size() - 1, postingsByCode[label]) << label;
    }

    const auto ledgerTags = runProcess(
        {"ledger", "-f", journalPath, "reg", "--format", "%(payee)|%(tag(\"税区分\"))\n"});
    ASSERT_EQ(ledgerTags.exitCode, 0) << ledgerTags.err;
    std::map<std::string, std::size_t> ledgerCodes;
    const std::string opening = std::string(kOpeningBalancesAccount) + "|";
    for (const auto& line : lines(ledgerTags.out)) {
        if (line != opening) ++ledgerCodes[line.substr(line.rfind('|') + 1)];
    }
    EXPECT_EQ(ledgerCodes, postingsByCode);
}

}  // namespace
}  // namespace tallyleaf::cli
