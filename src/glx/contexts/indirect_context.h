// Contexts that the server renders for.
#pragma once

#include <X11/Xlib.h>

#include "context/client_context.h"

namespace qor {

/// Makes a new record an indirect context: gives it the encoders, their rendering record and the
/// indirect make-current. Fails only for lack of memory.
[[nodiscard]] bool GLXIndirect_init(GlxClientContext& context);

/// Releases the calling thread's context, an indirect one current on `dpy`, as the thread ends.
/// The program has made no call that would deserve an X error, and the thread may have destroyed
/// its window first, so the release is one of the library's own questions (wire/own_questions.h).
/// Afterwards nothing is current, whatever the server says. The caller is in a ContextChange.
void releaseForEndingThread(Display* dpy);

}  // namespace qor
