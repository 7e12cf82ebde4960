#pragma once

// libpxa, the direct graphics access library: grabs a drawable for direct rendering and tells which
// graphics device shows it. Grabs succeed on the stand-in Qor server and fail on any other.
//
// No function uses or locks the application's connection, so each may be called with the display
// locked, and from any thread.

#include <X11/Xlib.h>

#pragma GCC visibility push(default)
extern "C" {

/// A grab of one drawable on one physical screen.
struct PxaGrab;

/// Announces the interface version that the caller was written for, before its first grab.
/// Returns nonzero if that version is supported.
int pxa_init_version(int version);

/// Grabs a window, or one of its per-screen drawables. Returns null if it cannot be accessed
/// directly.
PxaGrab* XPxaGrabDrawable(Display* display, Drawable drawable);

/// Releases a grab. The grab knows its drawable, so the second argument may be left out.
void XPxaUnGrabDrawable(PxaGrab* grab, Drawable drawable = None);

/// The path of the graphics device, valid while the grab is held.
const char* pxa_draw_devname(PxaGrab* grab);

/// An open descriptor of the graphics device. It belongs to the grab.
int pxa_draw_devfd(PxaGrab* grab);

/// Nonzero if no part of the drawable lies on the grab's screen.
int pxa_draw_empty(PxaGrab* grab);

}  // extern "C"
#pragma GCC visibility pop
