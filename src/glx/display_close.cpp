/*
 * Removes a closing display from the library in two steps: its pointers are first cleared out of
 * the contexts, then its record and lists are freed. The order matters, since contexts outlive the
 * record.
 */
#include "glx/display_close.h"

#include <cstdlib>

#include "base/linked_list.h"
#include "context/current_context.h"
#include "glx/context_list.h"
#include "glx/make_current.h"
#include "glx/screen_configs.h"

namespace qor {
namespace {

void forgetDisplay(GlxClientContext& context, const Display* dpy) {
    if (context.currentDisplay == dpy) context.currentDisplay = nullptr;
    // A context may be current on one display and created on another, so the two are tested
    // separately.
    if (context.createDisplay != dpy) return;
    context.createDisplay = nullptr;
    context.fbConfig = nullptr;
    context.screenRecord = nullptr;
    context.drawDrawable = nullptr;
    context.readDrawable = nullptr;
}

template <typename Node>
void freeList(Node* first) {
    // The body frees the node it stands on, so the iterator must already have read the link to the
    // next.
    for (Node& node : LinkedList<Node>(first)) std::free(&node);
}

}  // namespace

void detachFromDisplay(GlxDisplayPrivate& display) {
    const ThreadHashLock lock;
    // This test comes before the loop, which clears the currentDisplay that it reads.
    if (__glXGetCurrentMasterContext().currentDisplay == display.display) abandonCurrentContext();
    for (GlxClientContext& head : AllContexts()) {
        for (GlxClientContext& context : screensOf(head)) forgetDisplay(context, display.display);
    }
}

void freeDisplayRecord(GlxDisplayPrivate* display) {
    freeList(display->pixmapLinkList);
    freeList(display->glxWindowList);
    freeScreenRecords(*display);
    std::free(display->serverVendor);
    std::free(display->serverVersion);
    std::free(display);
}

}  // namespace qor
