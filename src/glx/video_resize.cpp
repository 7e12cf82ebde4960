// The factor by which a drawable is rendered small and scaled up on its way to the monitor.

#include <GL/glx.h>

#include <optional>

#include "glx/current_drawable.h"
#include "glx/display_setup.h"
#include "wire/request.h"

using namespace qor;

namespace {

void resizeOnServer(Display* dpy, GLXDrawable drawable, float factor) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    sendRequest(connectionOf(*display), GlxRequest::VendorPrivate,
                {VendorCode::VideoResize, contextTagFor(dpy, drawable), drawable, factor});
    // No reply is awaited here, so nothing else in this function would push the request out of
    // Xlib's output buffer.
    XFlush(dpy);
}

// Makes a round trip. The result is empty both when the display cannot be set up and when no reply
// comes.
std::optional<float> factorFromServer(Display* dpy, GLXDrawable drawable) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return std::nullopt;
    Request request(
        connectionOf(*display), GlxRequest::VendorPrivateWithReply,
        {VendorCode::GetVideoResize, contextTagFor(dpy, drawable), drawable, /*reserved*/ 0});
    const Reply reply = request.awaitReply();
    if (!reply) return std::nullopt;
    return reply.fields<float>();
}

}  // namespace

int glXVideoResizeQOR(Display* dpy, GLXDrawable drawable, float factor) {
    // Zero is refused and 1 is accepted. A NaN fails both comparisons, so it too is refused before
    // anything is sent.
    const bool inRange = factor > 0 && factor <= 1;
    if (!inRange) return GLX_BAD_VALUE;
    resizeOnServer(dpy, drawable, factor);
    return Success;
}

int glXGetVideoResizeQOR(Display* dpy, GLXDrawable drawable, float* factor) {
    // Without an answer, `*factor` keeps whatever the caller had in it.
    if (const std::optional<float> answer = factorFromServer(dpy, drawable)) *factor = *answer;
    return Success;
}
