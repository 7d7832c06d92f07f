// The texts with which the main window and the windows it owns ask and report: journal entry and
// correction, the balance inquiry, the new ledger and the About box.
#pragma once

// The refusals of an entry (kFillEveryInput, kAmountsDiffer, ...) are the session's.
#include "session/session_messages.h"

namespace tallyleaf::messages {

inline constexpr const char* kSelectLineToEdit = "リストから変更したいアイテムを選択してください。";
inline constexpr const char* kConfirmDeleteEntry = "選択項目を削除してもよろしいでしょうか";
inline constexpr const char* kEntryAlreadyDeleted =
    "この仕訳はすでに削除されています。変更も削除もできません。";

// After the 登録番号's check-digit warning: Yes books the entry as typed.
inline constexpr const char* kBookDespiteCheckDigit = "このまま記帳しますか？";
// 税抜経理 chosen in 基礎情報入力 while the chart lacks a tax account; %1 names the accounts.
inline constexpr const char* kTaxAccountsMissingForExcluded =
    "勘定科目に%1がありません。税抜経理で課税取引を記帳するには、勘定科目設定で追加してください。";

// The main window's status bar; %1 stands for the value.
inline constexpr const char* kJournalCountStatus = "仕訳 %1 件";
inline constexpr const char* kFiscalYearStatus = "年度 %1";
inline constexpr const char* kLastSaveStatus = "最終保存 %1";

inline constexpr const char* kConfirmNewLedger = "編集中のデータが破棄されますが新規作成しますか？";
inline constexpr const char* kNoCapitalAccountForProfit =
    "前年度の帳簿に資本の勘定科目がないため、当期純利益を振り替えられません。期首残高をそのまま"
    "使ってください。";

// On standard error, before an argument of the command line that the program does not use.
inline constexpr const char* kIgnoredArgument = "使用しない引数を無視します: ";

inline constexpr const char* kNoSystemInformation = "現時点ではｼｽﾃﾑ情報を使用できません";

// 仕訳検索: the status line under the results (%1 the count, %2 and %3 the debit and credit
// sums) and what it shows for a sum beyond range (its file names: spreadsheet_messages.h).
inline constexpr const char* kSearchStatus = "%1 件　借方合計 %2　貸方合計 %3";
inline constexpr const char* kSearchSumBeyondRange = "（扱える範囲を超えています）";

}  // namespace tallyleaf::messages
