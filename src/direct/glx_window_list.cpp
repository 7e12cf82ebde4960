/*
 * Looks GLX windows up in a display's list and retires them in two steps. Destruction marks every
 * record that carries the application's id, and a sweep then unlinks and frees those marked
 * records that are neither the draw nor the read drawable of the calling thread. Lookups begin
 * with the same sweep, so a pointer kept from an earlier lookup may dangle once its record has
 * been marked.
 */
#include "direct/glx_window_list.h"

#include <cstdlib>

#include "base/linked_list.h"
#include "context/current_context.h"

namespace qor {
namespace {

void freeDestroyedWindows(GlxDisplayPrivate& display) {
    const GlxClientContext& current = __glXGetCurrentMasterContext();
    for (GlxWindow& window : LinkedList(display.glxWindowList)) {
        if (window.destroyedWhileCurrent && window.applicationId != current.drawXid &&
            window.applicationId != current.readXid) {
            removeFromList(display.glxWindowList, window);
            std::free(&window);
        }
    }
}

}  // namespace

GlxWindow* cglxdFindGlxWindow(GlxDisplayPrivate& display, XID glxWindow) {
    freeDestroyedWindows(display);
    GlxWindow* oldest = nullptr;
    for (GlxWindow& window : LinkedList(display.glxWindowList)) {
        if (window.glxWindow == glxWindow) oldest = &window;
    }
    // The last match in list order decides: if it is marked the answer is null, even when an
    // earlier record with the same id is unmarked.
    return oldest && !oldest->destroyedWhileCurrent ? oldest : nullptr;
}

XID xDrawableOf(GlxDisplayPrivate& display, XID drawable) {
    const GlxWindow* window = cglxdFindGlxWindow(display, drawable);
    return window ? window->xWindow : drawable;
}

void cglxdDestroyGlxWindow(GlxDisplayPrivate& display, XID glxWindow) {
    for (GlxWindow& window : LinkedList(display.glxWindowList)) {
        if (window.applicationId == glxWindow) window.destroyedWhileCurrent = true;
    }
    freeDestroyedWindows(display);
}

}  // namespace qor
