// Actions run when the user moves the focus into or out of a control, as the account windows'
// choosers refill on focus changes rather than on a pick.
#pragma once

#include <functional>

class QWidget;

namespace tallyleaf {

// A message box, another window or a chooser's popup list taking the focus is not the user
// moving it, so those focus changes run nothing.
void onFocusEnter(QWidget* control, std::function<void()> action);
void onFocusLeave(QWidget* control, std::function<void()> action);

}  // namespace tallyleaf
