// The texts only tallyleaf-report prints; every other message it prints is the windows' own.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kOutputNotWritten =
    "標準出力に書き込めませんでした。出力先とディスクの空きを確認してください。";

// next-year: the new ledger is never written over a file; each follows ファイル「path」.
inline constexpr const char* kNewLedgerExists =
    "は既にあります。上書きしないので、新しいファイル名を指定してください。";
inline constexpr const char* kNewLedgerIsTheEarlier =
    "は元の帳簿そのものです。新しいファイル名を指定してください。";

// Usage errors: each said in Japanese, then in English in brackets, with the argument at fault
// between them where there is one.
struct UsageReason {
    const char* japanese;
    const char* english;
};
inline constexpr UsageReason kNoCommand{"コマンドがありません", "no command given"};
inline constexpr UsageReason kUnknownCommand{"不明なコマンドです", "unknown command"};
inline constexpr UsageReason kOptionNotForCommand{"このコマンドには使えないオプションです",
                                                  "option not valid for this command"};
inline constexpr UsageReason kOnePeriodOnly{"期間は一つだけ指定できます",
                                            "give at most one period option"};
inline constexpr UsageReason kOptionNeedsDates{"オプションの日付が足りません",
                                               "option needs its dates"};
inline constexpr UsageReason kOptionRepeated{"オプションが重複しています", "option repeated"};
inline constexpr UsageReason kOptionNeedsValue{"オプションの値がありません",
                                               "option needs a value"};
inline constexpr UsageReason kSideNotDebitOrCredit{"--side には debit か credit を指定してください",
                                                   "--side takes debit or credit"};
inline constexpr UsageReason kXlsAndPdf{"--xls と --pdf は一緒に指定できません",
                                        "give --xls or --pdf, not both"};
inline constexpr UsageReason kTemplatesWithoutOutput{
    "--templates は --xls か --pdf と一緒に指定してください",
    "--templates goes with --xls or --pdf"};
inline constexpr UsageReason kMissingArguments{"引数が足りません", "missing arguments"};
inline constexpr UsageReason kTooManyArguments{"引数が多すぎます", "too many arguments"};
inline constexpr UsageReason kOutEmpty{"保存先のファイル名がありません", "OUT.xls is empty"};
inline constexpr UsageReason kSideWithoutAccount{"--side は --account と一緒に指定してください",
                                                 "--side goes with --account"};
inline constexpr UsageReason kNewFileEmpty{"新しい帳簿のファイル名がありません",
                                           "NEWFILE is empty"};
inline constexpr UsageReason kRetainedRequired{
    "--retained で当期純利益を振り替える資本の科目を指定してください",
    "--retained ACCOUNT is required"};

}  // namespace tallyleaf::messages
