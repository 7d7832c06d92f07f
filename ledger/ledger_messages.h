// The texts with which the ledger's storage, its file dialog and the conversions of dates ask and
// report. The windows show them; the command-line tool prints them.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kDiscardEditedLedger =
    "編集中のファイルの内容が破棄されますがよろしいでしょうか？";
inline constexpr const char* kFileMissing =
    "ファイルが存在しません。ファイル名を確認してください。";
inline constexpr const char* kOpenFailed = "ファイルを開けませんでした。";
inline constexpr const char* kConfirmOverwriteSave = "上書き保存しますよろしいでしょうか？";
inline constexpr const char* kTooManyAccounts =
    "勘定科目数が多いので削除してから保存してください。";
inline constexpr const char* kSaveSucceeded = "保存に成功しました。";
inline constexpr const char* kSaveFailed = "保存に失敗しました。";
inline constexpr const char* kReadOnlyLedger =
    "このファイルは読み取り専用なので保存できません。別のファイル名で保存してください。";
// Around the text that holds the character, and the character itself.
inline constexpr const char* kUnencodableCharacter = "には、ファイルに保存できない文字";
inline constexpr const char* kFixUnencodableCharacter =
    "が含まれています。この文字を別の文字に直してから、もう一度保存してください。";
inline constexpr const char* kConfirmQuit = "終了してよろしいでしょうか";

// After opening a file with bytes that are no character (raw_bytes.h): the text, then one line
// per record ("レコード 11：勘定科目「…」、コード「…」"), then how many more.
inline constexpr const char* kRawBytesFound =
    "次のレコードに、文字として読めないバイトがあります。ファイルが壊れている可能性があります。"
    "読めないバイトは特殊な文字で表示され、保存すると元のバイトのまま書き戻されます。";
inline constexpr const char* kRecordNumber = "レコード ";
inline constexpr const char* kRecordIs = "：";
inline constexpr const char* kCompanyRecord = "会社情報";
inline constexpr const char* kAccountRecord = "勘定科目「";
inline constexpr const char* kAccountRecordCode = "」、コード「";
inline constexpr const char* kMoreRecordsBefore = "ほか ";
inline constexpr const char* kMoreRecordsAfter = " 件のレコード";

// The ledger file dialog.
inline constexpr const char* kNoSlashInName = "ファイル名に「/」は使えません。";
inline constexpr const char* kReplaceExisting = "同じファイル名が存在しますが上書きしますか？";

// Every box and argument that must hold a date.
inline constexpr const char* kNotADate = "正しい日付を入力してください。";

// Data that a computation cannot use (see bad_data.h), after the value and the place holding it.
inline constexpr const char* kNotReadableAsAmount = "を金額として読めません。";
inline constexpr const char* kAmountBeyondRange = "は扱える範囲を超えています。";
inline constexpr const char* kDateNotReadable = "の日付を日付として読めません。";
inline constexpr const char* kSumBeyondRange = "の金額の合計が扱える範囲を超えました。";
inline constexpr const char* kFixInChartSettings = "勘定科目設定で直してください。";
inline constexpr const char* kFixJournalRow = "仕訳を直してください。";

}  // namespace tallyleaf::messages
