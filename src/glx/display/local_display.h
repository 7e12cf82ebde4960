// Whether a display is within reach of direct rendering.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

namespace qor {

/// Whether a display name, such as "host:0.0", names this host. False when a lookup fails.
bool isLocalDisplayName(std::string_view name);

inline bool IsLocalDisplay(Display* dpy) { return isLocalDisplayName(DisplayString(dpy)); }

/// The dotted text of the last of a host entry's IPv4 addresses, valid until the calling thread
/// converts another address. Empty for an empty list.
const char* GetAddress(const char* const* addresses);

/// Whether the root window of `screen` can be grabbed for direct access.
bool IsPxaPossible(Display* dpy, int screen);

}  // namespace qor
