/*
 * Stubs without effect, except for the exit request, which follows the current context's queued
 * rendering commands and carries no context tag.
 */
#include "glx/debug_hooks.h"

#include "glx/display/display_setup.h"
#include "wire/request.h"

void oglDpDebug() {}

namespace qor {

int DEBUG_PRINTF() { return 0; }

void DEBUG_SETLEVEL() {}

int cglxDebugInit() { return 0; }

void __glXExitServer(Display* dpy) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    sendRequest(connectionOf(*display), GlxRequest::VendorPrivate,
                {VendorCode::ExitServer, kNoContextTag});
}

}  // namespace qor
