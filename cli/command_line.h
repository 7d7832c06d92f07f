// The arguments of tallyleaf-report, read into one command without touching any file, so that
// every usage error is found before the ledger is opened.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generalledger/journal_search.h"
#include "generalledger/report_period.h"
#include "ledger/notice.h"

namespace tallyleaf::cli {

enum class CommandKind {
    help,
    ledger,
    pl,
    bs,
    balance,
    journal,
    accounts,
    exportJournal,
    workbook,
    nextYear,
    tb,
    search,
    history,
    append,
    tax,
    importStatement,
};

inline bool sameSearch(const JournalSearch& a, const JournalSearch& b) {
    return a.fromDate == b.fromDate && a.toDate == b.toDate && a.minAmount == b.minAmount &&
           a.maxAmount == b.maxAmount && a.account == b.account && a.side == b.side &&
           a.text == b.text && a.party == b.party;
}

struct Command {
    CommandKind kind = CommandKind::help;
    std::string file;
    std::string account;  // ledger and balance; next-year's --retained
    std::string date;     // balance
    // ledger, pl, bs, tb, tax and workbook; all unless an option says otherwise
    ReportPeriod period;
    bool carryForward = false;
    std::string xlsPath;  // where the workbook is saved (--xls, or workbook's OUT); empty for CSV
    std::string pdfPath;  // where its pages are saved instead (--pdf, or workbook's OUT.pdf)
    std::string templateDirectory;  // where the templates are; empty for the working directory
    std::string newLedgerPath;      // next-year's NEWFILE
    JournalSearch search;           // search's conditions, as given
    std::string rowsPath;           // append's ROWS.csv
    bool gross = false;             // append --gross
    std::string statementPath;      // import's STATEMENT.csv; its --account is `account`
    std::string layoutName;         // import --layout
    std::string rulesPath;          // import --rules; empty for the file beside the ledger
    bool dryRun = false;            // import --dry-run
    bool acceptBreaks = false;      // import --accept-breaks

    friend bool operator==(const Command& a, const Command& b) {
        return a.kind == b.kind && a.file == b.file && a.account == b.account && a.date == b.date &&
               a.period.periodKind == b.period.periodKind &&
               a.period.fromText == b.period.fromText && a.period.toText == b.period.toText &&
               a.carryForward == b.carryForward && a.xlsPath == b.xlsPath &&
               a.pdfPath == b.pdfPath && a.templateDirectory == b.templateDirectory &&
               a.newLedgerPath == b.newLedgerPath && sameSearch(a.search, b.search) &&
               a.rowsPath == b.rowsPath && a.gross == b.gross &&
               a.statementPath == b.statementPath && a.layoutName == b.layoutName &&
               a.rulesPath == b.rulesPath && a.dryRun == b.dryRun &&
               a.acceptBreaks == b.acceptBreaks;
    }
};

struct UsageError {
    Notice notice;  // one line, Japanese and English

    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// `arguments` excludes the program name. --help (or -h) anywhere asks for help; "--" ends the
// options, so an account name may begin with a minus sign.
std::variant<Command, UsageError> parseCommandLine(std::span<const std::string_view> arguments);

// The date texts the command carries that must pass isDateText, in the order they are checked.
std::vector<std::string> dateArguments(const Command& command);

}  // namespace tallyleaf::cli
