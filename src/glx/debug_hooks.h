// Functions for a debugger to call or to stop in. The library calls none of them.
#pragma once

#include <GL/glx.h>

extern "C" {
GLAPI void oglDpDebug();
}

namespace qor {

int DEBUG_PRINTF();
void DEBUG_SETLEVEL();
int cglxDebugInit();

/// Asks the Qor server to exit.
void __glXExitServer(Display* dpy);

}  // namespace qor
