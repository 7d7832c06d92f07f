// The texts of undo and redo: the 編集 menu that takes the steps back (their names are the
// core's, session/session_messages.h).
#pragma once

#include "session/session_messages.h"

namespace tallyleaf::messages {

inline constexpr const char* kEditMenu = "編集(&E)";
inline constexpr const char* kUndo = "元に戻す";
inline constexpr const char* kRedo = "やり直し";
// Joins a menu item and the step it takes back: "元に戻す: 仕訳の追加 2004/01/16 消耗品費".
inline constexpr const char* kStepSeparator = ": ";

}  // namespace tallyleaf::messages
