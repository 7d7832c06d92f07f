// The texts only tallyleaf-report prints; every other message it prints is the windows' own.
#pragma once

namespace tallyleaf::messages {

inline constexpr const char* kOutputNotWritten =
    "標準出力に書き込めませんでした。出力先とディスクの空きを確認してください。";

}  // namespace tallyleaf::messages
