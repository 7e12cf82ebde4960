// A drawable's attributes and event mask, which only the server knows. A query without an answer
// leaves the caller's variable alone.

#include <GL/glx.h>

#include <optional>

#include "direct/drawable_attributes.h"
#include "glx/display/display_setup.h"
#include "glx/sgix_request.h"
#include "wire/request.h"

using namespace qor;

namespace {

// Picks one value out of a full attribute set. An attribute not listed here gives no answer, not
// zero, so the public calls can tell the two apart.
std::optional<unsigned> valueOf(const GlxDrawableAttributes& attributes, int attribute) {
    switch (attribute) {
        case GLX_SCREEN: return attributes.screen;
        case GLX_PRESERVED_CONTENTS: return attributes.preservedContents;
        case GLX_LARGEST_PBUFFER: return attributes.largestPbuffer;
        case GLX_WIDTH: return attributes.width;
        case GLX_HEIGHT: return attributes.height;
        case GLX_EVENT_MASK: return attributes.eventMask;
        case GLX_SAMPLES_ARB: return attributes.samples;
        case kVendorFlagAttribute: return attributes.vendorFlag;
        case GLX_FBCONFIG_ID:
            // The drawable's config may be unknown, and then there is no ID to report.
            if (!attributes.fbConfig) return std::nullopt;
            return attributes.fbConfig->fbconfigId;
        default: return std::nullopt;
    }
}

// Fetches the whole attribute set for a single value, so two queries in a row cost two fetches and
// may see different states of the drawable.
std::optional<unsigned> queryAttribute(Display* dpy, GLXDrawable drawable, int attribute) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return std::nullopt;
    const auto attributes = cglxGetDrawableAttributes(*display, drawable);
    return attributes ? valueOf(*attributes, attribute) : std::nullopt;
}

}  // namespace

// The pointer is written only when there is an answer, so a caller that must notice failure has to
// preset its variable.
void glXQueryDrawable(Display* dpy, GLXDrawable draw, int attribute, unsigned* value) {
    if (const auto answer = queryAttribute(dpy, draw, attribute)) *value = *answer;
}

void glXGetSelectedEvent(Display* dpy, GLXDrawable draw, unsigned long* eventMask) {
    if (const auto answer = queryAttribute(dpy, draw, GLX_EVENT_MASK)) *eventMask = *answer;
}

void glXSelectEvent(Display* dpy, GLXDrawable draw, unsigned long eventMask) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    // Both requests carry the same single pair, but only the GLX 1.3 one puts a pair count before
    // it. A mask of 0x08000000 goes out as draw, 1, GLX_EVENT_MASK, 0x08000000 in the first form,
    // and without the 1 in the second.
    if (hasGlx13(*display)) {
        sendRequest(connectionOf(*display), GlxRequest::ChangeDrawableAttributes,
                    {draw, /*attribute pairs*/ 1, GLX_EVENT_MASK, eventMask});
    } else {
        sendSgixRequest(*display, VendorCode::ChangeDrawableAttributesSGIX,
                        {draw, GLX_EVENT_MASK, eventMask});
    }
}
