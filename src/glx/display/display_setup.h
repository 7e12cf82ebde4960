// The first GLX call on a display builds its record; every later one finds it.
#pragma once

#include <X11/Xlib.h>

#include "context/display_record.h"

namespace qor {

/// The record of `dpy`, or null if there is no display or GLX cannot be used on it. After a failure
/// the next call tries again. The caller must not hold a DisplayLock.
GlxDisplayPrivate* __glXCommonInit(Display* dpy);

/// The same for a caller that is about to send a request: first the calling thread's queued render
/// commands are sent, whichever display they are for.
GlxDisplayPrivate* __glXSetupForCommand(Display* dpy);

/// The record of a screen, or null if __glXCommonInit() fails or there is no such screen.
GlxScreenRecord* setUpScreen(Display* dpy, int screen);

}  // namespace qor
