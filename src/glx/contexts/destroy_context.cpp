// glXDestroyContext. A context that is current lives on until its thread lets go of it.

#include "glx/back_ends.h"
#include "glx/contexts/context_record.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "glx/threads/thread_checks.h"
#include "wire/request.h"

namespace qor {
namespace {

/// The context of `ctx`, unless it is unknown or destroyed already. Under ThreadHashLock, which
/// keeps it from being freed.
GlxClientContext* destroyable(GLXContext ctx) {
    GlxClientContext* context = contextOf(ctx);
    return context && !isDestroyed(*context) ? context : nullptr;
}

}  // namespace

// Another thread may destroy the same context meanwhile, and free it, so the context is looked up
// again under the lock after the display's set-up, and marked destroyed there: of two threads that
// destroy it at once, one does, and the other doesn't touch the record.
void __glXDestroyContext(Display* dpy, GLXContext ctx) {
    bool hasDisplay = false;
    {
        const ThreadHashLock lock;
        const GlxClientContext* context = destroyable(ctx);
        if (!context) return;
        hasDisplay = context->createDisplay != nullptr;
    }
    // The server's context went with its display, and `dpy` may be that closed display.
    const GlxDisplayPrivate* display = hasDisplay ? __glXSetupForCommand(dpy) : nullptr;
    if (hasDisplay && !display) return;

    XID serverContext = None;
    {
        const ThreadHashLock lock;
        GlxClientContext* context = destroyable(ctx);
        if (!context) return;
        if (context->createDisplay && !context->isDirect) serverContext = context->contextXid;
        context->contextXid = None;
        if (!isCurrentAnywhere(*context)) freeDestroyedContext(*context);
    }
    if (display && serverContext != None) {
        sendRequest(connectionOf(*display), GlxRequest::DestroyContext, {serverContext});
    }
}

}  // namespace qor
