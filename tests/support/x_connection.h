#pragma once

// Xlib defines None and Bool as macros, which GoogleTest uses as names: it has to come first.
#include <gmock/gmock.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

namespace qor::test {

struct XRelease {
    void operator()(Display* display) const { XCloseDisplay(display); }
    void operator()(void* memory) const { XFree(memory); }
};

/// Owns a Display, or anything that is released with XFree.
template <typename T>
using XOwned = std::unique_ptr<T, XRelease>;

/// Throws, which fails the test, if the display cannot be opened.
XOwned<Display> openDisplay(const std::string& name);

/// In X coordinates: y grows downwards.
struct Rect {
    int x;
    int y;
    int width;
    int height;
};

/// A black window without a border, on top of the others and already mapped when this returns. It
/// has the root window's visual unless one is given, and goes when the display is closed.
Window createWindow(Display* display, const Rect& place, const XVisualInfo* visual = nullptr);

}  // namespace qor::test
