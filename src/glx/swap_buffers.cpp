// glXSwapBuffers.

#include "glx/back_ends.h"
#include "glx/current_drawable.h"
#include "glx/display_setup.h"
#include "wire/request.h"

namespace qor {
namespace {

void swapOnServer(Display* dpy, GLXDrawable drawable) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    sendRequest(connectionOf(*display), GlxRequest::SwapBuffers,
                {contextTagFor(dpy, drawable), drawable});
    XFlush(dpy);
}

}  // namespace

void __glXSwapBuffers(Display* dpy, GLXDrawable drawable) { swapOnServer(dpy, drawable); }

}  // namespace qor
