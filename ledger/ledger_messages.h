// The texts with which the ledger's storage, its file dialog and the conversions of dates ask and
// report. The windows show them; the command-line tool prints them.
#pragma once

#include <cstddef>
#include <string>

namespace tallyleaf::messages {

// A refusal or warning about one line of a CSV file the user gave starts so: 「3行目: …」.
inline std::string csvLinePrefix(std::size_t line) { return std::to_string(line) + "行目: "; }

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

// Asked instead of the questions above when the ledger holds unsaved changes.
inline constexpr const char* kSaveBeforeQuitting =
    "変更が保存されていません。終了する前に保存しますか？";
inline constexpr const char* kSaveBeforeOpening =
    "変更が保存されていません。ほかのファイルを開く前に保存しますか？";
inline constexpr const char* kSaveBeforeStartingNew =
    "変更が保存されていません。新規作成する前に保存しますか？";

// A ledger that another program has open; each text is followed by who holds it.
inline constexpr const char* kOpenReadOnlyQuestion =
    "このファイルは別のプログラムで開かれています。読み取り専用で開きますか？";
inline constexpr const char* kSaveRefusedAsHeld =
    "このファイルは別のプログラムで開かれているため、保存できません。";
inline constexpr const char* kOverwriteRefusedAsHeld =
    "このファイルは別のプログラムで開かれているため、上書き保存できません。"
    "「名前をつけて保存」で別のファイルに保存してください。";
inline constexpr const char* kHolderPrefix = "使用中: ";
// Who holds a lock file that is no lock this program can take (a folder, a link, a pipe).
inline constexpr const char* kUnknownHolder = "不明（ロックファイルを確かめてください: ";
inline constexpr const char* kUnknownHolderEnd = "）";
// The file was changed by another program since this one read or saved it.
inline constexpr const char* kChangedElsewhere =
    "このファイルは、読み込んだ後に別のプログラムによって変更されています。"
    "上書きするとその変更が失われるため、保存しません。\n名前をつけて保存しますか？";
inline constexpr const char* kReadOnlyTitleSuffix = " [読み取り専用]";

// Changes that a program which ended without saving left in its recovery log. The two questions
// are followed by the count of changes and the time of the last one.
inline constexpr const char* kRestoreChangesQuestion =
    "このファイルには、前回保存されないまま終了した変更が残っています。変更を復元しますか？"
    "\n「いいえ」を選ぶと、これらの変更は破棄されます。";
inline constexpr const char* kRestoreNewLedgerQuestion =
    "前回保存されないまま終了した新しい帳簿が残っています。復元しますか？"
    "\n「いいえ」を選ぶと、この帳簿は破棄されます。";
inline constexpr const char* kChangeCountPrefix = "変更: ";
inline constexpr const char* kChangeCountSuffix = "件、最後の変更: ";
// Followed by the log's path.
inline constexpr const char* kRestoreFailed =
    "保存されなかった変更を復元できませんでした。変更は次のファイルに残してあります: ";
// Added to a restore question when the log is damaged: the count of intact changes after the
// damage, which cannot be put back in order; the damaged log is kept beside the ledger.
inline constexpr const char* kRecoveryDamagedPrefix = "\n記録の一部が壊れているため、その後の変更 ";
inline constexpr const char* kRecoveryDamagedSuffix =
    " 件は復元できません。壊れた記録はそのまま残します。";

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

// The ledger file dialog. The missing folder's path follows on a line of its own.
inline constexpr const char* kReplaceExisting = "同じファイル名が存在しますが上書きしますか？";
inline constexpr const char* kFolderMissing =
    "フォルダーが存在しません。フォルダー名を確認してください。";

// Every box and argument that must hold a date.
inline constexpr const char* kNotADate = "正しい日付を入力してください。";
// Every box and argument that must hold an amount.
inline constexpr const char* kAmountNotNumeric = "金額は半角数字で入力してください。";
inline constexpr const char* kAmountTooLarge =
    "金額が大きすぎます。-922,337,203,685,477 から 922,337,203,685,477 までの金額を入力して"
    "ください。";

// Data that a computation cannot use (see bad_data.h), after the value and the place holding it.
inline constexpr const char* kNotReadableAsAmount = "を金額として読めません。";
inline constexpr const char* kAmountBeyondRange = "は扱える範囲を超えています。";
inline constexpr const char* kDateNotReadable = "の日付を日付として読めません。";
inline constexpr const char* kSumBeyondRange = "の金額の合計が扱える範囲を超えました。";
inline constexpr const char* kFixInChartSettings = "勘定科目設定で直してください。";
inline constexpr const char* kFixJournalRow = "仕訳を直してください。";

// The change history: a row's late mark (and its tip), and damage found in the file, told with
// the file's path, then the byte it starts at, the intact records before it and where it ends.
inline constexpr const char* kLateEntryMark = "期末後";
inline constexpr const char* kLateEntryTip = "期末後の入力";
inline constexpr const char* kHistoryDamagedPrefix = "修正履歴ファイルの一部が壊れています。";
inline constexpr const char* kHistoryDamagedFromByte = " バイト目 (";
inline constexpr const char* kHistoryDamagedAfterRecord = " 件目の記録の後) から ";
// Followed by the history file's path.
inline constexpr const char* kHistoryNotWritten =
    "修正履歴ファイルに書き込めません。この後の変更は修正履歴ウィンドウには表示されますが、"
    "ファイルには残りません。\n";
inline constexpr const char* kHistoryDamagedToByte =
    " バイト目までは読めません。壊れた部分はそのまま残してあります。";
// Followed by the history file's path and what is wrong with it.
inline constexpr const char* kHistoryUnreadable =
    "修正履歴ファイルを読めません。この帳簿の変更は修正履歴ファイルに書き込みません。\n";
// A history or a recovery log copied from another ledger; followed by its path, then the name
// of the ledger it was made for.
inline constexpr const char* kHistoryOfAnotherLedger =
    "この修正履歴ファイルは別の帳簿のものなので、読み込まず、書き込みもしません。\n";
inline constexpr const char* kRecoveryLogOfAnotherLedger =
    "この復元用の記録は別の帳簿のものなので、復元に使いません（ファイルはそのまま残します）。\n";
inline constexpr const char* kMadeForLedger = "作成元の帳簿: ";
// Steps the user threw away unsaved: their mark, and the 破棄 entry's summary around the count.
inline constexpr const char* kThrownAwayMark = "破棄";
inline constexpr const char* kDiscardedSummaryPrefix = "保存しないで破棄した変更 ";
inline constexpr const char* kDiscardedSummarySuffix = " 件";

}  // namespace tallyleaf::messages
