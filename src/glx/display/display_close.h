// The end of a display's GLX state, in the two steps in which Xlib closes a display.
#pragma once

#include "context/display_record.h"
#include "threads/thread.h"

namespace qor {

/// While it is held, no display is taken from its contexts. It comes before every other lock.
inline constinit mutex_t displayCloseLock{};

/// Takes the display from every context, and the calling thread's context from the thread if it is
/// current there. Contexts stay allocated until they are destroyed, which is all that can still be
/// done with those that were created on the display.
void detachFromDisplay(GlxDisplayPrivate& display);

/// Frees the record and all that it owns.
void freeDisplayRecord(GlxDisplayPrivate* display);

}  // namespace qor
