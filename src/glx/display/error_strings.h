#pragma once

#include <X11/Xlib.h>

namespace qor {

/// Xlib's error-string hook: fills and returns `buffer` if `code` is a GLX error, else returns
/// null.
char* __glXErrorString(Display* dpy, int code, XExtCodes* codes, char* buffer, int size);

}  // namespace qor
