#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace tallyleaf::cli {
namespace {

// Where a command's workbook is named: not at all (CSV only), by --xls or --pdf, or by its OUT
// argument (a PDF when it ends in .pdf).
enum class WorkbookTarget { none, xlsOption, outArgument };

struct CommandShape {
    std::string_view word;
    CommandKind kind;
    std::size_t positionals;  // FILE included
    bool takesRange;
    bool takesToDate;
    bool takesCarryForward;
    WorkbookTarget workbook = WorkbookTarget::none;
};

constexpr std::array<CommandShape, 12> kShapes{{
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
}};

// search's conditions, each an option with one value.
std::string* searchOption(JournalSearch& search, std::string_view option) {
    if (option == "--from") return &search.fromDate;
    if (option == "--to") return &search.toDate;
    if (option == "--min") return &search.minAmount;
    if (option == "--max") return &search.maxAmount;
    if (option == "--account") return &search.account;
    if (option == "--text") return &search.text;
    return nullptr;
}

bool takesPeriod(const CommandShape& shape) { return shape.takesRange || shape.takesToDate; }

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

bool namesPdf(std::string_view path) {
    if (path.size() <= 4) return false;
    std::string extension(path.substr(path.size() - 4));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension == ".pdf";
}

UsageError error(std::string_view japanese, std::string_view english, std::string_view what = {}) {
    std::string reason(japanese);
    if (!what.empty()) reason += ": " + std::string(what);
    reason += " (" + std::string(english) + ")";
    return {std::move(reason)};
}

}  // namespace

std::variant<Command, UsageError> parseCommandLine(std::span<const std::string_view> arguments) {
    const auto endOfOptions = std::find(arguments.begin(), arguments.end(), "--");
    if (std::any_of(arguments.begin(), endOfOptions, isHelp)) return Command{};
    if (arguments.empty()) return error("コマンドがありません", "no command given");

    const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                    [&](const CommandShape& s) { return s.word == arguments[0]; });
    if (shape == kShapes.end()) return error("不明なコマンドです", "unknown command", arguments[0]);

    Command command;
    command.kind = shape->kind;
    std::vector<std::string> positionals;
    bool periodGiven = false;
    bool sideGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positionals.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const bool isPeriod =
            argument == "--all" || argument == "--range" || argument == "--to-date";
        if (isPeriod) {
            const bool allowed = argument == "--all"     ? takesPeriod(*shape)
                                 : argument == "--range" ? shape->takesRange
                                                         : shape->takesToDate;
            if (!allowed) {
                return error("このコマンドには使えないオプションです",
                             "option not valid for this command", argument);
            }
            if (periodGiven) {
                return error("期間は一つだけ指定できます", "give at most one period option");
            }
            periodGiven = true;
            const std::size_t values = argument == "--all" ? 0 : argument == "--range" ? 2 : 1;
            if (arguments.size() - 1 - i < values) {
                return error("オプションの日付が足りません", "option needs its dates", argument);
            }
            if (argument == "--range") {
                command.period = {PeriodKind::range, std::string(arguments[i + 1]),
                                  std::string(arguments[i + 2])};
            } else if (argument == "--to-date") {
                command.period = {PeriodKind::toDate, {}, std::string(arguments[i + 1])};
            }
            i += values;
            continue;
        }
        if (argument == "--carry-forward" && shape->takesCarryForward) {
            if (command.carryForward) {
                return error("オプションが重複しています", "option repeated", argument);
            }
            command.carryForward = true;
            continue;
        }
        if (argument == "--retained" && shape->kind == CommandKind::nextYear) {
            if (!command.account.empty()) {
                return error("オプションが重複しています", "option repeated", argument);
            }
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                return error("オプションの値がありません", "option needs a value", argument);
            }
            command.account = arguments[++i];
            continue;
        }
        if (shape->kind == CommandKind::search) {
            std::string* value = searchOption(command.search, argument);
            const bool isSide = argument == "--side";
            if (value || isSide) {
                if (i + 1 >= arguments.size()) {
                    return error("オプションの値がありません", "option needs a value", argument);
                }
                const std::string_view given = arguments[++i];
                if (isSide) {
                    if (sideGiven) {
                        return error("オプションが重複しています", "option repeated", argument);
                    }
                    sideGiven = true;
                    if (given != "debit" && given != "credit") {
                        return error("--side には debit か credit を指定してください",
                                     "--side takes debit or credit", given);
                    }
                    command.search.side = given == "debit" ? SearchSide::debit : SearchSide::credit;
                    continue;
                }
                if (!value->empty()) {
                    return error("オプションが重複しています", "option repeated", argument);
                }
                if (given.empty()) {
                    return error("オプションの値がありません", "option needs a value", argument);
                }
                *value = given;
                continue;
            }
        }
        const bool takesOption =
            ((argument == "--xls" || argument == "--pdf") &&
             shape->workbook == WorkbookTarget::xlsOption) ||
            (argument == "--templates" && shape->workbook != WorkbookTarget::none);
        if (takesOption) {
            std::string& value = argument == "--xls"   ? command.xlsPath
                                 : argument == "--pdf" ? command.pdfPath
                                                       : command.templateDirectory;
            if (!value.empty()) {
                return error("オプションが重複しています", "option repeated", argument);
            }
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                return error("オプションの値がありません", "option needs a value", argument);
            }
            value = arguments[++i];
            continue;
        }
        return error("このコマンドには使えないオプションです", "option not valid for this command",
                     argument);
    }
    // One office run makes one file.
    if (!command.xlsPath.empty() && !command.pdfPath.empty()) {
        return error("--xls と --pdf は一緒に指定できません", "give --xls or --pdf, not both");
    }
    if (shape->workbook == WorkbookTarget::xlsOption && !command.templateDirectory.empty() &&
        command.xlsPath.empty() && command.pdfPath.empty()) {
        return error("--templates は --xls か --pdf と一緒に指定してください",
                     "--templates goes with --xls or --pdf");
    }

    if (positionals.size() < shape->positionals) {
        return error("引数が足りません", "missing arguments");
    }
    if (positionals.size() > shape->positionals) {
        return error("引数が多すぎます", "too many arguments", positionals[shape->positionals]);
    }
    command.file = positionals[0];
    if (shape->kind == CommandKind::ledger || shape->kind == CommandKind::balance) {
        command.account = positionals[1];
    }
    if (shape->kind == CommandKind::balance) command.date = positionals[2];
    if (shape->workbook == WorkbookTarget::outArgument) {
        if (positionals[1].empty()) {
            return error("保存先のファイル名がありません", "OUT.xls is empty");
        }
        (namesPdf(positionals[1]) ? command.pdfPath : command.xlsPath) = positionals[1];
    }
    if (sideGiven && command.search.account.empty()) {
        return error("--side は --account と一緒に指定してください", "--side goes with --account");
    }
    if (shape->kind == CommandKind::nextYear) {
        if (positionals[1].empty()) {
            return error("新しい帳簿のファイル名がありません", "NEWFILE is empty");
        }
        if (command.account.empty()) {
            return error("--retained で当期純利益を振り替える資本の科目を指定してください",
                         "--retained ACCOUNT is required");
        }
        command.newLedgerPath = positionals[1];
    }
    return command;
}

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
    return {};
}

}  // namespace tallyleaf::cli
