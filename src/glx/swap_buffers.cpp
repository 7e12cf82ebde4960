// glXSwapBuffers.

#include "direct/drawable_operations.h"
#include "direct/interposer.h"
#include "glx/back_ends.h"
#include "glx/current_drawable.h"
#include "glx/display_setup.h"
#include "wire/request.h"

namespace qor {

void __glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
    // Has to be a named object: it then lives until the function returns, and so spans the direct
    // swap as well as the request and its flush.
    const InterposedSwap interposed(dpy, drawable);
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display || swapDirectly(*display, drawable)) return;
    sendRequest(connectionOf(*display), GlxRequest::SwapBuffers,
                {contextTagFor(dpy, drawable), drawable});
    XFlush(dpy);
}

}  // namespace qor
