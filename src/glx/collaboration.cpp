// The two calls that the collaboration product's interposer makes into the library.

#include <GL/glx.h>

#include "direct/interposer.h"
#include "glx/display/display_setup.h"
#include "wire/request.h"

using namespace qor;

void glXGetInterposerInfoQOR(Display* dpy, const char** version, int* enableEvent) {
    // A null display still writes both outputs: a null version and event number 0.
    const GlxDisplayPrivate* display = __glXCommonInit(dpy);
    *version = display ? "1.2" : nullptr;
    *enableEvent = display ? display->firstEvent + kInterposerEnableEvent : 0;
}

void glXSendEventQOR(Display* dpy, int first, int second) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    // The request carries kNoContextTag, so it names no context; the two integers go out
    // unchanged, and nothing is sent if setup fails.
    sendRequest(connectionOf(*display), GlxRequest::VendorPrivate,
                {VendorCode::SendEvent, kNoContextTag, first, second});
}
