// The texts only tallyleaf-report prints; every other message it prints is the windows' own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ledger/ledger_messages.h"

namespace tallyleaf::messages {

inline constexpr const char* kOutputNotWritten =
    "標準出力に書き込めませんでした。出力先とディスクの空きを確認してください。";

// next-year: the new ledger is never written over a file; each follows ファイル「path」.
inline constexpr const char* kNewLedgerExists =
    "は既にあります。上書きしないので、新しいファイル名を指定してください。";
inline constexpr const char* kNewLedgerIsTheEarlier =
    "は元の帳簿そのものです。新しいファイル名を指定してください。";

// append: each refusal and warning of a row names the line of the CSV file, by csvLinePrefix.
// Follows ファイル「path」.
inline constexpr const char* kRowsFileUnreadable =
    "を読み込めませんでした。ファイル名を確認してください。";
inline constexpr const char* kCsvFieldCount =
    "項目の数が合いません。journal と同じ 7 項目 (日付, 借方科目, 借方金額, 貸方科目, 貸方金額, "
    "適用, 並び替えキー) に、取引先, 登録番号, 税区分 を続けて 10 項目まで書けます。";
inline constexpr const char* kCsvQuoteNotClosed =
    "「\"」で始まる項目が閉じていません。「\"」をもう一つ書いて閉じてください。";
inline std::string csvFieldTooLong(std::string_view field, std::size_t bytes) {
    return std::string(field) + "が長すぎます。半角 " + std::to_string(bytes) + " 文字 (全角 " +
           std::to_string(bytes / 2) + " 文字) までにしてください。";
}
inline std::string csvLineBreakInField(std::string_view field) {
    return std::string(field) + "に改行は入れられません。";
}
// 税抜経理 without --gross: a taxable row without its tax row is summed as gross.
inline constexpr const char* kNetRowWithoutTaxRow =
    "この行の消費税額の行 (同じ日付・適用・取引先で、税区分のない仮払消費税・仮受消費税の行) "
    "がないため、この金額は消費税集計表で税込金額として集計されます。税抜金額と消費税額に分けて記帳"
    "するには --gross を付けてください。";
inline constexpr const char* kChangedWhileAppending =
    "このファイルは、読み込んだ後に別のプログラムによって変更されています。"
    "その変更が失われるため、保存しません。";
inline constexpr const char* kRecoveryPending =
    "この帳簿には、前回保存されないまま終了した変更が残っています。Tallyleaf "
    "で開いて復元するか破棄してから、もう一度実行してください。";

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
inline constexpr UsageReason kRowsFileEmpty{"追加する仕訳の CSV ファイル名がありません",
                                            "ROWS.csv is empty"};
inline constexpr UsageReason kStatementFileEmpty{"取り込む明細の CSV ファイル名がありません",
                                                 "STATEMENT.csv is empty"};
inline constexpr UsageReason kImportAccountRequired{
    "import には --account で明細の勘定科目を指定してください",
    "import needs --account NAME, the statement's account"};
inline constexpr UsageReason kRetainedRequired{
    "--retained で当期純利益を振り替える資本の科目を指定してください",
    "--retained ACCOUNT is required"};

}  // namespace tallyleaf::messages
