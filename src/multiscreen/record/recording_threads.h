// The threads of a multi-screen context: one worker per screen, and the buffer-swap thread.
#pragma once

#include "context/client_context.h"

namespace qor {

/// Starts all of them and returns true, or says on standard error why not and leaves none running.
[[nodiscard]] bool startRecordingThreads(GlxClientContext& head);

/// Lets the workers replay what is left, and returns when every thread has ended altogether.
void xiPut_Exit(GlxClientContext& head);

}  // namespace qor
