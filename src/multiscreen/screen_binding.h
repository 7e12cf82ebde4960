// The multi-screen share of make-current. The caller holds ThreadHashLock.
#pragma once

#include "context/client_context.h"
#include "context/display_record.h"

namespace qor {

/// Binds each screen context to its own counterparts of `draw` and `read`, in place of the same
/// screen of `previous`. After a failure the screens that were bound before it stay bound.
[[nodiscard]] bool bindScreens(GlxDisplayPrivate& display, XID draw, XID read,
                               GlxClientContext& head, GlxClientContext& previous);

/// For when the bound context has become the calling thread's: sends its commands to the screens,
/// and from now on has it follow its window, if it may.
void startRendering(GlxClientContext& head);

/// Empties the hash slots that bindScreens() gave to the worker threads. Any context will do.
void detachWorkers(GlxClientContext& head);

}  // namespace qor
