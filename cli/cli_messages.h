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

}  // namespace tallyleaf::messages
