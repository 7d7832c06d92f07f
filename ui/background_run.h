// Long office runs go on a thread of their own while the window system stays answered, so that
// a progress window repaints however long a single print or save takes.
#pragma once

#include <functional>

namespace tallyleaf {

// Runs `work` on another thread and returns when it has finished, processing events meanwhile.
// Rethrows whatever `work` threw. `work` must not touch widgets: it reports through signals or
// queued calls. The caller keeps the user out of other windows (a modal progress window).
void runInBackground(const std::function<void()>& work);

}  // namespace tallyleaf
