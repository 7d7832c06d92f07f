// The texts with which the ledger file operations ask and report. The windows show them; the
// command-line tool prints them.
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
inline constexpr const char* kConfirmQuit = "終了してよろしいでしょうか";

}  // namespace tallyleaf::messages
