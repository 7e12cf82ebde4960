/*
 * Contexts outlive their display, so closing it first clears their pointers to it, and a later
 * step frees the record with its lists and screen records.
 */
#include "glx/display/display_close.h"

#include <cstdlib>

#include "base/linked_list.h"
#include "context/current_context.h"
#include "direct/drawable_list.h"
#include "glx/configs/screen_configs.h"
#include "glx/contexts/context_list.h"
#include "glx/contexts/direct_context.h"
#include "glx/contexts/make_current.h"
#include "wire/kept_errors.h"

namespace qor {
namespace {

bool needsCoreModuleOf(const GlxClientContext& context, const Display* dpy) {
    return context.isDirect && (context.createDisplay == dpy || context.currentDisplay == dpy);
}

void forgetDisplay(GlxClientContext& head, const Display* dpy) {
    // Decided once for the whole chain, before the loop clears the fields that the test reads.
    const bool losesRenderer = needsCoreModuleOf(head, dpy);
    if (losesRenderer) shutDownDirectContext(head);

    for (GlxClientContext& context : screensOf(head)) {
        // A direct context created on A and current on B loses both displays when either closes;
        // an indirect one loses only the pointer that matches.
        if (losesRenderer || context.currentDisplay == dpy) context.currentDisplay = nullptr;
        if (losesRenderer || context.createDisplay == dpy) {
            context.createDisplay = nullptr;
            context.fbConfig = nullptr;
            context.screenRecord = nullptr;
        }
    }
}

template <typename Node>
void freeList(Node* first) {
    for (Node& node : LinkedList<Node>(first)) std::free(&node);
}

}  // namespace

void detachFromDisplay(GlxDisplayPrivate& display) {
    const ScopedLock closing(displayCloseLock);
    const ThreadHashLock lock;
    Display* dpy = display.display;
    // A direct context has to be released while it still has its core context, so before
    // forgetDisplay. If that fails, or if an indirect context is current here, the client just
    // drops it and asks nothing of the server.
    const bool stuck =
        needsCoreModuleOf(__glXGetCurrentMasterContext(), dpy) && !releaseCurrentContext();
    if (stuck || __glXGetCurrentMasterContext().currentDisplay == dpy) abandonCurrentContext();

    for (GlxClientContext& head : AllContexts()) forgetDisplay(head, dpy);
    freeAllDrawables(display);
}

void freeDisplayRecord(GlxDisplayPrivate* display) {
    if (display->keptErrors) display->keptErrors->forget(display->display);
    std::free(display->keptErrors);
    freeList(display->pixmapLinkList);
    freeList(display->glxWindowList);
    freeScreenRecords(*display);
    std::free(display->serverVendor);
    std::free(display->serverVersion);
    std::free(display);
}

}  // namespace qor
