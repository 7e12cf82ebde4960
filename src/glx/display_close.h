// The end of a display's GLX state, in the two steps in which Xlib closes a display.
#pragma once

#include "context/display_record.h"

namespace qor {

/// Takes the display from every context, and the calling thread's context from the thread if it is
/// current there. Contexts stay allocated until they are destroyed, which is all that can still be
/// done with those that were created on the display.
void detachFromDisplay(GlxDisplayPrivate& display);

/// Frees the record and all that it owns.
void freeDisplayRecord(GlxDisplayPrivate* display);

}  // namespace qor
