// The steps of make-current that direct and indirect contexts share. The caller holds
// ThreadHashLock, and to release an indirect context its display as well.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "context/client_context.h"

namespace qor {

/// Where a context is current.
struct Binding {
    Display* display;
    XID draw;
    XID read;  ///< None when it is `draw`.
    uint32_t tag;
};

/// Has the calling thread's context, of whichever kind, release itself. True if there is none.
[[nodiscard]] bool releaseCurrentContext();

/// The client's half of a change, for when the renderer has done its half: `context` replaces the
/// calling thread's current context, which is freed if it was destroyed while current.
void becomeCurrent(GlxClientContext& context, const Binding& binding);

/// The same with no successor. Commands that are still queued are dropped.
void abandonCurrentContext();

}  // namespace qor
