/*
 * Reads the arguments after the program name into one Command. The first word picks a CommandShape
 * from kShapes. Each later argument is either a positional or an option looked up in kOptions
 * among those that shape takes. checkOption refuses an option's faults before its set function
 * writes into the shared Reading. finish then checks what only the whole line shows and moves the
 * positionals into the command's fields. dateArguments later lists the date texts the parsed
 * command carries.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "cli/cli_messages.h"

namespace tallyleaf::cli {
namespace {

// Where a command's workbook is named: not at all (CSV only), by --xls or --pdf, or by its OUT
// argument (a PDF when it ends in .pdf).
enum class WorkbookTarget { none, xlsOption, outArgument };

// positionals must be matched exactly by finish. The three takes flags and workbook decide,
// through the takenBy functions, which entries of kOptions this command accepts.
struct CommandShape {
    std::string_view word;
    CommandKind kind;
    std::size_t positionals;  // FILE included
    bool takesRange;
    bool takesToDate;
    bool takesCarryForward;
    WorkbookTarget workbook = WorkbookTarget::none;
};

// Looked up by word with find_if, so each word must be unique. balance's 3 positionals are FILE,
// ACCOUNT and DATE, as finish places them.
constexpr std::array<CommandShape, 15> kShapes{{
    {"ledger", CommandKind::ledger, 2, true, true, true, WorkbookTarget::xlsOption},
    {"pl", CommandKind::pl, 1, true, true, false, WorkbookTarget::xlsOption},
    {"bs", CommandKind::bs, 1, false, true, false, WorkbookTarget::xlsOption},
    {"tb", CommandKind::tb, 1, true, true, false, WorkbookTarget::xlsOption},
    {"balance", CommandKind::balance, 3, false, false, false},
    {"journal", CommandKind::journal, 1, false, false, false, WorkbookTarget::xlsOption},
    {"accounts", CommandKind::accounts, 1, false, false, false},
    {"export-journal", CommandKind::exportJournal, 1, false, false, false},
    {"workbook", CommandKind::workbook, 2, true, true, true, WorkbookTarget::outArgument},
    {"next-year", CommandKind::nextYear, 2, false, false, false},
    {"search", CommandKind::search, 1, false, false, false},
    {"history", CommandKind::history, 1, false, false, false},
    {"append", CommandKind::append, 2, false, false, false},
    {"tax", CommandKind::tax, 1, true, false, false, WorkbookTarget::xlsOption},
    {"import", CommandKind::importStatement, 2, false, false, false},
}};

// Builds "japanese: what (english)". For example, kUnknownCommand with "foo" gives "不明なコマンドです: foo
// (unknown command)". Without `what` the colon part is left out.
UsageError error(const messages::UsageReason& reason, std::string_view what = {}) {
    std::string text(reason.japanese);
    if (!what.empty()) text += ": " + std::string(what);
    text += " (" + std::string(reason.english) + ")";
    return {{std::move(text), NoticeIcon::error}};
}

// The command as read so far, with what the command itself does not keep.
struct Reading {
    Command command;
    // setPeriod<PeriodKind::all> changes nothing in command, so only this flag shows that a period
    // option was seen.
    bool periodGiven = false;
    // Set by setSide even when its value is refused. finish uses it to refuse --side without
    // --account.
    bool sideGiven = false;
};

using Values = std::span<const std::string_view>;
using Refusal = std::optional<UsageError>;

// In which order an option's faults are said.
enum class OptionKind {
    flag,       // repeated
    period,     // a second period, then missing dates (which may be empty)
    value,      // repeated, then a missing or empty value
    condition,  // a missing value, then repeated; the value is checked as it is set
};

// `values` is how many following arguments the option consumes. `given` reports an earlier setting
// for the repeat check. `set` writes the value, or refuses it.
struct OptionShape {
    std::string_view name;
    bool (*takenBy)(const CommandShape&);
    OptionKind kind;
    std::size_t values;
    bool (*given)(const Reading&);
    Refusal (*set)(Reading&, std::string_view name, Values values);
};

// --all is taken by any command that takes either --range or --to-date.
bool takesPeriod(const CommandShape& c) { return c.takesRange || c.takesToDate; }
bool takesRange(const CommandShape& c) { return c.takesRange; }
bool takesToDate(const CommandShape& c) { return c.takesToDate; }
bool takesCarryForward(const CommandShape& c) { return c.takesCarryForward; }
bool isNextYear(const CommandShape& c) { return c.kind == CommandKind::nextYear; }
bool isSearch(const CommandShape& c) { return c.kind == CommandKind::search; }
bool isAppend(const CommandShape& c) { return c.kind == CommandKind::append; }
bool isImport(const CommandShape& c) { return c.kind == CommandKind::importStatement; }
bool takesXlsOption(const CommandShape& c) { return c.workbook == WorkbookTarget::xlsOption; }
bool takesTemplates(const CommandShape& c) { return c.workbook != WorkbookTarget::none; }

bool periodGiven(const Reading& r) { return r.periodGiven; }
bool carryForwardGiven(const Reading& r) { return r.command.carryForward; }
bool sideGiven(const Reading& r) { return r.sideGiven; }
// An empty string counts as not given. This holds because checkOption refuses an empty value for
// value options, so a set field is never empty.
template <std::string Command::*field>
bool fieldGiven(const Reading& r) {
    return !(r.command.*field).empty();
}
// Like fieldGiven. setCondition refuses empty values, so a set condition is never empty.
template <std::string JournalSearch::*field>
bool conditionGiven(const Reading& r) {
    return !(r.command.search.*field).empty();
}

// Indexing values is guarded by checkOption's count check. --to-date leaves fromText empty, and
// --all leaves command.period as it was.
template <PeriodKind kind>
Refusal setPeriod(Reading& r, std::string_view, Values values) {
    r.periodGiven = true;
    if (kind == PeriodKind::range) {
        r.command.period = {kind, std::string(values[0]), std::string(values[1])};
    } else if (kind == PeriodKind::toDate) {
        r.command.period = {kind, {}, std::string(values[0])};
    }
    return {};
}
Refusal setCarryForward(Reading& r, std::string_view, Values) {
    r.command.carryForward = true;
    return {};
}
template <bool Command::*field>
bool flagGiven(const Reading& r) {
    return r.command.*field;
}
template <bool Command::*field>
Refusal setFlag(Reading& r, std::string_view, Values) {
    r.command.*field = true;
    return {};
}
template <std::string Command::*field>
Refusal setField(Reading& r, std::string_view, Values values) {
    r.command.*field = values[0];
    return {};
}
// Conditions refuse an empty value here rather than in checkOption, so a condition's faults come
// in this order: missing, then repeated, then empty. For example, --text "" gives
// kOptionNeedsValue naming --text.
template <std::string JournalSearch::*field>
Refusal setCondition(Reading& r, std::string_view name, Values values) {
    if (values[0].empty()) return error(messages::kOptionNeedsValue, name);
    r.command.search.*field = values[0];
    return {};
}
Refusal setSide(Reading& r, std::string_view, Values values) {
    r.sideGiven = true;
    if (values[0] != "debit" && values[0] != "credit") {
        return error(messages::kSideNotDebitOrCredit, values[0]);
    }
    r.command.search.side = values[0] == "debit" ? SearchSide::debit : SearchSide::credit;
    return {};
}

// An option with one text value that lands in `field` of the command or of its search.
template <std::string Command::*field>
constexpr OptionShape valueOption(std::string_view name, bool (*takenBy)(const CommandShape&)) {
    return {name, takenBy, OptionKind::value, 1, fieldGiven<field>, setField<field>};
}
template <bool Command::*field>
constexpr OptionShape flagOption(std::string_view name, bool (*takenBy)(const CommandShape&)) {
    return {name, takenBy, OptionKind::flag, 0, flagGiven<field>, setFlag<field>};
}
template <std::string JournalSearch::*field>
constexpr OptionShape condition(std::string_view name) {
    return {name, isSearch, OptionKind::condition, 1, conditionGiven<field>, setCondition<field>};
}

// The two --account entries are told apart by takenBy: search treats it as a condition, import as
// the statement's account. --retained and import's --account both fill Command::account, but for
// different commands.
constexpr std::array<OptionShape, 22> kOptions{{
    {"--all", takesPeriod, OptionKind::period, 0, periodGiven, setPeriod<PeriodKind::all>},
    {"--range", takesRange, OptionKind::period, 2, periodGiven, setPeriod<PeriodKind::range>},
    {"--to-date", takesToDate, OptionKind::period, 1, periodGiven, setPeriod<PeriodKind::toDate>},
    {"--carry-forward", takesCarryForward, OptionKind::flag, 0, carryForwardGiven, setCarryForward},
    valueOption<&Command::account>("--retained", isNextYear),
    condition<&JournalSearch::fromDate>("--from"),
    condition<&JournalSearch::toDate>("--to"),
    condition<&JournalSearch::minAmount>("--min"),
    condition<&JournalSearch::maxAmount>("--max"),
    condition<&JournalSearch::account>("--account"),
    condition<&JournalSearch::text>("--text"),
    condition<&JournalSearch::party>("--party"),
    {"--side", isSearch, OptionKind::condition, 1, sideGiven, setSide},
    valueOption<&Command::xlsPath>("--xls", takesXlsOption),
    valueOption<&Command::pdfPath>("--pdf", takesXlsOption),
    valueOption<&Command::templateDirectory>("--templates", takesTemplates),
    flagOption<&Command::gross>("--gross", isAppend),
    valueOption<&Command::account>("--account", isImport),
    valueOption<&Command::layoutName>("--layout", isImport),
    valueOption<&Command::rulesPath>("--rules", isImport),
    flagOption<&Command::dryRun>("--dry-run", isImport),
    flagOption<&Command::acceptBreaks>("--accept-breaks", isImport),
}};

// `following` holds every argument after the option. Nothing is set when a fault is found.
Refusal checkOption(const OptionShape& option, const Reading& reading, Values following) {
    // `following` is taken as it stands, so a value may itself begin with a minus sign, or be
    // "--".
    const bool missing = following.size() < option.values;
    switch (option.kind) {
        case OptionKind::flag:
            break;
        case OptionKind::period:
            // Any earlier period option, not only the same one, refuses a second. This also covers
            // a repeat, so this case returns before the shared repeat check.
            if (reading.periodGiven) return error(messages::kOnePeriodOnly);
            if (missing) return error(messages::kOptionNeedsDates, option.name);
            return {};
        case OptionKind::value:
            if (option.given(reading)) return error(messages::kOptionRepeated, option.name);
            // missing is tested first, so following[0] is read only when it exists.
            if (missing || following[0].empty()) {
                return error(messages::kOptionNeedsValue, option.name);
            }
            return {};
        case OptionKind::condition:
            if (missing) return error(messages::kOptionNeedsValue, option.name);
            break;
    }
    if (option.given(reading)) return error(messages::kOptionRepeated, option.name);
    return {};
}

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// A path of four bytes or fewer is never a PDF, so ".pdf" alone is not. Only ASCII letters are
// folded: "Out.PDF" ends in ".pdf".
bool namesPdf(std::string_view path) {
    if (path.size() <= 4) return false;
    std::string extension(path.substr(path.size() - 4));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension == ".pdf";
}

// What only the whole command line shows: the options together and the arguments.
Refusal finish(const CommandShape& shape, Reading& reading,
               const std::vector<std::string>& positionals) {
    // The order of these checks decides which fault is reported when a line has several.
    Command& command = reading.command;
    // One office run makes one file.
    if (!command.xlsPath.empty() && !command.pdfPath.empty()) return error(messages::kXlsAndPdf);
    // Only --xls-style commands are checked here; an OUT argument always names an output.
    if (shape.workbook == WorkbookTarget::xlsOption && !command.templateDirectory.empty() &&
        command.xlsPath.empty() && command.pdfPath.empty()) {
        return error(messages::kTemplatesWithoutOutput);
    }
    // For example, "pl a.ledger extra" has 2 positionals against 1, and the surplus "extra" is
    // named.
    if (positionals.size() < shape.positionals) return error(messages::kMissingArguments);
    if (positionals.size() > shape.positionals) {
        return error(messages::kTooManyArguments, positionals[shape.positionals]);
    }
    // Every shape takes at least FILE, so positionals[0] exists once the count matches.
    command.file = positionals[0];
    if (shape.kind == CommandKind::ledger || shape.kind == CommandKind::balance) {
        command.account = positionals[1];
    }
    if (shape.kind == CommandKind::balance) command.date = positionals[2];
    // The clash check above runs before OUT is placed. workbook takes no --xls or --pdf option, so
    // OUT cannot clash.
    if (shape.workbook == WorkbookTarget::outArgument) {
        if (positionals[1].empty()) return error(messages::kOutEmpty);
        (namesPdf(positionals[1]) ? command.pdfPath : command.xlsPath) = positionals[1];
    }
    if (reading.sideGiven && command.search.account.empty()) {
        return error(messages::kSideWithoutAccount);
    }
    if (shape.kind == CommandKind::nextYear) {
        if (positionals[1].empty()) return error(messages::kNewFileEmpty);
        if (command.account.empty()) return error(messages::kRetainedRequired);
        command.newLedgerPath = positionals[1];
    }
    if (shape.kind == CommandKind::append) {
        if (positionals[1].empty()) return error(messages::kRowsFileEmpty);
        command.rowsPath = positionals[1];
    }
    if (shape.kind == CommandKind::importStatement) {
        if (positionals[1].empty()) return error(messages::kStatementFileEmpty);
        if (command.account.empty()) return error(messages::kImportAccountRequired);
        command.statementPath = positionals[1];
    }
    return {};
}

}  // namespace

// Help is looked for only before "--", so a positional "-h" after it is kept. Help wins over every
// other fault and returns a default Command, whose kind is help.
std::variant<Command, UsageError> parseCommandLine(std::span<const std::string_view> arguments) {
    const auto endOfOptions = std::find(arguments.begin(), arguments.end(), "--");
    if (std::any_of(arguments.begin(), endOfOptions, isHelp)) return Command{};
    if (arguments.empty()) return error(messages::kNoCommand);

    const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                    [&](const CommandShape& s) { return s.word == arguments[0]; });
    if (shape == kShapes.end()) return error(messages::kUnknownCommand, arguments[0]);

    Reading reading;
    reading.command.kind = shape->kind;
    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-", and every argument after "--", is positional.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positionals.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A name may stand for one option of one command and another of another (--account).
        const auto option = std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionShape& o) {
            return o.name == argument && o.takenBy(*shape);
        });
        if (option == kOptions.end()) {
            return error(messages::kOptionNotForCommand, argument);
        }
        const Values following = arguments.subspan(i + 1);
        if (auto refusal = checkOption(*option, reading, following)) return *refusal;
        // first(option->values) cannot overrun, because checkOption has already refused a short
        // `following`.
        if (auto refusal = option->set(reading, argument, following.first(option->values))) {
            return *refusal;
        }
        // Skips the values just consumed, so they are not read again as positionals.
        i += option->values;
    }
    if (auto refusal = finish(*shape, reading, positionals)) return *refusal;
    return std::move(reading.command);
}

// balance's DATE is returned whatever the period. --all gives no dates, --range gives two in
// from-to order.
std::vector<std::string> dateArguments(const Command& command) {
    if (command.kind == CommandKind::balance) return {command.date};
    switch (command.period.periodKind) {
        case PeriodKind::all:
            return {};
        case PeriodKind::range:
            return {command.period.fromText, command.period.toText};
        case PeriodKind::toDate:
            return {command.period.toText};
    }
    // Reached only for a periodKind outside the listed values.
    return {};
}

}  // namespace tallyleaf::cli
