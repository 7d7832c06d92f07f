/*
 * Checks parseCommandLine, which turns the arguments after the program name into either a filled
 * Command or a UsageError carrying a notice. Small builders assemble each expected Command from a
 * default one, field by field, so a case names only what its arguments set; the comparison relies
 * on Command's equality. One test covers accepted forms, one requires every refused form to give a
 * non-empty notice, one pins the exact wording of the first fault reported, and the last checks
 * dateArguments, which lists the date strings a command carries.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tallyleaf::cli {
namespace {

std::variant<Command, UsageError> parse(const std::vector<std::string_view>& arguments) {
    return parseCommandLine(arguments);
}

// The defaults match an unset Command: empty strings, an empty period and no carry-forward. The
// account field also carries the retained-earnings account for next-year and the statement's
// account for import, as the builders below show.
Command command(CommandKind kind, std::string file, std::string account = {},
                ReportPeriod period = {}, bool carryForward = false, std::string date = {}) {
    Command c;
    c.kind = kind;
    c.file = std::move(file);
    c.account = std::move(account);
    c.period = std::move(period);
    c.carryForward = carryForward;
    c.date = std::move(date);
    return c;
}

Command journalWorkbook(std::string file, std::string xls, std::string templates = {}) {
    Command c = command(CommandKind::journal, std::move(file));
    c.xlsPath = std::move(xls);
    c.templateDirectory = std::move(templates);
    return c;
}

// Takes a finished Command by value and adds the workbook path and template folder, so any command
// kind can be marked as writing a workbook; savedAsPdf does the same with the PDF path.
Command savedAs(Command c, std::string xls, std::string templates = {}) {
    c.xlsPath = std::move(xls);
    c.templateDirectory = std::move(templates);
    return c;
}

// The retained-earnings account travels in account, the field that ledger uses for its account,
// and the second positional argument becomes newLedgerPath.
Command nextYear(std::string file, std::string newFile, std::string retained) {
    Command c = command(CommandKind::nextYear, std::move(file), std::move(retained));
    c.newLedgerPath = std::move(newFile);
    return c;
}

Command savedAsPdf(Command c, std::string pdf, std::string templates = {}) {
    c.pdfPath = std::move(pdf);
    c.templateDirectory = std::move(templates);
    return c;
}

// Every append and search case uses the ledger a.tlyb, so only the fields specific to the command
// vary.
Command appendCommand(std::string rows, bool gross) {
    Command c = command(CommandKind::append, "a.tlyb");
    c.rowsPath = std::move(rows);
    c.gross = gross;
    return c;
}

Command importCommand(std::string statement, std::string account) {
    Command c = command(CommandKind::importStatement, "a.tlyb", std::move(account));
    c.statementPath = std::move(statement);
    return c;
}

// Starts from the statement 明細.csv and account 普通預金 that every full import case uses; only the
// layout, rules file and the two flags vary.
Command importWith(std::string layout, std::string rules, bool dryRun, bool acceptBreaks) {
    Command c = importCommand("明細.csv", "普通預金");
    c.layoutName = std::move(layout);
    c.rulesPath = std::move(rules);
    c.dryRun = dryRun;
    c.acceptBreaks = acceptBreaks;
    return c;
}

// JournalSearch is brace-initialised in field order: from, to, min, max, account, side, text and
// then party. The --party case confirms this by placing its value eighth.
Command search(JournalSearch conditions) {
    Command c = command(CommandKind::search, "a.tlyb");
    c.search = std::move(conditions);
    return c;
}

struct ValidCase {
    std::vector<std::string_view> arguments;
    Command expected;
};

TEST(CommandLineTest, ReadsEveryCommandAndOption) {
    // A to-date period has no start; only the end date is set.
    const ReportPeriod range{PeriodKind::range, "2004/4/1", "2004/12/31"};
    const ReportPeriod toDate{PeriodKind::toDate, {}, "2004/9/30"};
    // Options may stand anywhere among the positional arguments. A value-taking option takes the
    // next argument even when it starts with '-', so --min -300, --account -現金 and --retained -元入金
    // keep their dash. For workbook, the ending of OUT picks the format: .pdf in either case means
    // PDF, but a name that is only .pdf, or pdf.xls, stays a workbook. --help or -h anywhere gives
    // a default Command, even after an unknown command.
    const std::vector<ValidCase> cases{
        {{"ledger", "a.tlyb", "現金"}, command(CommandKind::ledger, "a.tlyb", "現金")},
        {{"ledger", "a.tlyb", "現金", "--all", "--carry-forward"},
         command(CommandKind::ledger, "a.tlyb", "現金", {}, true)},
        {{"ledger", "a.tlyb", "現金", "--range", "2004/4/1", "2004/12/31"},
         command(CommandKind::ledger, "a.tlyb", "現金", range)},
        // Options may stand before the positional arguments.
        {{"ledger", "--carry-forward", "--to-date", "2004/9/30", "a.tlyb", "現金"},
         command(CommandKind::ledger, "a.tlyb", "現金", toDate, true)},
        // After "--" a name that looks like an option is an account.
        {{"ledger", "a.tlyb", "--", "--all"}, command(CommandKind::ledger, "a.tlyb", "--all")},
        {{"pl", "a.tlyb"}, command(CommandKind::pl, "a.tlyb")},
        {{"pl", "a.tlyb", "--range", "2004/4/1", "2004/12/31"},
         command(CommandKind::pl, "a.tlyb", {}, range)},
        {{"bs", "a.tlyb", "--to-date", "2004/9/30"},
         command(CommandKind::bs, "a.tlyb", {}, toDate)},
        {{"tb", "a.tlyb", "--range", "2004/4/1", "2004/12/31", "--xls", "tb.xls"},
         savedAs(command(CommandKind::tb, "a.tlyb", {}, range), "tb.xls")},
        {{"tax", "a.tlyb"}, command(CommandKind::tax, "a.tlyb")},
        {{"tax", "--range", "2004/4/1", "2004/12/31", "a.tlyb", "--pdf", "tax.pdf"},
         savedAsPdf(command(CommandKind::tax, "a.tlyb", {}, range), "tax.pdf")},
        {{"balance", "a.tlyb", "現金", "2004/1/10"},
         command(CommandKind::balance, "a.tlyb", "現金", {}, false, "2004/1/10")},
        {{"journal", "a.tlyb"}, command(CommandKind::journal, "a.tlyb")},
        {{"accounts", "a.tlyb"}, command(CommandKind::accounts, "a.tlyb")},
        {{"export-journal", "a.tlyb"}, command(CommandKind::exportJournal, "a.tlyb")},
        // A lone "-" is an ordinary argument (the file name "-").
        {{"journal", "-"}, command(CommandKind::journal, "-")},
        {{"journal", "a.tlyb", "--xls", "仕訳帳.xls"}, journalWorkbook("a.tlyb", "仕訳帳.xls")},
        {{"journal", "--templates", "/opt/t", "--xls", "o.xls", "a.tlyb"},
         journalWorkbook("a.tlyb", "o.xls", "/opt/t")},
        {{"pl", "a.tlyb", "--range", "2004/4/1", "2004/12/31", "--xls", "pl.xls"},
         savedAs(command(CommandKind::pl, "a.tlyb", {}, range), "pl.xls")},
        {{"bs", "--xls", "bs.xls", "--templates", "t", "a.tlyb", "--to-date", "2004/9/30"},
         savedAs(command(CommandKind::bs, "a.tlyb", {}, toDate), "bs.xls", "t")},
        {{"ledger", "a.tlyb", "現金", "--carry-forward", "--xls", "l.xls"},
         savedAs(command(CommandKind::ledger, "a.tlyb", "現金", {}, true), "l.xls")},
        // The workbook's OUT is its second argument; --templates needs no --xls there.
        {{"workbook", "a.tlyb", "元帳.xls"},
         savedAs(command(CommandKind::workbook, "a.tlyb"), "元帳.xls")},
        {{"workbook", "--templates", "t", "a.tlyb", "o.xls", "--to-date", "2004/9/30",
          "--carry-forward"},
         savedAs(command(CommandKind::workbook, "a.tlyb", {}, toDate, true), "o.xls", "t")},
        {{"workbook", "a.tlyb", "o.xls", "--range", "2004/4/1", "2004/12/31"},
         savedAs(command(CommandKind::workbook, "a.tlyb", {}, range), "o.xls")},
        {{"next-year", "a.tlyb", "b.tlyb", "--retained", "繰越利益剰余金"},
         nextYear("a.tlyb", "b.tlyb", "繰越利益剰余金")},
        {{"next-year", "--retained", "-元入金", "a.tlyb", "--", "-b.tlyb"},
         nextYear("a.tlyb", "-b.tlyb", "-元入金")},
        {{"journal", "a.tlyb", "--pdf", "仕訳帳.pdf"},
         savedAsPdf(command(CommandKind::journal, "a.tlyb"), "仕訳帳.pdf")},
        {{"pl", "--templates", "t", "a.tlyb", "--pdf", "pl.pdf"},
         savedAsPdf(command(CommandKind::pl, "a.tlyb"), "pl.pdf", "t")},
        {{"bs", "a.tlyb", "--pdf", "bs"}, savedAsPdf(command(CommandKind::bs, "a.tlyb"), "bs")},
        {{"ledger", "a.tlyb", "現金", "--pdf", "l.pdf", "--carry-forward"},
         savedAsPdf(command(CommandKind::ledger, "a.tlyb", "現金", {}, true), "l.pdf")},
        // The workbook's OUT is a PDF by its ending, in either case.
        {{"workbook", "a.tlyb", "元帳.pdf"},
         savedAsPdf(command(CommandKind::workbook, "a.tlyb"), "元帳.pdf")},
        {{"workbook", "a.tlyb", "元帳.PDF", "--templates", "t"},
         savedAsPdf(command(CommandKind::workbook, "a.tlyb"), "元帳.PDF", "t")},
        {{"workbook", "a.tlyb", ".pdf"}, savedAs(command(CommandKind::workbook, "a.tlyb"), ".pdf")},
        {{"workbook", "a.tlyb", "pdf.xls"},
         savedAs(command(CommandKind::workbook, "a.tlyb"), "pdf.xls")},
        {{"search", "a.tlyb"}, search({})},
        {{"search", "--to", "2004/9/30", "a.tlyb", "--min", "-300", "--max", "1,000", "--from",
          "2004/4/1", "--text", "ＡＢＣ", "--side", "credit", "--account", "-現金"},
         search({"2004/4/1", "2004/9/30", "-300", "1,000", "-現金", SearchSide::credit, "ＡＢＣ"})},
        {{"search", "a.tlyb", "--account", "現金", "--side", "debit"},
         search({"", "", "", "", "現金", SearchSide::debit, ""})},
        // 取引先 with the date and amount ranges: the three conditions the electronic books need.
        {{"search", "a.tlyb", "--party", "文具店", "--from", "2025/4/1", "--max", "5,000"},
         search({"2025/4/1", "", "", "5,000", "", SearchSide::either, "", "文具店"})},
        {{"append", "a.tlyb", "rows.csv"}, appendCommand("rows.csv", false)},
        {{"append", "--gross", "a.tlyb", "仕訳.csv"}, appendCommand("仕訳.csv", true)},
        {{"import", "a.tlyb", "明細.csv", "--account", "普通預金"},
         importCommand("明細.csv", "普通預金")},
        // --account is the statement's account here, not search's condition.
        {{"import", "--account", "普通預金", "--layout", "○○銀行", "--rules", "r.rules",
          "--dry-run", "--accept-breaks", "a.tlyb", "明細.csv"},
         importWith("○○銀行", "r.rules", true, true)},
        {{"--help"}, Command{}},
        {{"bs", "-h"}, Command{}},
        {{"unknown", "--help", "extra"}, Command{}},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.arguments);
        // front() names the command in the failure message; every case here has at least one
        // argument.
        ASSERT_TRUE(std::holds_alternative<Command>(result)) << c.arguments.front();
        EXPECT_EQ(std::get<Command>(result), c.expected) << c.arguments.front();
    }
}

TEST(CommandLineTest, RefusesWhatTheInterfaceDoesNotAllow) {
    // The refused forms group into a few rules: a wrong number of arguments, a period or option
    // the command does not take, an option repeated or left without its value, an empty value or
    // path, and an option that needs a partner, such as --templates without --xls or --pdf, or
    // --side without --account. A misspelt option such as --carryforward is refused too.
    const std::vector<std::vector<std::string_view>> cases{
        {},
        {"report"},
        {"ledger", "a.tlyb"},                                             // no account
        {"ledger", "a.tlyb", "現金", "extra"},                            // one argument too many
        {"ledger", "a.tlyb", "現金", "--range", "2004/4/1"},              // range needs two dates
        {"ledger", "a.tlyb", "現金", "--to-date"},                        // to-date needs its date
        {"ledger", "a.tlyb", "現金", "--all", "--to-date", "2004/9/30"},  // two periods
        {"ledger", "a.tlyb", "現金", "--carry-forward", "--carry-forward"},
        {"ledger", "a.tlyb", "現金", "--carryforward"},
        {"pl", "a.tlyb", "--carry-forward"},
        {"tb", "a.tlyb", "--carry-forward"},
        {"tb", "a.tlyb", "現金"},                               // no account of its own
        {"bs", "a.tlyb", "--range", "2004/4/1", "2004/12/31"},  // a balance sheet has no range
        {"tax", "a.tlyb", "--to-date", "2004/9/30"},  // a return's period has its first day
        {"tax", "a.tlyb", "--range", "2004/4/1"},
        {"tax", "a.tlyb", "--all", "--range", "2004/4/1", "2004/12/31"},
        {"tax", "a.tlyb", "現金"},
        {"tax", "a.tlyb", "--carry-forward"},
        {"balance", "a.tlyb", "現金"},  // no date
        {"balance", "a.tlyb", "現金", "2004/1/10", "--all"},
        {"journal"},
        {"journal", "a.tlyb", "b.tlyb"},
        {"journal", "a.tlyb", "--xls"},  // no file name
        {"journal", "a.tlyb", "--xls", "a.xls", "--xls", "b.xls"},
        {"journal", "a.tlyb", "--templates", "/opt/t"},  // templates without --xls
        {"pl", "a.tlyb", "--templates", "/opt/t"},
        {"ledger", "a.tlyb", "現金", "--xls", ""},
        {"bs", "a.tlyb", "--xls", "a.xls", "--range", "2004/4/1", "2004/12/31"},
        {"balance", "a.tlyb", "現金", "2004/1/10", "--xls", "o.xls"},  // no workbook of its own
        {"accounts", "a.tlyb", "--xls", "o.xls"},
        {"export-journal", "a.tlyb", "--templates", "/opt/t"},
        {"workbook", "a.tlyb"},                    // no OUT
        {"workbook", "a.tlyb", ""},                // an empty OUT
        {"workbook", "a.tlyb", "o.xls", "extra"},  // one argument too many
        {"workbook", "a.tlyb", "--xls", "o.xls"},  // OUT is an argument, not --xls
        {"workbook", "a.tlyb", "o.xls", "--templates"},
        {"workbook", "a.tlyb", "o.xls", "--templates", "t", "--templates", "u"},
        {"journal", "a.tlyb", "--xls", "o.xls", "--pdf", "o.pdf"},  // one file a run
        {"journal", "a.tlyb", "--pdf"},
        {"pl", "a.tlyb", "--pdf", "a.pdf", "--pdf", "b.pdf"},
        {"balance", "a.tlyb", "現金", "2004/1/10", "--pdf", "o.pdf"},
        {"workbook", "a.tlyb", "o.xls", "--pdf", "o.pdf"},
        {"accounts", "a.tlyb", "--to-date", "2004/9/30"},
        {"export-journal", "a.tlyb", "--all"},
        {"pl", "a.tlyb", "--", "--help"},   // after "--" even --help is an argument
        {"next-year", "a.tlyb", "b.tlyb"},  // no --retained
        {"next-year", "a.tlyb", "--retained", "資本金"},
        {"next-year", "a.tlyb", "", "--retained", "資本金"},
        {"next-year", "a.tlyb", "b.tlyb", "--retained"},
        {"next-year", "a.tlyb", "b.tlyb", "--retained", ""},
        {"next-year", "a.tlyb", "b.tlyb", "--retained", "資本金", "--retained", "元入金"},
        {"next-year", "a.tlyb", "b.tlyb", "--retained", "資本金", "--all"},
        {"next-year", "a.tlyb", "b.tlyb", "--retained", "資本金", "--xls", "o.xls"},
        {"next-year", "a.tlyb", "b.tlyb", "--retained", "資本金", "--pdf", "o.pdf"},
        {"ledger", "a.tlyb", "現金", "--retained", "資本金"},
        {"search", "a.tlyb", "--side", "debit"},  // a side of no account
        {"search", "a.tlyb", "--account", "現金", "--side", "both"},
        {"search", "a.tlyb", "--account", "現金", "--side", "debit", "--side", "credit"},
        {"search", "a.tlyb", "--from", "2004/4/1", "--from", "2004/5/1"},
        {"search", "a.tlyb", "--text"},
        {"search", "a.tlyb", "--party"},
        {"search", "a.tlyb", "--party", "文具店", "--party", "青果店"},
        {"journal", "a.tlyb", "--party", "文具店"},
        {"search", "a.tlyb", "--min", ""},
        {"search", "a.tlyb", "--range", "2004/4/1", "2004/5/1"},
        {"search", "a.tlyb", "--xls", "o.xls"},
        {"search"},
        {"journal", "a.tlyb", "--from", "2004/4/1"},  // only search has conditions
        {"append", "a.tlyb"},                         // no ROWS.csv
        {"append", "a.tlyb", ""},
        {"append", "a.tlyb", "rows.csv", "--gross", "--gross"},
        {"append", "a.tlyb", "rows.csv", "--all"},
        {"journal", "a.tlyb", "--gross"},
        {"import", "a.tlyb", "明細.csv"},  // no --account
        {"import", "a.tlyb", "--account", "普通預金"},
        {"import", "a.tlyb", "", "--account", "普通預金"},
        {"import", "a.tlyb", "明細.csv", "--account", ""},
        {"import", "a.tlyb", "明細.csv", "--account", "普通預金", "--dry-run", "--dry-run"},
        {"import", "a.tlyb", "明細.csv", "--account", "普通預金", "--text", "x"},
        {"search", "a.tlyb", "--layout", "x"},
        {"append", "a.tlyb", "rows.csv", "--dry-run"},
    };
    for (const auto& arguments : cases) {
        const auto result = parse(arguments);
        std::string shown;
        // The arguments are joined with spaces so the failure message shows the whole command
        // line; an empty case shows as nothing.
        for (const auto argument : arguments) shown += std::string(argument) + " ";
        ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << shown;
        // Only a non-empty notice is required here; the exact wording is pinned by the next test.
        EXPECT_FALSE(std::get<UsageError>(result).notice.text.empty()) << shown;
    }
}

// The first fault found is the one reported, in the words scripts and users already match on.
TEST(CommandLineTest, SaysWhichUsageErrorItFoundFirst) {
    // reason is the whole notice text, Japanese followed by an English gloss in parentheses, and
    // it is compared exactly. Some cases hold more than one fault. With both --xls and --pdf, or
    // with --templates alone, the extra positional b.tlyb goes unreported, so these option checks
    // come before the argument count. An empty value counts as a missing one, as the --retained ""
    // and --party "" cases show.
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view reason;
    } cases[] = {
        {{}, "コマンドがありません (no command given)"},
        {{"frobnicate", "a.tlyb"}, "不明なコマンドです: frobnicate (unknown command)"},
        {{"bs", "a.tlyb", "--range", "2004/4/1", "2004/12/31"},
         "このコマンドには使えないオプションです: --range (option not valid for this command)"},
        {{"balance", "a.tlyb", "現金", "2004/1/10", "--all"},
         "このコマンドには使えないオプションです: --all (option not valid for this command)"},
        {{"pl", "a.tlyb", "--carry-forward"},
         "このコマンドには使えないオプションです: --carry-forward (option not valid for this "
         "command)"},
        {{"ledger", "a.tlyb", "現金", "--retained", "資本金"},
         "このコマンドには使えないオプションです: --retained (option not valid for this command)"},
        {{"journal", "a.tlyb", "--from", "2004/4/1"},
         "このコマンドには使えないオプションです: --from (option not valid for this command)"},
        {{"accounts", "a.tlyb", "--xls", "o.xls"},
         "このコマンドには使えないオプションです: --xls (option not valid for this command)"},
        {{"workbook", "a.tlyb", "--xls", "o.xls"},
         "このコマンドには使えないオプションです: --xls (option not valid for this command)"},
        {{"export-journal", "a.tlyb", "--templates", "/opt/t"},
         "このコマンドには使えないオプションです: --templates (option not valid for this "
         "command)"},
        {{"pl", "a.tlyb", "--templates", "/opt/t"},
         "--templates は --xls か --pdf と一緒に指定してください (--templates goes with --xls or "
         "--pdf)"},
        {{"ledger", "a.tlyb", "現金", "--all", "--to-date", "2004/9/30"},
         "期間は一つだけ指定できます (give at most one period option)"},
        {{"ledger", "a.tlyb", "現金", "--range", "2004/4/1"},
         "オプションの日付が足りません: --range (option needs its dates)"},
        {{"pl", "a.tlyb", "--to-date"},
         "オプションの日付が足りません: --to-date (option needs its dates)"},
        {{"ledger", "a.tlyb", "現金", "--carry-forward", "--carry-forward"},
         "オプションが重複しています: --carry-forward (option repeated)"},
        {{"next-year", "a.tlyb", "b.tlyb", "--retained", "資本金", "--retained", "元入金"},
         "オプションが重複しています: --retained (option repeated)"},
        {{"next-year", "a.tlyb", "b.tlyb", "--retained"},
         "オプションの値がありません: --retained (option needs a value)"},
        {{"next-year", "a.tlyb", "b.tlyb", "--retained", ""},
         "オプションの値がありません: --retained (option needs a value)"},
        {{"search", "a.tlyb", "--text"},
         "オプションの値がありません: --text (option needs a value)"},
        {{"search", "a.tlyb", "--party", ""},
         "オプションの値がありません: --party (option needs a value)"},
        {{"search", "a.tlyb", "--min", ""},
         "オプションの値がありません: --min (option needs a value)"},
        {{"search", "a.tlyb", "--side"},
         "オプションの値がありません: --side (option needs a value)"},
        {{"search", "a.tlyb", "--from", "2004/4/1", "--from"},
         "オプションの値がありません: --from (option needs a value)"},
        {{"search", "a.tlyb", "--account", "現金", "--account", "売上"},
         "オプションが重複しています: --account (option repeated)"},
        {{"search", "a.tlyb", "--account", "現金", "--side", "debit", "--side", "credit"},
         "オプションが重複しています: --side (option repeated)"},
        {{"search", "a.tlyb", "--account", "現金", "--side", "both"},
         "--side には debit か credit を指定してください: both (--side takes debit or credit)"},
        {{"search", "a.tlyb", "--side", "debit"},
         "--side は --account と一緒に指定してください (--side goes with --account)"},
        {{"journal", "a.tlyb", "--xls"},
         "オプションの値がありません: --xls (option needs a value)"},
        {{"journal", "a.tlyb", "--pdf", ""},
         "オプションの値がありません: --pdf (option needs a value)"},
        {{"workbook", "a.tlyb", "o.xls", "--templates"},
         "オプションの値がありません: --templates (option needs a value)"},
        {{"journal", "a.tlyb", "--xls", "a.xls", "--xls"},
         "オプションが重複しています: --xls (option repeated)"},
        {{"workbook", "a.tlyb", "o.xls", "--templates", "t", "--templates", "u"},
         "オプションが重複しています: --templates (option repeated)"},
        {{"journal", "a.tlyb", "b.tlyb", "--xls", "o.xls", "--pdf", "o.pdf"},
         "--xls と --pdf は一緒に指定できません (give --xls or --pdf, not both)"},
        {{"journal", "a.tlyb", "b.tlyb", "--templates", "/opt/t"},
         "--templates は --xls か --pdf と一緒に指定してください (--templates goes with --xls or "
         "--pdf)"},
        {{"workbook", "a.tlyb"}, "引数が足りません (missing arguments)"},
        {{"balance", "a.tlyb", "現金"}, "引数が足りません (missing arguments)"},
        {{"workbook", "a.tlyb", "o.xls", "extra"}, "引数が多すぎます: extra (too many arguments)"},
        {{"pl", "a.tlyb", "--", "--help"}, "引数が多すぎます: --help (too many arguments)"},
        {{"workbook", "a.tlyb", ""}, "保存先のファイル名がありません (OUT.xls is empty)"},
        {{"next-year", "a.tlyb", "", "--retained", "資本金"},
         "新しい帳簿のファイル名がありません (NEWFILE is empty)"},
        {{"next-year", "a.tlyb", "b.tlyb"},
         "--retained で当期純利益を振り替える資本の科目を指定してください (--retained ACCOUNT "
         "is required)"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto argument : c.arguments) shown += std::string(argument) + " ";
        const auto result = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << shown;
        // Exact equality means that any change in wording, or in which fault is found first, fails
        // here.
        EXPECT_EQ(std::get<UsageError>(result).notice.text, c.reason) << shown;
    }
}

// For a range both dates come back, start first. A to-date period gives only its end, even when a
// start string is present. A command with no period and no date gives nothing, and balance's
// positional date comes back alone.
TEST(CommandLineTest, NamesTheDatesToCheckInOrder) {
    Command range = command(CommandKind::ledger, "a", "b", {PeriodKind::range, "F", "T"});
    EXPECT_EQ(dateArguments(range), (std::vector<std::string>{"F", "T"}));
    Command toDate = command(CommandKind::pl, "a", {}, {PeriodKind::toDate, "ignored", "T"});
    EXPECT_EQ(dateArguments(toDate), std::vector<std::string>{"T"});
    EXPECT_TRUE(dateArguments(command(CommandKind::bs, "a")).empty());
    EXPECT_EQ(dateArguments(command(CommandKind::balance, "a", "b", {}, false, "D")),
              std::vector<std::string>{"D"});
}

}  // namespace
}  // namespace tallyleaf::cli
