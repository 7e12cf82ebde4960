// A display's list of GLX windows. The caller holds ThreadHashLock.
#pragma once

#include "context/display_record.h"

namespace qor {

/// The record of a GLX window, or null. On its way it frees the records of windows that were
/// destroyed while current and that the calling thread has left since.
GlxWindow* cglxdFindGlxWindow(GlxDisplayPrivate& display, XID glxWindow);

/// The X window behind `drawable` if that is a GLX window, and otherwise `drawable` itself.
XID xDrawableOf(GlxDisplayPrivate& display, XID drawable);

/// Forgets a GLX window, on every physical screen. While it is current in the calling thread its
/// records are only marked.
void cglxdDestroyGlxWindow(GlxDisplayPrivate& display, XID glxWindow);

}  // namespace qor
