// The calling thread's current context, and the road that its GL commands take.
#pragma once

#include "context/client_context.h"
#include "context/thread_hash.h"

namespace qor {

/// The head of the chain for a multi-screen context; `dummyContext` when none is current.
GlxClientContext& __glXGetCurrentMasterContext();

/// The calling thread's context if it draws to `drawable` on `dpy`, and otherwise null.
inline GlxClientContext* contextDrawingTo(const Display* dpy, XID drawable) {
    GlxClientContext& current = __glXGetCurrentMasterContext();
    return dpy && current.currentDisplay == dpy && current.drawXid == drawable ? &current : nullptr;
}

/// Makes `context` the calling thread's, and sends the thread's commands along its `route`.
/// Other threads are not affected.
void setCurrentContext(GlxClientContext& context);

inline void clearCurrentContext() { setCurrentContext(dummyContext); }

/// Switches a single-threaded program to multi-threaded mode, for good, and returns the context
/// that was current for all threads: it stays current for `keeper` alone. With `dispatchNow`, every
/// thread's commands go through the thread hash from here on; otherwise the tables stay until the
/// next make-current. The caller holds ThreadHashLock.
GlxClientContext& becomeMultiThreaded(thread_t keeper, bool dispatchNow);

/// Changes the route of `current`, which is the calling thread's current context.
inline void routeCommands(GlxClientContext& current, const GlxContextHeader& route) {
    current.route = &route;
    setCurrentContext(current);
}

}  // namespace qor
