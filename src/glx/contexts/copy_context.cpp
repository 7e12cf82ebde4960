// glXCopyContext.

#include "context/current_context.h"
#include "direct/core_context.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "multiscreen/dispatch_mode.h"
#include "wire/request.h"

namespace qor {
namespace {

// Copies the state that a mask selects from one context to another. If both are direct and have a
// rendering context, the client does it itself under the thread lock; any other pair goes to the
// server as XIDs, with None for a handle that has no record.
XID idOf(const GlxClientContext* context) { return context ? context->contextXid : None; }

bool isLiveAndDirect(const GlxClientContext* context) {
    return context && context->isDirect && context->renderContext;
}

/// The server reports a context that is missing or direct as an X error.
void copyOnServer(Display* dpy, const GlxClientContext* source, const GlxClientContext* destination,
                  unsigned long mask) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    const GlxClientContext& current = __glXGetCurrentMasterContext();
    // A tag belongs to the connection that it was issued on, so it's sent only if the source is
    // current on `dpy` itself.
    const bool fromCurrent = source == &current && current.currentDisplay == dpy;
    sendRequest(
        connectionOf(*display), GlxRequest::CopyContext,
        {idOf(source), idOf(destination), mask, fromCurrent ? current.contextTag : kNoContextTag});
}

}  // namespace

void __glXCopyContext(Display* dpy, GLXContext src, GLXContext dst, unsigned long mask) {
    const GlxClientContext* source = contextOf(src);
    const GlxClientContext* destination = contextOf(dst);
    if (isLiveAndDirect(source) && isLiveAndDirect(destination)) {
        const ThreadHashLock lock;
        GlxClientContext& current = __glXGetCurrentMasterContext();
        // The workers of a chain may still have commands to run that change the source's state, so
        // they finish before it's read.
        if (source == &current && isChain(current)) drainScreens(current);
        copyDirectContext(*source, *destination, static_cast<uint32_t>(mask));
    } else {
        copyOnServer(dpy, source, destination, mask);
    }
}

}  // namespace qor
