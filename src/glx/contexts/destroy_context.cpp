// glXDestroyContext. A context that is current lives on until its thread lets go of it.

#include "glx/back_ends.h"
#include "glx/contexts/context_record.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "glx/threads/thread_checks.h"
#include "wire/request.h"

namespace qor {

void __glXDestroyContext(Display* dpy, GLXContext ctx) {
    GlxClientContext* context = contextOf(ctx);
    if (!context || isDestroyed(*context)) return;

    // The server's context went with its display, and `dpy` may be that closed display.
    if (context->createDisplay) {
        const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
        if (!display) return;
        if (!context->isDirect) {
            sendRequest(connectionOf(*display), GlxRequest::DestroyContext, {context->contextXid});
        }
    }

    const ThreadHashLock lock;
    context->contextXid = None;
    if (!isCurrentAnywhere(*context)) freeDestroyedContext(*context);
}

}  // namespace qor
