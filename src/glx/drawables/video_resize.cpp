// The factor by which a drawable is rendered small and scaled up on its way to the monitor.

#include <GL/glx.h>

#include <optional>

#include "direct/drawable_operations.h"
#include "glx/display/display_setup.h"
#include "glx/drawables/current_drawable.h"
#include "wire/request.h"

using namespace qor;

namespace {

// Asks the direct side first, and the server only if that has no factor. Empty without a display
// or after a failed reply.
std::optional<float> findFactor(Display* dpy, GLXDrawable drawable) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return std::nullopt;
    if (const std::optional<float> direct = videoResizeFactorOf(*display, drawable)) return direct;

    Request request(
        connectionOf(*display), GlxRequest::VendorPrivateWithReply,
        {VendorCode::GetVideoResize, contextTagFor(dpy, drawable), drawable, /*reserved*/ 0});
    const Reply reply = request.awaitReply();
    if (!reply) return std::nullopt;
    return reply.fields<float>();
}

}  // namespace

int glXVideoResizeQOR(Display* dpy, GLXDrawable drawable, float factor) {
    // Tests for what is allowed, so that NaN is refused too: 0.5 and 1 pass, while 0, -1 and 1.5
    // don't.
    const bool inRange = factor > 0 && factor <= 1;
    if (!inRange) return GLX_BAD_VALUE;

    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display || resizeVideoDirectly(*display, drawable, factor)) return Success;
    sendRequest(connectionOf(*display), GlxRequest::VendorPrivate,
                {VendorCode::VideoResize, contextTagFor(dpy, drawable), drawable, factor});
    // No reply is awaited, so the flush sends the request on its way.
    XFlush(dpy);
    return Success;
}

// The result is Success either way. When no factor is found, `*factor` keeps what the caller had
// put there.
int glXGetVideoResizeQOR(Display* dpy, GLXDrawable drawable, float* factor) {
    if (const std::optional<float> answer = findFactor(dpy, drawable)) *factor = *answer;
    return Success;
}
