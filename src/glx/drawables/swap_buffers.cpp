// glXSwapBuffers.

#include "direct/drawable_operations.h"
#include "direct/interposer.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/drawables/current_drawable.h"
#include "multiscreen/render_mode_switch.h"
#include "wire/request.h"

namespace qor {
namespace {

// Being a function of its own, this ends the life of `interposed` on every return path before
// __glXSwapBuffers goes on to catchUpOnMoves.
void swapBetweenHooks(Display* dpy, GLXDrawable drawable) {
    const InterposedSwap interposed(dpy, drawable);
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display || swapDirectly(*display, drawable)) return;
    sendRequest(connectionOf(*display), GlxRequest::SwapBuffers,
                {contextTagFor(dpy, drawable), drawable});
    // Nothing here waits for a reply, so the flush is what pushes buffered output to the server
    // now.
    XFlush(dpy);
}

}  // namespace

void __glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
    swapBetweenHooks(dpy, drawable);
    catchUpOnMoves();
}

}  // namespace qor
